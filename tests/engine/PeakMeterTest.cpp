#include "PeakMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

TEST (PeakMeterTest, SilenceReportsTheFloorInBothModes)
{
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
    EXPECT_NEAR (offset.levels[0], 100.0f - 6.0206f, 1.0e-3f);
}

TEST (PeakMeterTest, APeakStaysForOneWindowInAnyBlockLength)
{
    for (const size_t blockLength : { 1, 100, 1024, 3000 })
    {
        PeakMeter meter;
        std::vector<float> signal (6000, 0.01f);
        signal[1000] = -1.0f;
        std::vector<float> levelAfter (signal.size());

        for (size_t pos = 0; pos < signal.size(); pos += blockLength)
        {
            const size_t count = std::min (blockLength, signal.size() - pos);
            meter.process (signal.data() + pos, count, 0);
            levelAfter[pos + count - 1] = meter.levels[0];
        }

        for (size_t pos = 0; pos < signal.size(); pos += blockLength)
        {
            const size_t last = std::min (pos + blockLength, signal.size()) - 1;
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
    meter.reset();
    EXPECT_FLOAT_EQ (meter.levels[0], 0.0f);
    meter.process (block.data(), block.size(), 2);    // ignored
    EXPECT_FLOAT_EQ (meter.levels[1], -120.0f);

    std::vector<float> withNaN { 0.5f, std::nanf (""), -0.25f };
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
        const float envelope = (i / 3000) % 2 == 0 ? 1.0f : 0.01f;   // loud and quiet stretches
        signal[i] = envelope * ((float) (seed >> 8) / 16777216.0f - 0.5f);
    }

    PeakMeter meter;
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
    EXPECT_NEAR (offset.levels[1], 100.0f, 1.0e-4f);       // still inside the window
    offset.measure (silence.data(), 1, 1);
    EXPECT_EQ (offset.levels[1], 0.0f);

    PeakMeter plain;
    const float nan[] = { std::numeric_limits<float>::quiet_NaN() };
    plain.measure (nan, 1, 0);
    EXPECT_EQ (plain.levels[0], -120.0f);
    EXPECT_EQ (plain.maxLevel (2), -120.0f);
}

TEST (PeakMeterTest, ClearForgetsTheHistoryButKeepsTheLevelsUntilTheNextBlock)
{
    PeakMeter meter;
    const std::vector<float> loud (10, 1.0f), quiet (4, 0.001f);
    meter.measure (loud.data(), loud.size(), 0);
    meter.measure (loud.data(), loud.size(), 1);
    meter.clear();
    EXPECT_FLOAT_EQ (meter.maxLevel (2), 0.0f);

    meter.measure (quiet.data(), quiet.size(), 0);
    EXPECT_NEAR (meter.levels[0], -60.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (meter.levels[1], 0.0f);
    EXPECT_NEAR (meter.maxLevel (1), -60.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (meter.maxLevel (2), 0.0f);
}
