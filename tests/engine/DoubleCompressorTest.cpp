/*
 * Tests a two-stage compressor: an above stage that lowers the gain over its threshold and a below
 * stage that raises or lowers it under its own threshold. The tests cover the static curves alone,
 * steady levels, attack and release timing, look-ahead, state freezing and non-finite input.
 * Several tests check that constant and per-sample parameter signals give bit-identical output,
 * and that the batched runStages and applyGains calls match process. Fixture hands the compressor
 * pointers to scratch buffers it owns and calls prepare before any block. run then feeds blocks in
 * place, with the signal as its own key.
 */
#include "DoubleCompressor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace
{
    // Sample rate for every Fixture; the tests turn milliseconds into samples with it, e.g. 10 ms
    // is 480 samples and 100 ms is 4800.
    constexpr double rate = 48000.0;
    // toDb and fromDb invert each other, e.g. fromDb (-20) = 0.1 and toDb (0.1) = -20; toDb of 0
    // gives minus infinity.
    float toDb (float linear) { return 20.0f * std::log10 (linear); }
    float fromDb (float db)   { return std::pow (10.0f, db / 20.0f); }

    // Holds the nine float fields of DoubleCompressorParameters in the order parameters() passes
    // them, plus the look-ahead. With both ratios at 1 neither stage changes the gain, which the
    // unity-ratio test relies on.
    struct Settings
    {
        float aboveThreshold = 0.0f, aboveRatio = 1.0f, aboveAttack = 1.0f, aboveRelease = 50.0f;
        float belowThreshold = -40.0f, belowRatio = 1.0f, belowAttack = 2.0f, belowRelease = 5.0f;
        float knee = 2.0f;
        // Look-ahead in samples: 239 delays the output by exactly 239 samples in
        // UnityRatiosGiveAnExactShift.
        int32_t lookAhead = 0;
    };

    /** One compressor with its scratch, driven with constant parameters. */
    struct Fixture
    {
        explicit Fixture (int channels = 2)
        {
            // The compressor receives only raw pointers. scratch is declared before compressor, so
            // it is destroyed after it and the pointers stay valid for the compressor's whole
            // life.
            DoubleCompressor::ScratchBuffers shared {};
            for (size_t i = 0; i < shared.size(); ++i)
            {
                // Each scratch buffer holds maxBlockSize floats, so no block handed to process
                // here is meant to exceed that size.
                scratch[i].assign (ProcessBlock::maxBlockSize, 0.0f);
                shared[i] = scratch[i].data();
            }
            compressor = std::make_unique<DoubleCompressor> (shared);
            // prepare must come before the first process call; it gets the channel count and the
            // 48000 Hz rate.
            compressor->prepare (channels, rate);
        }

        // Reads s at call time, so changing s between blocks takes effect from the next block.
        DoubleCompressorParameters parameters() const
        {
            auto c = [] (float v) { return ParameterSignal::constant (v); };
            // Positional aggregate initialisation: the order must match DoubleCompressorParameters
            // field by field, or values land in the wrong parameter.
            return { c (s.aboveThreshold), c (s.aboveRatio), c (s.aboveAttack), c (s.aboveRelease),
                     c (s.belowThreshold), c (s.belowRatio), c (s.belowAttack), c (s.belowRelease),
                     c (s.knee), s.lookAhead };
        }

        /** Processes a stereo signal (both channels the same) in blocks; the key is the signal itself. */
        std::vector<float> run (const std::vector<float>& input, size_t blockSize = 512)
        {
            // Only the left copy is returned; the right copy exists only to make a stereo pair
            // that matches the left.
            std::vector<float> out (input);
            std::vector<float> right (input);
            for (size_t pos = 0; pos < out.size(); pos += blockSize)
            {
                // The last block may be short: 24000 samples at 512 per block give 46 full blocks
                // and one of 448.
                const size_t n = std::min (blockSize, out.size() - pos);
                float* channels[2] = { out.data() + pos, right.data() + pos };
                // The same pointer array is passed as both key and audio, so the compressor
                // listens to the signal and overwrites it with the result.
                compressor->process (channels, channels, n, parameters());
            }
            return out;
        }

        std::array<std::vector<float>, DoubleCompressor::scratchCount> scratch;
        std::unique_ptr<DoubleCompressor> compressor;
        Settings s;
    };

    // Constant-level signal of n samples, used to let the gains settle on their static values.
    std::vector<float> dc (float level, size_t n)   { return std::vector<float> (n, level); }
}

