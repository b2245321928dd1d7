/*
 * Tests how a Parameter turns values into text, reads value lists and name lists, and finds the
 * nearest list entry. It also tests the free mapping functions between notes and frequencies, and
 * between plain and normalised values on log-frequency and cubic curves. Each test builds
 * Parameters from descriptors made by a local helper, or taken from the shared compressor set, and
 * checks exact texts or numbers. The mapping tests run every curve forward and back over 4096
 * points.
 */
#include "MultibandCompressorParameterDescriptors.h"
#include "Parameter.h"
#include "ParameterMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
    // Builds a descriptor from a range, a type code and flags, leaving every other field at its
    // default, so each case states only what it tests.
    ParameterDescriptor descriptor (float minimum, float maximum, int32_t type, int32_t flags = ParameterFlags::none)
    {
        ParameterDescriptor d;
        d.minimum = minimum;
        d.maximum = maximum;
        d.type = type;
        d.flags = flags;
        return d;
    }

    // One row of the text table: the parameter's range, type code and flags, the value to format,
    // and the exact text expected back.
    struct TextCase
    {
        float minimum, maximum;
        int32_t type, flags;
        float value;
        const char* text;
    };
}

TEST (Parameter, ValueTextsFollowTheTypeRules)
{
    using namespace ParameterType;
    // Each row sits on a formatting boundary. For example, 999.6 ms stays in milliseconds because
    // the seconds switch compares the raw value with 1000 before rounding, so it prints "1000ms".
    // A rate of 2 prints as its period, 500ms, unless the rateInHertz flag is set.
    const TextCase cases[] = {
        { 0, 1, boolean, 0, 0.49f, "Off" },
        { 0, 1, boolean, 0, 0.5f, "On" },            // halves round away from zero
        { 0, 1, boolean, 0, 1.0f, "On" },
        { 0, 1, boolean, 0, 2.0f, "Off" },
        { 0, 2000, milliseconds, 0, 999.6f, "1000ms" },  // the >= 1000 test comes before rounding
        { 0, 2000, milliseconds, 0, 1000.0f, "1.0s" },
        { 0, 2000, milliseconds, 0, 1500.0f, "1.5s" },
        { 0, 20000, frequency, 0, 9.96f, "10.0Hz" },
        { 0, 20000, frequency, 0, 10.0f, "10Hz" },
        { 0, 20000, frequency, 0, 12000.0f, "12000Hz" },
        { -60, 0, decibels, 0, -12.0f, "-12dB" },
        { -60, 0, decibels, 0, -0.4f, "-0dB" },      // a negative value rounding to zero keeps its sign
        { 0, 100, percent, 0, 50.0f, "50%" },
        { -0.5f, 0.5f, number, 0, 0.25f, ".25" },    // small ranges: 2 decimals, no leading zero
        { -0.5f, 0.5f, number, 0, -0.25f, "-.25" },
        { -0.5f, 0.5f, number, 0, 0.0f, ".00" },
        { 0.0625f, 40, rate, 0, 2.0f, "500ms" },
        { 0.0625f, 40, rate, 0, 0.5f, "2.0s" },
        { 0.0625f, 40, rate, ParameterFlags::rateInHertz, 2.0f, "2.00Hz" },
        { -180, 180, degrees, 0, 90.0f, "90\xc2\xb0" },
        { 0, 10, seconds, 0, 1.25f, "1.2s" },
        { -2, 2, integer, 0, 1.0f, "1" },
        { 0.5f, 32, ratio, 0, 4.0f, "4.0" },
        { 0, 10, 9, 0, 3.0f, "3.0" },                // unknown codes format like number
    };

    for (const auto& c : cases)
    {
        // The streamed type code and value name the failing row, since the loop alone does not.
        const Parameter p (0, "P", descriptor (c.minimum, c.maximum, c.type, c.flags), 0.0f, 0);
        EXPECT_EQ (p.valueToText (c.value), c.text) << "type " << c.type << " value " << c.value;
    }
}

