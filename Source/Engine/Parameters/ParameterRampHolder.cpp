/*
 * Builds a parameter's smoothing state: a ramp only when smoothed, else none.
 */
#include "ParameterRampHolder.h"

ParameterRampHolder::ParameterRampHolder (bool smoothed, bool roundedToUse)
    : ramp (smoothed ? std::make_unique<ParameterRamp>() : nullptr),
      rounded (roundedToUse)
{
}

ParameterRampHolder::~ParameterRampHolder() = default;
