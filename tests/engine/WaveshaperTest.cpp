/*
 * Tests the waveshaper by running single samples or short blocks through process and comparing
 * them with closed-form values, or by running the same data through two paths and comparing bit
 * for bit. Parameters are four ParameterSignal slots, and withDrive sets only the first. shapeOne
 * builds a fresh Waveshaper for each sample, so no state carries over between cases. Soft clipping
 * gets the most checks: its knee points, its upper bound, and that softClipChannels matches
 * per-channel process on odd drives, NaNs and block tails. The remaining tests cover the numbered
 * curves, guarded divisions, the fold and DC-filter stages after prepare, and interpolateTable's
 * clamping.
 */
#include "Waveshaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    // Only the first slot, the drive, is set, to a constant; the other three are
    // default-constructed signals.
    WaveshaperParameters withDrive (float drive)
    {
        return { ParameterSignal::constant (drive), {}, {}, {} };
    }

    // Uses channel 0 and processes x in place. The shaper is new on each call, so filter or other
    // per-channel state from an earlier sample cannot affect the result.
    float shapeOne (int type, float x, float drive = 1.0f, bool positive = false)
    {
        Waveshaper shaper;
        shaper.type = type;
        shaper.positiveCurve = positive;
        shaper.process (&x, 1, 0, withDrive (drive));
        return x;
    }
}