TEST (DoubleCompressor, StaticCurvesFollowTheKneeAndFadeRules)
{
    // above picks the stage; x is the input level in dB, and expected is the gain in dB.
    struct Case { bool above; float x, threshold, ratio, knee, expected; };
    // The numbers show that knee is a half-width: with knee 2 the soft region spans 2 dB either
    // side of the threshold. At the centre, -20 dB, the above gain is -0.375 = -0.75 × 2² / 8. At
    // -22 dB, the bottom of the knee, it is 0.
    const Case cases[] = {
        { true,  -10.0f, -20.0f, 4.0f, 2.0f, -7.5f },      // 10 dB over the threshold
        { true,  -20.0f, -20.0f, 4.0f, 2.0f, -0.375f },    // centre of the knee
        { true,  -22.0f, -20.0f, 4.0f, 2.0f,  0.0f },      // bottom of the knee
        { true,  -30.0f, -20.0f, 4.0f, 2.0f,  0.0f },
        { true,  -10.0f, -20.0f, 1.0f, 2.0f,  0.0f },      // ratio 1
        { false, -60.0f, -40.0f, 2.0f, 1.0f, 10.0f },      // upward compression
        { false, -40.0f, -40.0f, 2.0f, 1.0f,  0.125f },    // centre of the below knee
        { false, -30.0f, -40.0f, 2.0f, 1.0f,  0.0f },      // over the knee
        { false, -95.0f, -40.0f, 2.0f, 1.0f, 18.75f },     // fading out
        { false, -115.0f, -40.0f, 2.0f, 1.0f, 0.0f },      // under the fade
        { false, -60.0f, -40.0f, 0.5f, 1.0f, -20.0f },     // downward expansion
    };

    for (const auto& c : cases)
    {
        // The two extra belowGain arguments are the fade bounds. At -95 dB the expected 18.75 is
        // three quarters of the 25 dB the curve gives at -90, a quarter of the way down to -110.
        // At -115 dB the gain is 0.
        const float g = c.above ? DoubleCompressor::aboveGain (c.x, c.threshold, c.ratio, c.knee)
                                : DoubleCompressor::belowGain (c.x, c.threshold, c.ratio, c.knee, -90.0f, -110.0f);
        // Each failure message names the stage and the input level.
        EXPECT_NEAR (g, c.expected, 1.0e-3f) << (c.above ? "above" : "below") << " at " << c.x;
    }
}

TEST (DoubleCompressor, SteadyLevelsSettleOnTheStaticCurve)
{
    {
        Fixture f;
        f.s.aboveThreshold = -20.0f; f.s.aboveRatio = 4.0f; f.s.knee = 2.0f;
        // 24000 samples (0.5 s) at -10 dB, 10 dB over a -20 dB threshold at ratio 4: the gain is
        // -7.5 dB, so the output settles at -17.5 dB.
        const auto out = f.run (dc (fromDb (-10.0f), 24000));
        EXPECT_NEAR (toDb (out.back()), -17.5f, 0.1f);
    }
    {
        Fixture f;
        f.compressor->belowStageEnabled = true;
        f.s.belowThreshold = -40.0f; f.s.belowRatio = 2.0f; f.s.knee = 1.0f;
        // -60 dB is 20 dB under the -40 dB threshold; ratio 2 gives +10 dB, so the output settles
        // at -50 dB.
        const auto out = f.run (dc (fromDb (-60.0f), 24000));
        EXPECT_NEAR (toDb (out.back()), -50.0f, 0.1f);
    }
    {
        Fixture f;   // the above stage measures the signal after the below gain
        f.compressor->belowStageEnabled = true;
        f.s.belowThreshold = -20.0f; f.s.belowRatio = 2.0f; f.s.knee = 0.5f;
        f.s.aboveThreshold = -30.0f; f.s.aboveRatio = 2.0f;
        const auto out = f.run (dc (fromDb (-40.0f), 48000));
        // below: -40 -> -30 (+10 dB); above: 0 dB over its threshold, inside the knee: -0.0625 dB
        EXPECT_NEAR (toDb (out.back()), -30.0625f, 0.1f);
    }
}

