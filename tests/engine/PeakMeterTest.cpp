#include "PeakMeter.h"

#include <gtest/gtest.h>

#include <cmath>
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