TEST (WaveshaperTest, SoftClipPassesTheQuietLimitsTheLoudAndBendsBetween)
{
    // Inputs up to ±0.891 should pass unchanged and inputs from ±1.122 upward should give ±1.
    // Between them the curve bends, for example 1.0 → 0.97163; very large and infinite inputs are
    // expected to give exactly 1.
    struct Case { float in, out; };
    const Case cases[] = {
        { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.891f, 0.891f }, { -0.891f, -0.891f },
        { 1.0f, 0.97163f }, { -1.0f, -0.97163f },
        { 1.122f, 1.0f }, { -1.122f, -1.0f }, { 2.0f, 1.0f }, { -2.0f, -1.0f }, { 1.0e30f, 1.0f }, { INFINITY, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (shapeOne (Waveshaper::softClip, c.in), c.out, 1.0e-5f) << c.in;

    // The two boundary points must be bit-exact, not only within the 1e-5 tolerance of the loop
    // above.
    EXPECT_EQ (shapeOne (Waveshaper::softClip, 0.891f), 0.891f);
    EXPECT_EQ (shapeOne (Waveshaper::softClip, 1.122f), 1.0f);
}

TEST (WaveshaperTest, SoftClipNeverExceedsUnity)
{
    Waveshaper shaper;
    shaper.type = Waveshaper::softClip;

    std::vector<float> sweep;
    // Each step adds one ulp plus 1e-6, so the sweep holds roughly 700,000 positive values from
    // 0.8 to 1.5, each followed by its negative.
    for (float x = 0.8f; x < 1.5f; x = std::nextafter (x, 2.0f) + 1.0e-6f)
    {
        sweep.push_back (x);
        sweep.push_back (-x);
    }

    // The sweep is fed in 4096-sample blocks, so it takes many calls and ends with a shorter final
    // block.
    for (size_t pos = 0; pos < sweep.size(); pos += 4096)
        shaper.process (sweep.data() + pos, std::min<size_t> (4096, sweep.size() - pos), 0, withDrive (1.0f));

    for (const float v : sweep)
        ASSERT_LE (std::fabs (v), 1.0f);

    // a knee of zero width degenerates to a hard clip
    EXPECT_EQ (shapeOne (Waveshaper::softClip, 1.5f, 0.0f), 1.0f);
    // With zero drive, a value below unity is still left exactly as it was.
    EXPECT_EQ (shapeOne (Waveshaper::softClip, 0.99f, 0.0f), 0.99f);
}

TEST (WaveshaperTest, SoftClipOfSeveralChannelsIsTheSoftClipOfEach)
{
    // Channel 0 stays below the knee, channel 1 crosses it in places, channel 2 holds a NaN and
    // overshoots; one long block is clipped in pieces. Drives: usual, narrow, none, negative, NaN.
    const size_t n = 5000;
    // Channel amplitudes are 0.5, 1.1 and 1.7 (0.5 + 0.6·c), and each channel's frequency is
    // scaled by c + 1.
    std::vector<float> source[3];
    for (size_t c = 0; c < 3; ++c)
        for (size_t i = 0; i < n; ++i)
            source[c].push_back ((0.5f + 0.6f * (float) c) * (float) std::sin (0.013 * (double) (i * (c + 1))));
    source[2][17] = NAN;

    for (const float drive : { 1.0f, 0.05f, 0.0f, -3.0f, NAN })
    {
        // With length 64 only the first 64 of the 5000 samples are processed. Comparing all n
        // samples afterwards also checks that neither path writes past length.
        for (const uint64_t length : { (uint64_t) 64, (uint64_t) n })
        {
            std::vector<float> each[3], together[3];
            float* channels[3];
            for (size_t c = 0; c < 3; ++c)
            {
                // Both copies start from the same source, so any difference comes from the two
                // clipping paths.
                each[c] = together[c] = source[c];
                channels[c] = together[c].data();

                Waveshaper alone;
                alone.type = Waveshaper::softClip;
                alone.process (each[c].data(), length, c, withDrive (drive));
            }

            Waveshaper shaper;
            shaper.type = Waveshaper::cubic;    // the shaper's own curve plays no part
            shaper.softClipChannels (channels, 3, length, drive);

            for (size_t c = 0; c < 3; ++c)
                for (size_t i = 0; i < n; ++i)
                    ASSERT_EQ (std::memcmp (&each[c][i], &together[c][i], sizeof (float)), 0) << drive << " " << c << " " << i;
        }
    }
}

TEST (WaveshaperTest, AStereoPairIsClippedWhereverOneSampleCrossesTheKnee)
{
    // Both channels quiet but for one loud sample, in either channel, in the body of the block or
    // in its last few samples: the pair must be clipped as each channel alone would be.
    struct Case { size_t channel, at, length; };
    // The cases put the loud sample in the body of a 64-sample block, at the last sample of 66
    // (index 65), at index 64 of 67, and in a 3-sample block, where 3 % 3 places it at index 0.
    const Case cases[] = { { 0, 20, 64 }, { 1, 20, 64 }, { 1, 65, 66 }, { 0, 64, 67 }, { 1, 3, 3 } };

    for (const auto& c : cases)
    {
        std::vector<float> pair[2] = { std::vector<float> (c.length, 0.1f), std::vector<float> (c.length, -0.2f) };
        pair[c.channel][c.at % c.length] = 1.4f;

        std::vector<float> each[2] = { pair[0], pair[1] };
        for (size_t ch = 0; ch < 2; ++ch)
        {
            Waveshaper alone;
            alone.type = Waveshaper::softClip;
            alone.process (each[ch].data(), c.length, ch, withDrive (1.0f));
        }

        float* channels[2] = { pair[0].data(), pair[1].data() };
        Waveshaper shaper;
        shaper.softClipChannels (channels, 2, c.length, 1.0f);
        // A zero-length call must leave the pair untouched; the comparison below would catch any
        // write.
        shaper.softClipChannels (channels, 2, 0, 1.0f);    // nothing to do

        // Confirms the lone clip really changed the loud sample, so the comparison is not between
        // two untouched blocks.
        EXPECT_NE (each[c.channel][c.at % c.length], 1.4f);
        for (size_t ch = 0; ch < 2; ++ch)
            EXPECT_EQ (0, std::memcmp (each[ch].data(), pair[ch].data(), c.length * sizeof (float))) << c.channel << " " << c.at;
    }
}

TEST (WaveshaperTest, CurvesAtSelectedPoints)
{
    struct Case { int type; float x; float drive; float expected; };
    // The expected tanh (type 2) and exponential (type 3) values use a scale of 10 × drive + 0.5,
    // which is 2.5 for drive 0.2.
    const float k = 10.0f * 0.2f + 0.5f;
    // Type 1 at 0.5 expects 1.5 × (0.5 − 0.0417) ≈ 0.6875. Type 4 at 2.0 expects sin(π) in float,
    // a tiny value near 0. Type 10 at −0.25 with drive 1 keeps the sign of the fourth root, about
    // −0.7071.
    const Case cases[] = {
        { 0, 1.7f, 0.0f, 1.0f },   { 0, -0.3f, 0.0f, -0.3f },
        { 1, 1.0f, 0.0f, 1.0f },   { 1, 0.5f, 0.0f, 1.5f * (0.5f - 0.125f / 3.0f) },
        { 2, 1.0f, 0.2f, 1.0f },   { 2, 0.3f, 0.2f, std::tanh (k * 0.3f) / std::tanh (k) },
        { 3, 0.4f, 0.2f, 1.0f - std::exp (-k * 0.4f) },  { 3, -0.4f, 0.2f, std::exp (-k * 0.4f) - 1.0f },
        { 4, 1.0f, 0.0f, 1.0f },   { 4, 2.0f, 0.0f, std::sin (3.14159274f) },
        { 5, 1.0f, 0.0f, 1.0f },   { 6, 1.0f, 0.0f, 1.0f },  { 7, 1.0f, 0.0f, 1.0f },  { 8, 1.0f, 0.0f, 1.0f },
        { 5, 3.0f, 0.0f, 1.0f },   { 6, -3.0f, 0.0f, -1.0f }, { 7, 0.5f, 0.0f, -0.5f }, { 8, 0.5f, 0.0f, 0.5f },
        { 10, -0.25f, 1.0f, -std::pow (0.25f, 0.25f) }, { 10, 0.0f, 2.0f, 0.0f },
        { 11, 0.0f, 0.0f, 0.0f },  { 11, 1.0f, 0.0f, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (shapeOne (c.type, c.x, c.drive), c.expected, 1.0e-5f) << "type " << c.type << " x " << c.x;

    // the rational curve with a drive of 0.5, both directions
    const float a = -0.98f * 0.5f;
    // Here a = −0.49, so the denominator is 1 − 0.49 + 0.49 = 1 and the expected output is 0.5 ×
    // 1.49 = 0.745.
    EXPECT_NEAR (shapeOne (9, 0.5f, 0.5f), 0.5f * (1.0f - a) / (1.0f + a - 2.0f * a * 0.5f), 1.0e-6f);
    EXPECT_NEAR (shapeOne (9, 1.0f, 0.5f, true), 1.0f, 1.0e-6f);

    // unknown types only pass the bias
    Waveshaper shaper;
    // Type 13 is not a known curve. A fourth-slot constant of 50 adds 0.5, giving 5 → 5.5, and the
    // drive of 1 has no effect.
    shaper.type = 13;
    float x = 5.0f;
    shaper.process (&x, 1, 0, { ParameterSignal::constant (1.0f), {}, {}, ParameterSignal::constant (50.0f) });
    EXPECT_FLOAT_EQ (x, 5.5f);
}

TEST (WaveshaperTest, ChebyshevCurvesStayWithinUnity)
{
    // Every type from chebyshev2 to chebyshev5 is swept from −4 to 4 in steps of 0.01 at the
    // default drive of 1, including inputs well beyond ±1.
    for (int type = Waveshaper::chebyshev2; type <= Waveshaper::chebyshev5; ++type)
        for (float x = -4.0f; x <= 4.0f; x += 0.01f)
            ASSERT_LE (std::fabs (shapeOne (type, x)), 1.0f) << type << " " << x;
}

TEST (WaveshaperTest, RationalCurveWithoutDriveLeavesTheBlockUntouched)
{
    Waveshaper shaper;
    shaper.type = Waveshaper::rational;
    std::vector<float> block { 0.1f, -0.5f, 3.0f };
    const auto original = block;
    // Zero drive must leave the rational curve bit-identical for a constant signal and, below, for
    // a buffer signal of zeros.
    shaper.process (block.data(), block.size(), 0, withDrive (0.0f));
    EXPECT_EQ (block, original);

    const std::vector<float> zeros (block.size(), 0.0f);
    shaper.process (block.data(), block.size(), 0, { ParameterSignal::buffer (zeros.data()), {}, {}, {} });
    EXPECT_EQ (block, original);
}

TEST (WaveshaperTest, DivisionsByZeroAreGuarded)
{
    // drive -0.05 makes k = 0 (tanh curve); drive -1/6 makes b = 0 (arctangent curve);
    // the rational curve's denominator vanishes at |x| = (1 + a) / (2a)
    EXPECT_TRUE (std::isfinite (shapeOne (2, 0.5f, -0.05f)));
    EXPECT_TRUE (std::isfinite (shapeOne (11, 0.5f, -1.0f / 6.0f)));
    EXPECT_TRUE (std::isfinite (shapeOne (11, 0.5f, -10.0f)));
    const float a = 0.98f;
    // With a = 0.98 the divisor vanishes at x = 1.98 / 1.96 ≈ 1.0102 on the positive curve.
    EXPECT_TRUE (std::isfinite (shapeOne (9, (1.0f + a) / (2.0f * a), 1.0f, true)));
    // Type 10 at an input of 0 must give exactly 0.
    EXPECT_EQ (shapeOne (10, 0.0f, 3.0f), 0.0f);
}

TEST (WaveshaperTest, FoldAndDcFilterStages)
{
    Waveshaper shaper;
    // Sets up one channel at 48 kHz; the DC filter stage below relies on this call.
    shaper.prepare (1, 48000.0);
    shaper.type = Waveshaper::hardClip;
    shaper.foldEnabled = true;
    float x = 0.5f;
    shaper.process (&x, 1, 0, { ParameterSignal::constant (1.0f), ParameterSignal::constant (1.0f), ParameterSignal::constant (1.0f), {} });
    EXPECT_EQ (x, 0.5f);    // no fold after a hard clip

    shaper.type = Waveshaper::sine;
    float y = 0.5f;
    // The third slot is now 0 instead of 1. With s = sin(π/4) ≈ 0.7071, fold is expected to add
    // 0.3 · sin(15.707963 · s · 0.1).
    shaper.process (&y, 1, 0, { ParameterSignal::constant (1.0f), ParameterSignal::constant (1.0f), ParameterSignal::constant (0.0f), {} });
    const float s = std::sin (1.57079637f * 0.5f);
    EXPECT_NEAR (y, s + 0.3f * std::sin (15.707963f * s * 0.1f), 1.0e-6f);

    // the DC filter removes an offset
    shaper.foldEnabled = false;
    shaper.dcFilterEnabled = true;
    shaper.type = Waveshaper::cubic;
    // One second of a constant 0.2 at 48 kHz. After it, the filtered output must have settled to
    // within 1e-4 of zero.
    std::vector<float> dc (48000, 0.2f);
    shaper.process (dc.data(), dc.size(), 0, withDrive (0.0f));
    EXPECT_NEAR (dc.back(), 0.0f, 1.0e-4f);
}

TEST (WaveshaperTest, InterpolateTable)
{
    const float table[] = { 0.0f, 2.0f, 4.0f };
    const float positions[] = { 1.5f, -1.0f, 2.0f, 7.0f, 0.25f, 0.0f, std::nanf ("") };
    float out[7];
    // Positions are in table-index units: 1.5 lies between entries 2 and 4, giving 3, and 0.25
    // gives 0.5. Positions below 0 clamp to the first entry, positions past the end clamp to the
    // last, and NaN is expected to give the last entry, 4.
    interpolateTable (positions, table, 3, out, 7);
    EXPECT_FLOAT_EQ (out[0], 3.0f);
    EXPECT_FLOAT_EQ (out[1], 0.0f);
    EXPECT_FLOAT_EQ (out[2], 4.0f);
    EXPECT_FLOAT_EQ (out[3], 4.0f);
    EXPECT_FLOAT_EQ (out[4], 0.5f);
    EXPECT_FLOAT_EQ (out[5], 0.0f);
    EXPECT_FLOAT_EQ (out[6], 4.0f);

    float none = 1.0f;
    // With an empty table the output is written as 0, not left at its previous value of 1.
    interpolateTable (positions, table, 0, &none, 1);
    EXPECT_EQ (none, 0.0f);
}
