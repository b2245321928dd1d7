#pragma once

#include "NoteScale.h"
#include "Parameter.h"
#include "ParameterMapping.h"

#include <string>

/**
    The range of a parameter as a view maps positions with it: minimum,
    maximum and identifier copied from the engine's Parameter.

    The double slider, the XY containers and the filter display all use it.
    (The XY pad's own description calls the same record XYAxis.)
*/
struct ParameterRangeBinding
{
    ParameterRangeBinding() = default;
    ParameterRangeBinding (float minimumToUse, float maximumToUse, std::string identifierToUse)
        : minimum (minimumToUse), maximum (maximumToUse), identifier (std::move (identifierToUse)) {}

    /** A binding of a parameter; an empty binding (0..0, no identifier) for null. */
    static ParameterRangeBinding of (const Parameter* parameter)
    {
        if (parameter == nullptr)
            return {};

        return { parameter->minimum, parameter->maximum, parameter->identifier };
    }

    /** (value - minimum) / (maximum - minimum); 0 for an empty range. */
    float toPosition (float value) const noexcept
    {
        const float span = maximum - minimum;
        return span != 0.0f ? (value - minimum) / span : 0.0f;
    }

    /** minimum + position * (maximum - minimum). */
    float fromPosition (float position) const noexcept
    {
        return minimum + position * (maximum - minimum);
    }

    /** The position of a frequency between minimum and maximum (in Hz) on the note scale,
        not limited; 0 for an empty range. */
    float toNotePosition (float hz) const noexcept
    {
        return NoteScale::positionOf (frequencyToNote (hz), frequencyToNote (minimum), frequencyToNote (maximum));
    }

    /** The frequency at a position between minimum and maximum (in Hz) on the note scale. */
    float fromNotePosition (float position) const noexcept
    {
        return noteToFrequency (NoteScale::noteAt (position, frequencyToNote (minimum), frequencyToNote (maximum)));
    }

    float minimum = 0.0f;
    float maximum = 0.0f;
    std::string identifier;
};
