/*
 * Turns decimal text into a double whatever the locale. parse requires the whole text to be one
 * number and checks its form byte by byte before handing it to std::from_chars. parseLeading
 * copies the number a typed text starts with into a new string and runs it through parse. A result
 * beyond a double's range is rebuilt from the position of the first significant digit plus the
 * exponent.
 */
#include "SafeNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace
{
    bool isDigit (char c) noexcept    { return c >= '0' && c <= '9'; }
}

std::optional<double> SafeNumber::parse (const juce::String& text)
{
    const auto* const begin = text.toRawUTF8();
    const auto length = text.getNumBytesAsUTF8();

    if (length == 0 || length > (size_t) maxLength)
        return {};

    const auto* const end = begin + length;
    const auto* p = begin;
    const auto negative = *p == '-';

    if (*p == '+' || *p == '-')
        ++p;

    // std::from_chars takes a minus sign but no plus sign.
    const auto* const numberStart = negative ? begin : p;

    // The mantissa, with the power of ten of its first significant digit for a result that
    // falls outside a double's range.
    int digits = 0, integerDigits = 0, fractionZeros = 0;
    bool significant = false, pointSeen = false;

    // integerDigits counts the digits before the point from the first nonzero one on.
    // fractionZeros counts the zeros after the point that come before any nonzero digit: for
    // "0.0045", integerDigits stays 0 and fractionZeros is 2.
    for (; p != end; ++p)
    {
        if (*p == '.' && ! pointSeen)
        {
            pointSeen = true;
            continue;
        }

        if (! isDigit (*p))
            break;

        ++digits;
        significant = significant || *p != '0';

        if (significant && ! pointSeen)
            ++integerDigits;
        else if (! significant && pointSeen)
            ++fractionZeros;
    }

    if (digits == 0)
        return {};

    long long exponent = 0;

    if (p != end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        const auto exponentNegative = p != end && *p == '-';

        if (p != end && (*p == '+' || *p == '-'))
            ++p;

        if (p == end || ! isDigit (*p))
            return {};

        for (; p != end && isDigit (*p); ++p)
            exponent = std::min (exponent * 10 + (*p - '0'), 1000000LL);   // saturates, never overflows

        if (exponentNegative)
            exponent = -exponent;
    }

    // A character that ended the mantissa or follows the exponent (a second point, a unit, an x of
    // hex) refuses the whole text before from_chars sees it.
    if (p != end)
        return {};

    double value = 0.0;
    const auto [last, error] = std::from_chars (numberStart, end, value, std::chars_format::general);

    if (error == std::errc::result_out_of_range)
    {
        // Only a number with a significant digit can be out of range: place that digit.
        const auto firstDigitPower = integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1);
        const auto overflows = firstDigitPower + exponent > 0;
        const auto magnitude = overflows ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -magnitude : magnitude;
    }

    if (error != std::errc() || last != end)
        return {};

    return value;
}

std::optional<double> SafeNumber::parseLeading (const juce::String& text)
{
    auto t = text.getCharPointer();

    while (t.isWhitespace())
        ++t;

    juce::String number;

    // U+2212 is written as an ASCII minus, the only minus parse accepts.
    if (*t == '+' || *t == '-' || *t == 0x2212)
    {
        number << (*t == '+' ? '+' : '-');
        ++t;
    }

    int digits = 0;

    while (t.isDigit())
    {
        number << *t++;
        ++digits;
    }

    if (*t == '.')
    {
        number << '.';
        ++t;

        while (t.isDigit())
        {
            number << *t++;
            ++digits;
        }
    }

    if (digits == 0)
        return {};

    // An e counts as an exponent only when a digit follows it, so "3em" reads 3 and the e is left
    // as trailing text.
    if (*t == 'e' || *t == 'E')
    {
        auto e = t + 1;
        juce::String exponent ("e");

        if (*e == '+' || *e == '-')
            exponent << *e++;

        if (e.isDigit())
        {
            while (e.isDigit())
                exponent << *e++;

            number << exponent;
        }
    }

    // The form is checked above; parse reads an exponent of any length safely.
    const auto value = parse (number);

    // A copied number longer than maxLength makes parse give nothing, so a very long typed number
    // has no value.
    if (! value.has_value() || std::isnan (*value))
        return {};

    return value;
}
