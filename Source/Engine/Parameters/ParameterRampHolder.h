#pragma once

#include "ParameterRamp.h"

#include <atomic>
#include <memory>

/**
    The smoothing state of one Parameter: a ramp for smoothed parameters, or
    just the current value (kernel units) for discrete ones.
*/
class ParameterRampHolder
{
public:
    /** Creates a zeroed ramp when smoothed; ramp targets are rounded when rounded. */
    ParameterRampHolder (bool smoothed, bool rounded);
    ~ParameterRampHolder();

    ParameterRampHolder (const ParameterRampHolder&) = delete;
    ParameterRampHolder& operator= (const ParameterRampHolder&) = delete;

    const std::unique_ptr<ParameterRamp> ramp;  ///< null for discrete parameters
    std::atomic<float> value { 0.0f };           ///< current value of a parameter without a ramp
    const bool rounded;
};
