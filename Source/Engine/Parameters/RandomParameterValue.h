#pragma once

class Parameter;

/** A randomised value for one parameter, in display units. */
struct RandomParameterValue
{
    Parameter* parameter = nullptr;  ///< not owned
    float value = 0.0f;
};
