#pragma once

#include "ContainerBuilder.h"

/**
    The creation table behind ContainerBuilder: one creator per container type
    whose class is part of the product. A creator is compiled in as soon as its
    container class's header exists; until then its type has no creator and
    the builder builds nothing for it.
*/
namespace ContainerCreators
{
    ContainerBuilder::Creator creatorFor (int containerType) noexcept;
}