TEST (DoubleCompressor, BallisticsUseTheStageTimeConstants)
{
    // After t ms of a step, a one-pole smoother has covered 1 - 1/e of the way.
    Fixture f;
    f.s.aboveThreshold = -20.0f; f.s.aboveRatio = 4.0f; f.s.knee = 2.0f;
    f.s.aboveAttack = 10.0f; f.s.aboveRelease = 100.0f;
    // The first 480 samples (10 ms, one attack time) are at -10 dB, where the static gain is -7.5
    // dB.
    const float level = fromDb (-10.0f);

    auto input = dc (level, 480 + 4800);
    // Then 4800 samples (100 ms, one release time) at -40 dB. That is far below the above knee, so
    // the target gain returns to 0 dB.
    std::fill (input.begin() + 480, input.end(), fromDb (-40.0f));
    const auto out = f.run (input);

    const float attackGain = toDb (out[479] / level);
    // After one attack time the gain covers 1 - 1/e of the step: -7.5 × 0.632 ≈ -4.74 dB.
    EXPECT_NEAR (attackGain, -7.5f * (1.0f - std::exp (-1.0f)), 0.1f);

    const float releaseGain = toDb (out[480 + 4799] / fromDb (-40.0f));
    // The first quiet sample still carries about the gain the attack reached. After one release
    // time that gain has shrunk to 1/e of this value.
    const float fromGain = toDb (out[480] / fromDb (-40.0f));
    EXPECT_NEAR (releaseGain, fromGain * std::exp (-1.0f), 0.1f);
}

TEST (DoubleCompressor, UpwardGainIsLimitedOverTheKnee)
{
    Fixture f;
    f.compressor->belowStageEnabled = true;
    // Ratio 16 and a threshold of -20 dB with knee 2; the 10000 ms below release is the value the
    // settled state is read back under.
    f.s.belowThreshold = -20.0f; f.s.belowRatio = 16.0f; f.s.knee = 2.0f; f.s.belowRelease = 10000.0f;

    auto input = dc (fromDb (-50.0f), 48000);
    // One loud sample at -20 dB follows the 48000 settling samples.
    input.push_back (fromDb (-20.0f));
    const auto out = f.run (input);

    // Settled at -50 dB: +28.125 dB. The first loud sample would reach +8.1 dB, far over
    // the ceiling of -18 dB; only an eighth of the excess passes.
    const float state = f.compressor->belowGainState;
    // The state is in dB, since it is added to -20. At 28.125 dB it would lift the sample to 8.125
    // dB, which is 26.125 dB over the -18 dB ceiling (threshold plus knee). An eighth of that
    // passes: 2 + 26.125 / 8 ≈ 5.27 dB of gain.
    const float expected = 2.0f + (-20.0f + state + 18.0f) / 8.0f;
    EXPECT_NEAR (toDb (out.back() / fromDb (-20.0f)), expected, 0.1f);
    // 30 dB under the threshold at ratio 16: 30 × (1 - 1/16) = 28.125 dB.
    EXPECT_NEAR (toDb (out[47999] / fromDb (-50.0f)), 28.125f, 0.1f);
}

TEST (DoubleCompressor, UnityRatiosGiveAnExactShift)
{
    Fixture f;
    f.compressor->belowStageEnabled = true;
    // Both ratios stay at their default of 1, so the only effect left is the delay.
    f.s.lookAhead = 239;
    std::vector<float> input (3000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.8f * std::sin (0.01f * (float) i) + 0.1f * std::sin (0.37f * (float) i);

    // Blocks of 100 are shorter than the 239-sample delay, so the delayed samples cross several
    // block boundaries.
    const auto out = f.run (input, 100);
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (out[i], i < 239 ? 0.0f : input[i - 239]) << i;
}

TEST (DoubleCompressor, SwitchingTheBelowStageOffFreezesItsState)
{
    Fixture f;
    f.compressor->belowStageEnabled = true;
    f.s.belowThreshold = -40.0f; f.s.belowRatio = 2.0f;
    // 480 samples at -60 dB, 20 dB under the below threshold, build up a positive below gain.
    f.run (dc (fromDb (-60.0f), 480));
    const float state = f.compressor->belowGainState;
    EXPECT_GT (state, 1.0f);

    f.compressor->belowStageEnabled = false;
    // While the stage is off, a loud input must leave the stored below gain untouched, down to the
    // bit.
    f.run (dc (fromDb (-10.0f), 4800));
    EXPECT_EQ (f.compressor->belowGainState, state);
}

TEST (DoubleCompressor, NonFiniteInputDoesNotPoisonTheGain)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (const float value : bad)
    {
        Fixture f;
        f.compressor->belowStageEnabled = true;
        f.s.aboveThreshold = -20.0f; f.s.aboveRatio = 4.0f;
        f.s.belowThreshold = -30.0f; f.s.belowRatio = 2.0f;

        auto input = dc (0.1f, 48000);
        // Sample 100 falls in the second 64-sample block, so the bad value arrives mid-stream with
        // the gains already moving.
        input[100] = value;
        const auto out = f.run (input, 64);

        EXPECT_TRUE (std::isfinite (f.compressor->aboveGainState));
        EXPECT_TRUE (std::isfinite (f.compressor->belowGainState));
        // Only samples after the bad one are checked, since the bad sample itself may come
        // through.
        for (size_t i = 101; i < out.size(); ++i)
            ASSERT_TRUE (std::isfinite (out[i])) << i;
        // The last sample must not be muted: the gains must have recovered, not stuck at a huge
        // cut.
        EXPECT_GT (out.back(), 0.01f);
    }
}

