/*
 * Checks SafeNumber::parse. It takes the whole text as one decimal number with an optional sign,
 * fraction and exponent, and gives an empty optional for anything else. Values beyond a double's
 * range become an infinity or a signed zero. It must also give bit-for-bit the same double as
 * juce::String::getDoubleValue for every number text JUCE writes.
 */
#include "SafeNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (SafeNumber, ReadsOnlyWholeDecimalNumbers)
{
    const auto inf = std::numeric_limits<double>::infinity();

    // An empty expected value means the text must be refused.
    struct Case { const char* text; std::optional<double> expected; };
    const Case cases[] = {
        { "0.5", 0.5 }, { "-20.0", -20.0 }, { "+3", 3.0 }, { "1.", 1.0 }, { ".25", 0.25 }, { "-.5", -0.5 },
        { "1e-05", 1e-05 }, { "2.5E+3", 2500.0 }, { "007", 7.0 }, { "-0", -0.0 },
        // Beyond a double's range: an infinity or zero, as JUCE's own reader gives.
        { "1e400", inf }, { "-1e400", -inf }, { "1e99999999999", inf }, { "123456789e2147483648", inf },
        { "1e-400", 0.0 }, { "-1e-99999999999", -0.0 }, { "0.0001e-99999999999", 0.0 },
        // Anything else is no number.
        { "", {} }, { " 1", {} }, { "1 ", {} }, { "abc", {} }, { "3abc", {} }, { "1e", {} }, { "1e+", {} },
        { "--1", {} }, { "+-1", {} }, { "-", {} }, { ".", {} }, { "1.2.3", {} }, { "1,5", {} }, { "0x10", {} },
        { "inf", {} }, { "nan", {} }, { "1e5.5", {} }, { "\xd9\xa1", {} },
    };

    for (const auto& c : cases)
    {
        const auto value = SafeNumber::parse (juce::String::fromUTF8 (c.text));
        // An assertion here stops at the first mismatch in acceptance. This way *c.expected below
        // is never read from an empty optional.
        ASSERT_EQ (value.has_value(), c.expected.has_value()) << c.text;

        if (value.has_value())
        {
            EXPECT_EQ (*value, *c.expected) << c.text;
            // The value check alone cannot tell "-0" from "0", because -0.0 == 0.0. The sign bit
            // is compared separately.
            EXPECT_EQ (std::signbit (*value), std::signbit (*c.expected)) << c.text;
        }
    }

    // maxLength is inclusive: maxLength digits still parse, and one more digit is refused.
    EXPECT_FALSE (SafeNumber::parse (juce::String::repeatedString ("1", SafeNumber::maxLength + 1)).has_value());
    EXPECT_TRUE (SafeNumber::parse (juce::String::repeatedString ("1", SafeNumber::maxLength)).has_value());
}

TEST (SafeNumber, ReadsWhatJuceWritesAsJuceReadsIt)
{
    // Stored presets and host chunks hold numbers JUCE wrote: they must read to the same bits.
    juce::Random random (7);

    for (int i = 0; i < 20000; ++i)
    {
        // A value in [-0.5, 0.5) is scaled by a random power of ten. This covers tiny to large
        // magnitudes of both signs.
        const auto x = (random.nextDouble() - 0.5) * std::pow (10.0, random.nextInt ({ -12, 12 }));

        // Four JUCE spellings of the same value: the default double, a float, three decimal
        // places, and nine places in scientific notation.
        for (const auto& text : { juce::String (x), juce::String ((float) x), juce::String (x, 3), juce::String (x, 9, true) })
        {
            const auto value = SafeNumber::parse (text);
            ASSERT_TRUE (value.has_value()) << text;
            // The values must match exactly, with no tolerance, because stored state has to read
            // back to the same bits.
            EXPECT_EQ (*value, text.getDoubleValue()) << text;
        }
    }
}
