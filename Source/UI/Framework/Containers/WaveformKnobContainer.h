#pragma once

#include "KnobContainer.h"

/** The knob the builder switches to one of the look-and-feel's icons; nothing of its own. */
class WaveformKnobContainer : public KnobContainer
{
public:
    using KnobContainer::KnobContainer;
};