TEST (DoubleCompressor, HeldParametersMatchTheSameValuesPerSampleAfterEveryChange)
{
    // The compressor keeps what it works out from parameters that hold over a block; a change
    // after many blocks at rest must be heard at once, exactly as when every value comes per sample.
    Fixture held (1), perSample (1), mixed (1);

    // Each row holds for 40 blocks; rows differ in one or more fields so every kind of change
    // occurs.
    const Settings settings[] = {
        { -20.0f, 4.0f, 1.0f, 50.0f, -40.0f, 2.0f, 2.0f, 5.0f, 2.0f, 12 },
        { -24.0f, 4.0f, 1.0f, 50.0f, -40.0f, 2.0f, 2.0f, 5.0f, 2.0f, 12 },
        { -24.0f, 8.0f, 3.0f, 80.0f, -50.0f, 0.5f, 0.2f, 9.0f, 6.0f, 12 },
        { -24.0f, 8.0f, 3.0f, 80.0f, -30.0f, 3.0f, 0.2f, 9.0f, 0.5f, 12 },
    };
    // Block sizes cycle through 1, 5, 17 and 333 as well as 64, so changes land on many block
    // boundaries.
    const size_t blockSizes[] = { 64, 64, 5, 1, 333, 64, 17 };

    std::vector<float> signal (96000);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = std::sin (0.05f * (float) i) * fromDb (-60.0f + 50.0f * (float) ((i / 3000) % 3) / 2.0f);

    auto a = signal, b = signal, c = signal;
    // One buffer per float parameter, in Settings order; only the first n entries of each are
    // filled per block.
    std::vector<std::vector<float>> values (9, std::vector<float> (ProcessBlock::maxBlockSize));
    size_t pos = 0;
    for (int block = 0; pos < signal.size(); ++block)
    {
        // block / 40 picks the row; the four rows repeat once all have been used.
        const Settings& s = settings[(size_t) (block / 40) % std::size (settings)];
        const size_t n = std::min (blockSizes[(size_t) block % std::size (blockSizes)], signal.size() - pos);
        held.s = perSample.s = s;
        // The below stage is off for blocks 25 to 49, 100 to 124, and so on, and on otherwise; all
        // three compressors switch together.
        held.compressor->belowStageEnabled = perSample.compressor->belowStageEnabled = mixed.compressor->belowStageEnabled
            = (block / 25) % 3 != 1;

        const float fields[] = { s.aboveThreshold, s.aboveRatio, s.aboveAttack, s.aboveRelease, s.belowThreshold,
                                 s.belowRatio, s.belowAttack, s.belowRelease, s.knee };
        for (size_t p = 0; p < values.size(); ++p)
            std::fill (values[p].begin(), values[p].begin() + (long) n, fields[p]);
        auto v = [&values] (size_t p) { return ParameterSignal::buffer (values[p].data()); };
        const DoubleCompressorParameters buffers { v (0), v (1), v (2), v (3), v (4), v (5), v (6), v (7), v (8), s.lookAhead };

        // Levels per sample with the times held, and the other way round, in turns.
        auto m = [&] (size_t p, bool perSampleValues) { return perSampleValues ? v (p) : ParameterSignal::constant (fields[p]); };
        // Indices 0, 1, 4, 5 and 8 are thresholds, ratios and knee; 2, 3, 6 and 7 are the times.
        // levels flips every 7 blocks, so each group alternates between per-sample and constant.
        const bool levels = (block / 7) % 2 == 0;
        const DoubleCompressorParameters some { m (0, levels), m (1, levels), m (2, ! levels), m (3, ! levels), m (4, levels),
                                                m (5, levels), m (6, ! levels), m (7, ! levels), m (8, levels), s.lookAhead };

        float* heldChannels[] = { a.data() + pos };
        float* perSampleChannels[] = { b.data() + pos };
        held.compressor->process (heldChannels, heldChannels, n, held.parameters());
        perSample.compressor->process (perSampleChannels, perSampleChannels, n, buffers);
        float* mixedChannels[] = { c.data() + pos };
        mixed.compressor->process (mixedChannels, mixedChannels, n, some);
        pos += n;
    }

    for (size_t i = 0; i < signal.size(); ++i)
    {
        // memcmp compares bit patterns, so even a sign-of-zero difference fails.
        ASSERT_EQ (0, std::memcmp (&a[i], &b[i], sizeof (float))) << "at " << i;
        ASSERT_EQ (0, std::memcmp (&c[i], &b[i], sizeof (float))) << "mixed, at " << i;
    }
}

