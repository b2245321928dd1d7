#pragma once

#include "ContainerBuilder.h"

/**
    The creation table behind ContainerBuilder: one creator per container type,
    each building that type's own container class from the builder's arguments.
*/
namespace ContainerCreators
{
    ContainerBuilder::Creator creatorFor (int containerType) noexcept;
}
