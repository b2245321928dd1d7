/*
 * Tests PeakMeter, which reports a decibel level per channel from the largest magnitude in the
 * last window of samples. Silence reads -120 dB, or 0 in offset mode, where 100 is added and the
 * result is clamped at zero. NaN samples are ignored, and levels must not depend on how the audio
 * is cut into blocks. The randomised tests drive every entry point (single channel, several
 * channels, known silence, groups of meters) and compare against a plain scan of the heard
 * samples, or against the same meters fed one at a time.
 */
#include "PeakMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

TEST (PeakMeterTest, SilenceReportsTheFloorInBothModes)
{
    // In offset mode the silent floor of -120 dB becomes -120 + 100 = -20, which is then clamped
    // to 0.
    PeakMeter plain, offset (true);
    std::vector<float> silence (512, 0.0f);
    plain.process (silence.data(), silence.size(), 0);
    offset.process (silence.data(), silence.size(), 1);

    EXPECT_FLOAT_EQ (plain.levels[0], -120.0f);
    EXPECT_FLOAT_EQ (offset.levels[1], 0.0f);
}

TEST (PeakMeterTest, OffsetModeAddsOneHundred)
{
    PeakMeter offset (true);
    std::vector<float> block (64, 0.5f);
    offset.process (block.data(), block.size(), 0);
    // A peak of 0.5 is 20 * log10(0.5) = -6.0206 dB, read as 93.98 in offset mode.
    EXPECT_NEAR (offset.levels[0], 100.0f - 6.0206f, 1.0e-3f);
}

TEST (PeakMeterTest, APeakStaysForOneWindowInAnyBlockLength)
{
    // The block lengths run from single samples to one longer than the window, so the spike's
    // arrival and departure can fall anywhere inside a block.
    for (const size_t blockLength : { 1, 100, 1024, 3000 })
    {
        PeakMeter meter;
        std::vector<float> signal (6000, 0.01f);
        // A -1 spike over a 0.01 background: 0 dB while the spike is inside the window, and -40 dB
        // otherwise.
        signal[1000] = -1.0f;
        std::vector<float> levelAfter (signal.size());

        for (size_t pos = 0; pos < signal.size(); pos += blockLength)
        {
            const size_t count = std::min (blockLength, signal.size() - pos);
            meter.process (signal.data() + pos, count, 0);
            // Only the level after the last sample of each block is observable, so that is the
            // value recorded.
            levelAfter[pos + count - 1] = meter.levels[0];
        }

        for (size_t pos = 0; pos < signal.size(); pos += blockLength)
        {
            const size_t last = std::min (pos + blockLength, signal.size()) - 1;
            // The window ending at sample last still holds the spike while last - 1000 is less
            // than the window length.
            const bool peakInWindow = last >= 1000 && last < 1000 + PeakMeter::window;
            EXPECT_NEAR (levelAfter[last], peakInWindow ? 0.0f : -40.0f, 1.0e-3f) << blockLength << " at " << last;
        }
    }
}

TEST (PeakMeterTest, ResetKeepsTheLevelAndExtraChannelsAreIgnored)
{
    PeakMeter meter;
    std::vector<float> block (10, 1.0f);
    meter.process (block.data(), block.size(), 0);
    // Reset leaves the reported level as it was.
    meter.reset();
    EXPECT_FLOAT_EQ (meter.levels[0], 0.0f);
    // A channel index beyond the meter's channels is ignored and leaves channel 1 at the floor.
    meter.process (block.data(), block.size(), 2);    // ignored
    EXPECT_FLOAT_EQ (meter.levels[1], -120.0f);

    std::vector<float> withNaN { 0.5f, std::nanf (""), -0.25f };
    // The NaN is skipped, so the peak is 0.5, giving -6.02 dB.
    meter.process (withNaN.data(), withNaN.size(), 1);
    EXPECT_NEAR (meter.levels[1], -6.0206f, 1.0e-3f);
}