TEST (DoubleCompressor, AnyOneParameterChangedAfterRestingBlocksIsHeardAtOnce)
{
    // Blocks whose parameters all hold what they held are not worked out again; a change to any single
    // one of them must give exactly the output of the same values per sample, from the block it comes in.
    const Settings base { -20.0f, 4.0f, 1.0f, 50.0f, -40.0f, 2.0f, 2.0f, 5.0f, 2.0f, 0 };
    constexpr size_t blockSize = 64, restingBlocks = 30, changedBlocks = 30;

    std::vector<float> signal ((restingBlocks + changedBlocks) * blockSize);
    // The level steps every 150 samples through -70, -50, -30 and -10 dB, so both stages keep
    // moving.
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = std::sin (0.07f * (float) i) * fromDb (-70.0f + 60.0f * (float) ((i / 150) % 4) / 3.0f);

    for (size_t field = 0; field < 9; ++field)
    {
        Settings changed = base;
        float* const fields[] = { &changed.aboveThreshold, &changed.aboveRatio, &changed.aboveAttack, &changed.aboveRelease,
                                  &changed.belowThreshold, &changed.belowRatio, &changed.belowAttack, &changed.belowRelease,
                                  &changed.knee };
        // One new value per field, indexed like fields; each differs from base.
        const float newValues[] = { -30.0f, 8.0f, 10.0f, 5.0f, -30.0f, 0.5f, 20.0f, 50.0f, 6.0f };
        *fields[field] = newValues[field];

        // unchanged keeps base throughout and serves only to show that the change is audible.
        Fixture held (1), perSample (1), unchanged (1);
        for (auto* f : { &held, &perSample, &unchanged })
            f->compressor->belowStageEnabled = true;

        auto a = signal, b = signal, c = signal;
        std::vector<std::vector<float>> values (9, std::vector<float> (blockSize));
        for (size_t block = 0; block < restingBlocks + changedBlocks; ++block)
        {
            const Settings& s = block < restingBlocks ? base : changed;
            held.s = s;
            // Set on every block, though it never changes, so all three fixtures follow the same
            // steps.
            unchanged.s = base;

            const float spelled[] = { s.aboveThreshold, s.aboveRatio, s.aboveAttack, s.aboveRelease, s.belowThreshold,
                                      s.belowRatio, s.belowAttack, s.belowRelease, s.knee };
            for (size_t p = 0; p < values.size(); ++p)
                std::fill (values[p].begin(), values[p].end(), spelled[p]);
            auto v = [&values] (size_t p) { return ParameterSignal::buffer (values[p].data()); };
            const DoubleCompressorParameters buffers { v (0), v (1), v (2), v (3), v (4), v (5), v (6), v (7), v (8), 0 };

            float* heldChannels[] = { a.data() + block * blockSize };
            float* perSampleChannels[] = { b.data() + block * blockSize };
            float* unchangedChannels[] = { c.data() + block * blockSize };
            held.compressor->process (heldChannels, heldChannels, blockSize, held.parameters());
            perSample.compressor->process (perSampleChannels, perSampleChannels, blockSize, buffers);
            unchanged.compressor->process (unchangedChannels, unchangedChannels, blockSize, unchanged.parameters());
        }

        for (size_t i = 0; i < signal.size(); ++i)
            ASSERT_EQ (0, std::memcmp (&a[i], &b[i], sizeof (float))) << "field " << field << " at " << i;

        // the change is audible at all (else the comparison above would prove nothing)
        EXPECT_NE (0, std::memcmp (a.data() + restingBlocks * blockSize, c.data() + restingBlocks * blockSize,
                                   changedBlocks * blockSize * sizeof (float))) << "field " << field;
    }
}