TEST (Parameter, ValueListsNamesAndCallbacks)
{
    auto d = descriptor (0, 2, ParameterType::number);
    // With a value list, valueToText takes an index into the list rather than the value itself:
    // 1.0 selects the second entry, 1, and indices past either end are clamped to the first or
    // last entry.
    d.values = { 0.5f, 1.0f, 2.25f };
    const Parameter listed (0, "L", d, 0.0f, 0);
    EXPECT_EQ (listed.valueToText (0.0f), "0.5");
    EXPECT_EQ (listed.valueToText (1.0f), "1");
    EXPECT_EQ (listed.valueToText (2.0f), "2.25");
    EXPECT_EQ (listed.valueToText (7.0f), "2.25");   // outside the list: clamped, no exception
    EXPECT_EQ (listed.valueToText (-3.0f), "0.5");
    // A listed parameter either has no ramp or has one that is not rounded.
    EXPECT_FALSE (listed.hasRamp() && listed.rampHolder->rounded);

    auto n = descriptor (0, 1, ParameterType::integer);
    // Names work like a value list: the value is an index into the names, and 5 is clamped to the
    // last name, "B".
    n.names = { "A", "B" };
    const Parameter named (1, "N", n, 0.0f, 0);
    EXPECT_EQ (named.valueToText (1.0f), "B");
    EXPECT_EQ (named.valueToText (5.0f), "B");

    const auto& set = MultibandCompressorParameterDescriptors::shared();
    // This descriptor carries its own text callback, which takes the place of the type rules, so
    // an index outside its table gives whatever the callback returns, here an empty string.
    const Parameter mode (2, "M", set[MultibandCompressorParameterDescriptors::sidechainMode], 0.0f, 0);
    EXPECT_EQ (mode.valueToText (1.4f), "Internal");
    EXPECT_EQ (mode.valueToText (9.0f), "");          // the callback's own answer outside its table
}

// Nearest entry by value: 5 lies nearer to 4 than to 8 and gives index 2, while 7 is nearer to 8
// and gives 3. The second argument is a hint that is used only when it names an entry that
// matches.
TEST (Parameter, FindValueIndexTakesTheNearestEntry)
{
    auto d = descriptor (0, 3, ParameterType::number);
    d.values = { 1, 2, 4, 8 };
    const Parameter p (0, "P", d, 0.0f, 0);

    EXPECT_EQ (p.findValueIndex (4.0f, 0.0f), 2.0f);
    EXPECT_EQ (p.findValueIndex (5.0f, 0.0f), 2.0f);
    EXPECT_EQ (p.findValueIndex (7.0f, 0.0f), 3.0f);
    EXPECT_EQ (p.findValueIndex (100.0f, 0.0f), 3.0f);
    EXPECT_EQ (p.findValueIndex (0.0f, 0.0f), 0.0f);
    EXPECT_EQ (p.findValueIndex (8.0f, 3.0f), 3.0f);    // the hint matches exactly
    EXPECT_EQ (p.findValueIndex (8.0f, 99.0f), 3.0f);   // a hint outside the list is ignored
}

TEST (ParameterMapping, NoteConversions)
{
    // Note 69 is 440 Hz. Zero and negative frequencies fall to the floor note -1500, which maps
    // back to 0 Hz, and notes above 1499 are clamped.
    EXPECT_NEAR (frequencyToNote (440.0f), 69.0f, 1e-3f);
    EXPECT_NEAR (noteToFrequency (69.0f), 440.0f, 0.01f);
    EXPECT_EQ (frequencyToNote (0.0f), -1500.0f);
    EXPECT_EQ (frequencyToNote (-5.0f), -1500.0f);
    EXPECT_EQ (noteToFrequency (-1500.0f), 0.0f);
    EXPECT_EQ (noteToFrequency (5000.0f), noteToFrequency (1499.0f));
    EXPECT_NEAR (frequencyToNote (25.0f), 19.35f, 0.01f);

    // Each step multiplies by 1.37, so the round trip is checked at log-spaced points across the
    // audible range.
    for (float hz = 20.0f; hz <= 20000.0f; hz *= 1.37f)
        EXPECT_NEAR (noteToFrequency (frequencyToNote (hz)) / hz, 1.0f, 1e-5f) << hz;
}