TEST (PeakMeterTest, ReportsThePeakOfTheLastWindowWhateverTheBlocks)
{
    std::vector<float> signal (20000);
    uint32_t seed = 3;
    for (size_t i = 0; i < signal.size(); ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        // Stretches of 3000 samples alternate between loud and quiet, longer than the window, so
        // the level must fall as loud samples leave it.
        const float envelope = (i / 3000) % 2 == 0 ? 1.0f : 0.01f;   // loud and quiet stretches
        // The top 24 bits scaled by 2^-24 give values in [0, 1); subtracting 0.5 centres them.
        signal[i] = envelope * ((float) (seed >> 8) / 16777216.0f - 0.5f);
    }

    PeakMeter meter;
    // The nine lengths cycle through sizes on both sides of the 1024-sample window.
    const size_t blocks[] = { 1, 7, 64, 100, 333, 1023, 1024, 1500, 5 };
    size_t pos = 0;
    for (size_t b = 0; pos < signal.size(); ++b)
    {
        const size_t n = std::min (blocks[b % 9], signal.size() - pos);
        meter.measure (signal.data() + pos, n, 0);
        pos += n;

        float peak = 0.0f;
        for (size_t i = pos > 1024 ? pos - 1024 : 0; i < pos; ++i)
            peak = std::max (peak, std::fabs (signal[i]));
        // The 0.000001 floor is -120 dB, matching the meter's silent level.
        ASSERT_FLOAT_EQ (meter.levels[0], 20.0f * std::log10 (std::max (peak, 0.000001f))) << pos;
    }
}

TEST (PeakMeterTest, FloorOffsetModeAndNaN)
{
    PeakMeter offset (true);
    const std::vector<float> silence (2048, 0.0f), full (10, 1.0f);
    offset.measure (silence.data(), silence.size(), 1);
    EXPECT_EQ (offset.levels[1], 0.0f);
    offset.measure (full.data(), full.size(), 1);
    EXPECT_NEAR (offset.levels[1], 100.0f, 1.0e-4f);
    offset.measure (silence.data(), 1023, 1);
    // The last full-scale sample is still the oldest of the 1024 in the window, and one more
    // silent sample pushes it out.
    EXPECT_NEAR (offset.levels[1], 100.0f, 1.0e-4f);       // still inside the window
    offset.measure (silence.data(), 1, 1);
    EXPECT_EQ (offset.levels[1], 0.0f);

    PeakMeter plain;
    const float nan[] = { std::numeric_limits<float>::quiet_NaN() };
    plain.measure (nan, 1, 0);
    EXPECT_EQ (plain.levels[0], -120.0f);
    // A window holding only NaN reads as silence. The maxLevel values checked here match the
    // highest level among the first count channels.
    EXPECT_EQ (plain.maxLevel (2), -120.0f);
}

