#pragma once

#include <cstdint>
#include <string>

/** Type codes of a Parameter; they choose the value-to-text format. */
namespace ParameterType
{
    enum : int32_t
    {
        number       = 0,
        integer      = 1,
        boolean      = 2,
        percent      = 3,
        seconds      = 4,
        milliseconds = 5,
        degrees      = 6,
        rate         = 7,
        frequency    = 8,
        decibels     = 10,
        ratio        = 12
    };
}

/** Flag bits of a Parameter. */
namespace ParameterFlags
{
    enum : int32_t
    {
        none             = 0,
        discrete         = 0x2,   ///< no ramp: values go to the kernel's discrete handler
        linearFrequency  = 0x4,   ///< a frequency parameter is clamped and ramped in Hz, not notes
        rateInHertz      = 0x10,  ///< a rate parameter is shown in Hz instead of as a period
        publishPlain     = 0x80,  ///< published in display units instead of normalised
        showOutputValue  = 0x100  ///< the editor shows the published (effective) value
    };
}

/**
    Converts `count` values in place between the normalised range 0..1 and the
    display units of the range minimum..maximum. At most 4096 values per call.
*/
using ParameterMappingCallback = void (*) (float minimum, float maximum, float* values, int32_t count);

/** Custom text of a parameter for its value rounded to a whole number. */
using ParameterTextCallback = std::string (*) (int32_t roundedValue);