TEST (ParameterMapping, KnownPointsAndRoundTrips)
{
    float v[] { 20.0f, 20000.0f, 632.5f };
    // The mapping functions work in place on an array, taking minimum, maximum, data and count.
    // 632.5 Hz is close to the geometric mean of 20 and 20000, about 632.46 Hz, which is why it
    // lands at 0.5.
    logFrequencyToNormalised (20.0f, 20000.0f, v, 3);
    EXPECT_NEAR (v[0], 0.0f, 1e-6f);
    EXPECT_NEAR (v[1], 1.0f, 1e-6f);
    EXPECT_NEAR (v[2], 0.5f, 1e-4f);

    float half = 0.5f;
    logFrequencyFromNormalised (20.0f, 20000.0f, &half, 1);
    EXPECT_NEAR (half, 632.5f, 0.1f);

    float c = 0.5f;
    // The expected value fits minimum + (maximum - minimum) * x cubed: 0.1 + 49.9 * 0.125 =
    // 6.3375.
    cubicFromNormalised (0.1f, 50.0f, &c, 1);
    EXPECT_NEAR (c, 6.3375f, 1e-4f);
    cubicToNormalised (0.1f, 50.0f, &c, 1);
    EXPECT_NEAR (c, 0.5f, 1e-6f);

    // Out-of-range inputs are clamped on the way in.
    float outside[] { -1.0f, 2.0f };
    cubicFromNormalised (0.5f, 32.0f, outside, 2);
    EXPECT_EQ (outside[0], 0.5f);
    EXPECT_EQ (outside[1], 32.0f);

    struct Range { ParameterMappingCallback from, to; float minimum, maximum; };
    const Range ranges[] = {
        { logFrequencyFromNormalised, logFrequencyToNormalised, 20.0f, 20000.0f },
        { cubicFromNormalised, cubicToNormalised, 0.1f, 50.0f },
        { cubicFromNormalised, cubicToNormalised, 1.0f, 1000.0f },
        { cubicFromNormalised, cubicToNormalised, 0.5f, 32.0f },
    };

    // 4096 evenly spaced normalised inputs, from exactly 0 to exactly 1.
    std::vector<float> normalised (4096);
    for (size_t i = 0; i < normalised.size(); ++i)
        normalised[i] = (float) i / 4095.0f;

    for (const auto& r : ranges)
    {
        auto values = normalised;
        r.from (r.minimum, r.maximum, values.data(), (int32_t) values.size());

        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_TRUE (values[i] >= r.minimum * 0.9999f && values[i] <= r.maximum * 1.0001f) << values[i];

        r.to (r.minimum, r.maximum, values.data(), (int32_t) values.size());

        // After the forward and inverse mappings, each point must come back within 2e-3 of where
        // it started.
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_NEAR (values[i], normalised[i], 2e-3f) << "range " << r.minimum << ".." << r.maximum << " at " << i;
    }
}

TEST (ParameterMapping, ParameterHelpersUseTheLinearRuleWithoutCallbacks)
{
    const Parameter linear (0, "P", descriptor (-36, 36, ParameterType::decibels), 0.0f, 0);
    // With no callback the linear rule applies: 0 dB is the midpoint of -36..36, and 0.25 maps to
    // -36 + 72 * 0.25 = -18.
    EXPECT_FLOAT_EQ (linear.toNormalisedValue (0.0f), 0.5f);
    EXPECT_FLOAT_EQ (linear.fromNormalisedValue (0.25f), -18.0f);

    const auto& set = MultibandCompressorParameterDescriptors::shared();
    const Parameter attack (1, "A", set[MultibandCompressorParameterDescriptors::bandAttack], 1.0f, 1);
    // The attack descriptor maps with the cubic curve, so the expected value is the cube root of
    // (1 - 0.1) / (50 - 0.1).
    EXPECT_NEAR (attack.toNormalisedValue (1.0f), std::cbrt (0.9f / 49.9f), 1e-5f);
    EXPECT_NEAR (attack.fromNormalisedValue (attack.toNormalisedValue (12.0f)), 12.0f, 1e-3f);
}