TEST (DoubleCompressor, SwitchingTheBelowStageAfterRestingBlocksIsHeardAtOnce)
{
    // Held parameters let the settings stand from block to block; switching the below stage on or off
    // must still give exactly the output of the same values per sample, from the block it happens in.
    const Settings base { -20.0f, 4.0f, 1.0f, 50.0f, -40.0f, 3.0f, 2.0f, 5.0f, 2.0f, 0 };
    constexpr size_t blockSize = 64, blocksPerStretch = 20;
    // Each entry covers 20 blocks: off, on, off, on, on. This gives both switch directions and one
    // stretch where the stage stays on.
    const bool stretches[] = { false, true, false, true, true };
    const size_t blocks = std::size (stretches) * blocksPerStretch;

    std::vector<float> signal (blocks * blockSize);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = std::sin (0.05f * (float) i) * fromDb (-70.0f + 50.0f * (float) ((i / 200) % 3) / 2.0f);

    Fixture held (1), perSample (1), neverOn (1);
    // Every fixture holds base for the whole run; only the below flag changes, and only on held
    // and perSample.
    held.s = perSample.s = neverOn.s = base;
    auto a = signal, b = signal, c = signal;

    const float spelled[] = { base.aboveThreshold, base.aboveRatio, base.aboveAttack, base.aboveRelease, base.belowThreshold,
                              base.belowRatio, base.belowAttack, base.belowRelease, base.knee };
    std::vector<std::vector<float>> values;
    for (const float v : spelled)
        values.emplace_back (blockSize, v);
    auto v = [&values] (size_t p) { return ParameterSignal::buffer (values[p].data()); };
    // Built once: the values never change, so the same buffers serve every block.
    const DoubleCompressorParameters buffers { v (0), v (1), v (2), v (3), v (4), v (5), v (6), v (7), v (8), 0 };

    for (size_t block = 0; block < blocks; ++block)
    {
        held.compressor->belowStageEnabled = perSample.compressor->belowStageEnabled = stretches[block / blocksPerStretch];

        float* heldChannels[] = { a.data() + block * blockSize };
        float* perSampleChannels[] = { b.data() + block * blockSize };
        float* neverOnChannels[] = { c.data() + block * blockSize };
        held.compressor->process (heldChannels, heldChannels, blockSize, held.parameters());
        perSample.compressor->process (perSampleChannels, perSampleChannels, blockSize, buffers);
        // neverOn's flag is never set in this test; its output is what each on stretch must differ
        // from.
        neverOn.compressor->process (neverOnChannels, neverOnChannels, blockSize, neverOn.parameters());
    }

    for (size_t i = 0; i < signal.size(); ++i)
        ASSERT_EQ (0, std::memcmp (&a[i], &b[i], sizeof (float))) << "at " << i;

    // the below stage is audible in each stretch it runs (else the comparison above would prove nothing)
    for (size_t stretch = 0; stretch < std::size (stretches); ++stretch)
    {
        // First sample of the stretch: 20 blocks × 64 samples each.
        const size_t start = stretch * blocksPerStretch * blockSize;
        if (stretches[stretch])
        {
            EXPECT_NE (0, std::memcmp (a.data() + start, c.data() + start, blocksPerStretch * blockSize * sizeof (float)))
                << "stretch " << stretch;
        }
    }
}

