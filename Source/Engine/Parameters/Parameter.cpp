/*
 * Implements a parameter that takes its range, type, flags, value and name lists, links and
 * mapping callbacks from a ParameterDescriptor, plus its own default. valueToText uses the first
 * of these that exists: a name list, a text callback, a value list, or a format chosen by type,
 * with formatNumber handling the numbers. findValueIndex maps a value back to a position in the
 * value list. The two normalise methods convert between plain and 0..1 values, using the
 * descriptor's callbacks when they are present.
 */
#include "Parameter.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace
{
    /** Rounds to the nearest whole number, halves away from zero; non-finite
        and huge values are limited to the int32 range. */
    int32_t roundToInt32 (float value) noexcept
    {
        if (std::isnan (value))
            return 0;

        const float r = std::round (value);
        // 2147483520 is the largest float below 2^31, so larger results and +infinity map to
        // INT32_MAX; -2^31 is exact as a float, so it and -infinity map to INT32_MIN.
        if (r >= 2147483520.0f)  return std::numeric_limits<int32_t>::max();
        if (r <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
        return (int32_t) r;
    }

    std::string fixed (double value, int32_t decimals)
    {
        std::ostringstream stream;
        // The classic locale keeps '.' as the decimal point whatever the global locale is, and
        // valueToText's search for '.' depends on that.
        stream.imbue (std::locale::classic());
        stream << std::fixed << std::setprecision (decimals < 0 ? 0 : decimals) << value;
        return stream.str();
    }

    /** Index into a list of size n: the value clamped into 0 .. n - 1. */
    size_t listIndex (int32_t r, size_t n) noexcept
    {
        if (r < 0 || n == 0)
            return 0;
        // e.g. r = 5 with 3 items gives 2, while a negative r or an empty list gives 0.
        return (size_t) r < n ? (size_t) r : n - 1;
    }
}

// linkedParameters stays null when the descriptor has no links; the ramp holder smooths unless the
// discrete flag is set, and its second flag marks integer parameters that have no value list.
Parameter::Parameter (int32_t indexToUse, std::string identifierToUse, const ParameterDescriptor& d,
                      float defaultValueToUse, int32_t outputValueCountToUse)
    : ParameterBase (indexToUse, std::move (identifierToUse), outputValueCountToUse),
      minimum (d.minimum),
      maximum (d.maximum),
      defaultValue (defaultValueToUse),
      type (d.type),
      flags (d.flags),
      displayScale (d.displayScale),
      values (d.values),
      names (d.names),
      linkedParameters (d.linkedParameters.empty() ? nullptr
                                                   : std::make_unique<std::vector<LinkedParameterEntry>> (d.linkedParameters)),
      fromNormalised (d.fromNormalised),
      toNormalised (d.toNormalised),
      valueToTextCallback (d.valueToTextCallback),
      rampHolder (std::make_unique<ParameterRampHolder> ((d.flags & ParameterFlags::discrete) == 0,
                                                         d.type == ParameterType::integer && d.values.empty()))
{
}

Parameter::~Parameter() = default;

std::string Parameter::valueToText (float value) const
{
    const int32_t r = roundToInt32 (value);

    // Precedence runs names, then the callback, then the value list, then the type; the callback
    // receives the rounded value, not the raw one.
    if (! names.empty())
        return names[listIndex (r, names.size())];

    if (valueToTextCallback != nullptr)
        return valueToTextCallback (r);

    if (! values.empty())
    {
        const float v = values[listIndex (r, values.size())];
        const auto six = fixed (v, 6);
        int32_t decimals = 0;

        if (const auto point = six.find ('.'); point != std::string::npos)
        {
            const auto lastNonZero = six.find_last_not_of ('0');
            // Trims trailing zeros: 0.25 prints as 0.250000, whose last non-zero digit is two
            // places past the point, giving 0.25; 2 prints as 2.000000 with no non-zero digit
            // after the point, giving 2.
            decimals = lastNonZero > point ? (int32_t) (lastNonZero - point) : 0;
        }

        return fixed (v, decimals);
    }

    switch (type)
    {
        case ParameterType::integer:   return formatNumber (value, 0);
        // On only when the value rounds to exactly 1.
        case ParameterType::boolean:   return r == 1 ? "On" : "Off";
        case ParameterType::percent:   return formatNumber (value, 0) + "%";
        case ParameterType::seconds:   return formatNumber (value, 1) + "s";
        case ParameterType::degrees:   return formatNumber (value, 0) + "\xc2\xb0";
        case ParameterType::decibels:  return formatNumber (value, 0) + "dB";

        case ParameterType::milliseconds:
            // e.g. 1500 gives 1.5s and 250 gives 250ms.
            if (value >= 1000.0f)
                return formatNumber (value / 1000.0f, 1) + "s";
            return formatNumber (value, 0) + "ms";

        case ParameterType::rate:
        {
            if (hasFlag (ParameterFlags::rateInHertz))
                return formatNumber (value, 2) + "Hz";

            // Without rateInHertz the value is shown as a period: 4 gives 250ms, and 0.5 gives
            // 2000 ms, shown as 2.0s.
            const auto period = (float) (1000.0 / (double) value);
            if (period < 1000.0f)
                return formatNumber (period, 0) + "ms";
            return formatNumber (period / 1000.0f, 1) + "s";
        }

        case ParameterType::frequency:
            // 440 gives 440Hz, while 5.5 gets one decimal and gives 5.5Hz.
            return formatNumber (value, (value >= 10.0f || value <= -10.0f) ? 0 : 1) + "Hz";

        case ParameterType::number:
        case ParameterType::ratio:
        default:
            return formatNumber (value, 1);
    }
}

std::string Parameter::formatNumber (float value, int32_t decimals) const
{
    // Ranges lying inside (-1, 1) always get two decimals and lose the leading zero: 0.25 becomes
    // .25 and -0.25 becomes -.25.
    const bool smallRange = std::abs (minimum) < 1.0f && std::abs (maximum) < 1.0f;

    if (smallRange)
        decimals = 2;

    auto text = fixed (value, decimals);

    if (smallRange && text.size() > 1)
        text.erase (value >= 0.0f ? 0 : 1, 1);

    return text;
}

float Parameter::findValueIndex (float value, float hintIndex) const
{
    if (values.empty())
        return 0.0f;

    // A hint that matches exactly skips the search.
    if (hintIndex >= 0.0f && hintIndex < (float) values.size())
    {
        const auto hint = (size_t) hintIndex;
        if (values[hint] == value)
            return (float) hint;
    }

    float smallest = std::numeric_limits<float>::infinity();
    size_t best = 0;

    for (size_t i = 0; i < values.size(); ++i)
    {
        const float distance = std::abs (value - values[i]);

        if (distance == 0.0f)
            return (float) i;

        // The scan stops once the distance stops shrinking, which finds the nearest entry of a
        // sorted list. In {1, 2, 4, 8}, the value 3 stops at 4 and returns index 1, so ties go to
        // the earlier entry; a NaN distance stops at once and returns 0.
        if (! (distance < smallest))
            break;

        smallest = distance;
        best = i;
    }

    return (float) best;
}

float Parameter::toNormalisedValue (float value) const noexcept
{
    if (toNormalised != nullptr)
    {
        // The callback rewrites the single value in place.
        toNormalised (minimum, maximum, &value, 1);
        return value;
    }

    // Linear otherwise: 10010 in a range of 20..20000 gives 0.5.
    return (value - minimum) / (maximum - minimum);
}

float Parameter::fromNormalisedValue (float normalised) const noexcept
{
    if (fromNormalised != nullptr)
    {
        fromNormalised (minimum, maximum, &normalised, 1);
        return normalised;
    }

    // The inverse of the linear map: 0.5 in a range of 20..20000 gives 10010.
    return minimum + normalised * (maximum - minimum);
}