TEST (PeakMeterTest, ClearForgetsTheHistoryButKeepsTheLevelsUntilTheNextBlock)
{
    PeakMeter meter;
    const std::vector<float> loud (10, 1.0f), quiet (4, 0.001f);
    meter.measure (loud.data(), loud.size(), 0);
    meter.measure (loud.data(), loud.size(), 1);
    // Clear empties the history but leaves the levels already reported.
    meter.clear();
    EXPECT_FLOAT_EQ (meter.maxLevel (2), 0.0f);

    meter.measure (quiet.data(), quiet.size(), 0);
    // With the loud history gone, the next block alone sets the level: 0.001 is -60 dB, while
    // channel 1, not measured yet, keeps 0 dB.
    EXPECT_NEAR (meter.levels[0], -60.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (meter.levels[1], 0.0f);
    EXPECT_NEAR (meter.maxLevel (1), -60.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (meter.maxLevel (2), 0.0f);
}

// The meter against a plain scan of the last 1024 magnitudes, over random block lengths (any, or
// multiples of 32; longer than the window too), noise at any level, silence (long stretches too),
// NaN, infinity and clear(), with blocks taken per channel, both channels at once, only the first, or as
// known silence.
TEST (PeakMeterTest, MatchesAPlainScanOfTheLastWindowOverRandomBlocks)
{
    // A fixed seed makes every failure repeatable.
    std::mt19937 random (1024);
    auto uniform = [&random] (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); };

    for (const bool offsetMode : { false, true })
    for (const bool segmentBlocks : { false, true })     // lengths that are multiples of 32 (as hosts use) or any
    {
        PeakMeter meter (offsetMode);
        std::vector<float> heard[PeakMeter::maxChannels];

        auto expectedLevel = [offsetMode] (const std::vector<float>& history)
        {
            // The reference skips NaN, as the meter does, and scans at most the last window of
            // everything heard on the channel.
            float peak = 0.0f;
            for (size_t i = history.size() > PeakMeter::window ? history.size() - PeakMeter::window : 0; i < history.size(); ++i)
                if (! std::isnan (history[i]))
                    peak = std::max (peak, std::fabs (history[i]));

            const float level = PeakMeter::toDecibels (peak);
            return std::make_pair (peak, offsetMode ? std::max (level + 100.0f, 0.0f) : level);
        };

        // The last block of a forced silence on each channel, so that silence can outlast the
        // window.
        int silentUntil[PeakMeter::maxChannels] = {};
        for (int b = 0; b < 2500; ++b)
        {
            if (uniform (0, 300) == 0)
            {
                meter.clear();
                for (auto& h : heard)
                    h.clear();
            }

            // The last entry is a random multiple of 32 up to 1280.
            const size_t segmentMultiples[] = { 32, 64, 128, 256, 512, 1024, 2048, 32 * (size_t) uniform (1, 40) };
            const auto n = segmentBlocks ? segmentMultiples[uniform (0, 7)] : (size_t) uniform (1, 1500);
            std::vector<float> blocks[PeakMeter::maxChannels];
            for (size_t c = 0; c < PeakMeter::maxChannels; ++c)
            {
                if (uniform (0, 40) == 0)
                    silentUntil[c] = b + uniform (2, 30);      // a long silence on one channel

                auto& block = blocks[c];
                block.assign (n, 0.0f);
                // Kind 5 adds an infinity in only about one block in eleven and otherwise leaves
                // the block silent.
                const int kind = b < silentUntil[c] ? 0 : uniform (0, 5);     // 0 silence, 1 quiet, 2 loud, 3 with NaN, 4 a lone spike, 5 infinity
                const float level = kind == 1 ? 0.001f : 1.0f;
                if (kind == 1 || kind == 2 || kind == 3)
                    for (auto& x : block)
                        x = level * std::uniform_real_distribution<float> (-1.0f, 1.0f) (random);
                if (kind == 3)
                    for (int k = uniform (1, 20); k > 0; --k)
                        block[(size_t) uniform (0, (int) n - 1)] = std::numeric_limits<float>::quiet_NaN();
                if (kind == 4)
                    block[(size_t) uniform (0, (int) n - 1)] = -(float) uniform (1, 100) * 0.01f;
                if (kind == 5 && uniform (0, 10) == 0)
                    block[(size_t) uniform (0, (int) n - 1)] = std::numeric_limits<float>::infinity();
            }

            const float* channels[] = { blocks[0].data(), blocks[1].data() };
            auto isSilence = [] (const std::vector<float>& block) { return std::all_of (block.begin(), block.end(), [] (float x) { return x == 0.0f; }); };
            // Clamping uniform(-3, 2) at zero makes both-channels-at-once the most common way,
            // four draws in six.
            int how = std::max (uniform (-3, 2), 0);     // 0 both at once, 1 each on its own, 2 only the first at once
            // Known silence is passed only when both blocks really are all zeros.
            if (isSilence (blocks[0]) && isSilence (blocks[1]) && uniform (0, 1) == 0)
                how = 3;                                  // as known silence
            if (how == 0)
                meter.measureChannels (channels, 2, n);
            else if (how == 3)
                meter.measureSilence (channels, 2, n);
            else if (how == 1)
                for (uint64_t c = 0; c < 2; ++c)
                    meter.measure (channels[c], n, c);
            else
                meter.measureChannels (channels, 1, n);

            // When only the first channel is measured, channel 1's history is not extended and its
            // level is not checked.
            const size_t measured = how == 2 ? 1 : 2;
            for (size_t c = 0; c < measured; ++c)
            {
                heard[c].insert (heard[c].end(), blocks[c].begin(), blocks[c].end());
                const auto [peak, level] = expectedLevel (heard[c]);
                // Exact equality: the meter must give the same float as converting the plain
                // scan's peak.
                ASSERT_EQ (meter.levels[c], level) << "block " << b << " channel " << c << " length " << n;
                // A window holding only zeros and NaN counts as silence, since its scanned peak is
                // zero.
                ASSERT_EQ (meter.holdsOnlySilence (c), peak == 0.0f) << "block " << b << " channel " << c;
            }
        }
    }
}

// Meters taken in as a group against the same meters taken in one at a time, over random blocks
// (mostly multiples of 32, some of any length), noise, long silences, NaN, blocks of known silence
// (which move the group's histories apart), clear(), and groups of another size, of one channel or
// of mixed modes.
TEST (PeakMeterTest, AGroupOfMetersMatchesTheMetersOneAtATime)
{
    std::mt19937 random (77);
    auto uniform = [&random] (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); };

    for (const bool mixedModes : { false, true })
    {
        constexpr size_t meterCount = 4;
        std::vector<std::unique_ptr<PeakMeter>> groupedMeters, singleMeters;
        for (size_t m = 0; m < meterCount; ++m)
        {
            // Mixed modes put meter 1 alone in offset mode, so a group holds meters of both kinds.
            const bool offsetMode = mixedModes && m == 1;
            groupedMeters.push_back (std::make_unique<PeakMeter> (offsetMode));
            singleMeters.push_back (std::make_unique<PeakMeter> (offsetMode));
        }
        auto grouped = [&groupedMeters] (size_t m) -> PeakMeter& { return *groupedMeters[m]; };
        auto single = [&singleMeters] (size_t m) -> PeakMeter& { return *singleMeters[m]; };

        int silentUntil[meterCount] = {};     // a long silence on a meter
        for (int b = 0; b < 3000; ++b)
        {
            // One block in ten has any length; the rest are multiples of 32, up to 1280.
            const size_t n = uniform (0, 9) == 0 ? (size_t) uniform (1, 1500) : 32 * (size_t) uniform (1, 40);
            std::vector<float> audio[meterCount][2];
            const float* channels[meterCount][2];
            for (size_t m = 0; m < meterCount; ++m)
            {
                if (uniform (0, 30) == 0)
                    silentUntil[m] = b + uniform (2, 20);

                for (size_t c = 0; c < 2; ++c)
                {
                    auto& block = audio[m][c];
                    block.assign (n, 0.0f);
                    // Kinds 0 and 1 both leave the block silent, so silence makes up two draws in
                    // five.
                    const int kind = b < silentUntil[m] ? 0 : uniform (0, 4);     // 0 and 1 silence, 2 quiet, 3 loud, 4 with NaN
                    if (kind >= 2)
                        for (auto& x : block)
                            x = (kind == 2 ? 0.001f : 1.0f) * std::uniform_real_distribution<float> (-1.0f, 1.0f) (random);
                    if (kind == 4)
                        block[(size_t) uniform (0, (int) n - 1)] = std::numeric_limits<float>::quiet_NaN();
                    channels[m][c] = block.data();
                }
            }

            // Clearing the same meter in both sets keeps the two comparable.
            if (uniform (0, 100) == 0)
            {
                const auto m = (size_t) uniform (0, (int) meterCount - 1);
                grouped (m).clear();
                single (m).clear();
            }

            // A block of known silence now and then, as an owner passes it on: only the meters
            // whose windows are not all silence yet take it in, so the group stands apart until its
            // silent histories join the others.
            const int how = uniform (0, 12);
            // Draws 1 and 2 use groups of 2 and 4 meters, draw 3 passes a single channel, and
            // otherwise the group is PeakMeter::groupSize. Meters outside the group take no audio
            // this block in either set.
            const size_t groupSize = how == 1 ? 2 : (how == 2 ? 4 : PeakMeter::groupSize);     // other sizes now and then
            const size_t numChannels = how == 3 ? 1 : 2;
            if (how == 0)
            {
                const std::vector<float> zeros (n, 0.0f);
                const float* silence[] = { zeros.data(), zeros.data() };
                for (size_t m = 0; m < groupSize; ++m)
                {
                    grouped (m).measureSilence (silence, 2, n);
                    single (m).measureSilence (silence, 2, n);
                }
            }
            else
            {
                PeakMeter* meters[meterCount];
                const float* const* groupChannels[meterCount];
                for (size_t m = 0; m < groupSize; ++m)
                {
                    meters[m] = &grouped (m);
                    groupChannels[m] = channels[m];
                    single (m).measureChannels (channels[m], numChannels, n);
                }
                // The group call takes parallel arrays of meter pointers and per-meter channel
                // arrays.
                PeakMeter::measureMeters (meters, groupChannels, groupSize, numChannels, n);
            }

            for (size_t m = 0; m < meterCount; ++m)
            {
                for (uint64_t c = 0; c < 2; ++c)
                {
                    // Every meter is compared, including those left out of this block, so a group
                    // call must not touch meters past its size.
                    ASSERT_EQ (grouped (m).levels[c], single (m).levels[c]) << "block " << b << " meter " << m << " channel " << c;
                    ASSERT_EQ (grouped (m).holdsOnlySilence (c), single (m).holdsOnlySilence (c)) << "block " << b << " meter " << m;
                }
            }
        }
    }
}