TEST (DoubleCompressor, CompressorsRunSideBySideMatchEachRunAlone)
{
    // runStages and applyGains take several compressors through each step together (more than one
    // group of them here, some with the below stage off, one in mono); each must come out exactly as
    // when it runs alone.
    constexpr int count = 6;
    // Row 3 has a 7-sample look-ahead; the rest have none.
    const Settings settings[count] = {
        { -20.0f, 4.0f, 1.0f, 50.0f, -40.0f, 2.0f, 2.0f, 5.0f, 2.0f, 0 },
        { -30.0f, 8.0f, 3.0f, 80.0f, -50.0f, 0.5f, 0.2f, 9.0f, 6.0f, 0 },
        { -10.0f, 2.0f, 0.1f, 20.0f, -35.0f, 3.0f, 1.0f, 30.0f, 0.5f, 0 },
        { -24.0f, 1.5f, 5.0f, 200.0f, -60.0f, 1.5f, 4.0f, 2.0f, 3.0f, 7 },
        { -18.0f, 6.0f, 0.5f, 10.0f, -45.0f, 0.8f, 0.5f, 50.0f, 1.0f, 0 },
        { -22.0f, 3.0f, 2.0f, 40.0f, -42.0f, 2.5f, 3.0f, 8.0f, 4.0f, 0 },
    };
    // Compressor 4 is mono. It still gets two channel pointers, but only its first channel is
    // compared.
    const int channels[count] = { 2, 2, 2, 2, 1, 2 };
    const bool belowOn[count] = { true, false, true, true, false, true };
    const size_t blockSizes[] = { 64, 5, 1, 333, 64, 17 };
    constexpr size_t length = 12000;

    // Each compressor has a twin: one driven in the batch, the other through process.
    std::vector<std::unique_ptr<Fixture>> together, alone;
    std::vector<std::array<std::vector<float>, 2>> togetherAudio, aloneAudio;
    for (int c = 0; c < count; ++c)
    {
        for (auto* group : { &together, &alone })
        {
            group->push_back (std::make_unique<Fixture> (channels[c]));
            group->back()->s = settings[c];
            group->back()->compressor->belowStageEnabled = belowOn[c];
        }

        std::array<std::vector<float>, 2> audio;
        for (size_t ch = 0; ch < 2; ++ch)
        {
            audio[ch].resize (length);
            // Each compressor gets its own frequency and its own step length of 200 + 50c samples.
            // The level steps through -75, -51.7, -28.3 and -5 dB.
            for (size_t i = 0; i < length; ++i)
                audio[ch][i] = std::sin (0.03f * (float) (c + 1) * (float) i + (float) ch)
                               * fromDb (-75.0f + 70.0f * (float) ((i / (200 + 50 * (size_t) c)) % 4) / 3.0f);
        }
        togetherAudio.push_back (audio);
        aloneAudio.push_back (audio);
    }

    size_t pos = 0;
    for (int block = 0; pos < length; ++block)
    {
        const size_t n = std::min (blockSizes[(size_t) block % std::size (blockSizes)], length - pos);

        // These arrays are rebuilt every block because the positions move with pos.
        DoubleCompressor* compressors[count];
        float* samples[count][2];
        const float* const* detectors[count];
        float* const* audio[count];
        DoubleCompressorParameters params[count];
        const DoubleCompressorParameters* paramPointers[count];
        for (int c = 0; c < count; ++c)
        {
            compressors[c] = together[(size_t) c]->compressor.get();
            samples[c][0] = togetherAudio[(size_t) c][0].data() + pos;
            samples[c][1] = togetherAudio[(size_t) c][1].data() + pos;
            // Key and audio point at the same samples, as Fixture::run does for process.
            detectors[c] = samples[c];
            audio[c] = samples[c];
            params[c] = together[(size_t) c]->parameters();
            paramPointers[c] = &params[c];

            float* single[] = { aloneAudio[(size_t) c][0].data() + pos, aloneAudio[(size_t) c][1].data() + pos };
            // The twin runs the same block through process before the batch call, on its own copy
            // of the audio.
            alone[(size_t) c]->compressor->process (single, single, n, alone[(size_t) c]->parameters());
        }

        // runStages must run before applyGains in each block; the second call applies the gains
        // the first worked out.
        DoubleCompressor::runStages (compressors, detectors, paramPointers, count, n);
        DoubleCompressor::applyGains (compressors, audio, paramPointers, count, n);
        pos += n;
    }

    for (int c = 0; c < count; ++c)
        for (size_t ch = 0; ch < (size_t) channels[c]; ++ch)
            ASSERT_EQ (0, std::memcmp (togetherAudio[(size_t) c][ch].data(), aloneAudio[(size_t) c][ch].data(), length * sizeof (float)))
                << "compressor " << c << " channel " << ch;
}
