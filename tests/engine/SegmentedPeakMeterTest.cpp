/*
 * Tests SegmentedPeakMeter, which fills levels[channel] on each measure call and exposes maxLevel.
 * The first test expects the level to be the decibel value of the loudest absolute sample among
 * the last 1024 samples measured, however the input is split into blocks. The second test expects
 * an offset mode (constructor argument true) in which silence reads 0 and full scale reads 100. It
 * also expects a NaN sample to read as the -120 dB floor.
 */
#include "SegmentedPeakMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

TEST (SegmentedPeakMeter, ReportsThePeakOfTheLastWindowWhateverTheBlocks)
{
    std::vector<float> signal (20000);
    uint32_t seed = 3;
    for (size_t i = 0; i < signal.size(); ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        // The envelope switches every 3000 samples, so the 1024-sample window sometimes spans a
        // loud and a quiet stretch and sometimes only one of them.
        const float envelope = (i / 3000) % 2 == 0 ? 1.0f : 0.01f;   // loud and quiet stretches
        // The top 24 bits of the seed divided by 2^24 lie in [0, 1), so after subtracting 0.5 the
        // noise stays within [-0.5, 0.5) before the envelope scales it.
        signal[i] = envelope * ((float) (seed >> 8) / 16777216.0f - 0.5f);
    }

    SegmentedPeakMeter meter;
    const size_t blocks[] = { 1, 7, 64, 100, 333, 1023, 1024, 1500, 5 };
    size_t pos = 0;
    for (size_t b = 0; pos < signal.size(); ++b)
    {
        const size_t n = std::min (blocks[b % 9], signal.size() - pos);
        meter.measure (signal.data() + pos, n, 0);
        pos += n;

        float peak = 0.0f;
        // This is the reference window of the last 1024 samples; at pos 1500 it covers samples 476
        // to 1499.
        for (size_t i = pos > 1024 ? pos - 1024 : 0; i < pos; ++i)
            peak = std::max (peak, std::fabs (signal[i]));
        // The 0.000001 floor maps to 20 * log10 = -120 dB, so a window of silence is expected to
        // read -120.
        ASSERT_FLOAT_EQ (meter.levels[0], 20.0f * std::log10 (std::max (peak, 0.000001f))) << pos;
    }
}

TEST (SegmentedPeakMeter, FloorOffsetModeAndNaN)
{
    SegmentedPeakMeter offset (true);
    const std::vector<float> silence (2048, 0.0f), full (10, 1.0f);
    offset.measure (silence.data(), silence.size(), 1);
    EXPECT_EQ (offset.levels[1], 0.0f);
    offset.measure (full.data(), full.size(), 1);
    EXPECT_NEAR (offset.levels[1], 100.0f, 1.0e-4f);
    // The window now holds the one remaining full-scale sample and 1023 silent ones; the next
    // silent sample pushes that last full one out.
    offset.measure (silence.data(), 1023, 1);
    EXPECT_NEAR (offset.levels[1], 100.0f, 1.0e-4f);       // still inside the window
    offset.measure (silence.data(), 1, 1);
    EXPECT_EQ (offset.levels[1], 0.0f);

    SegmentedPeakMeter plain;
    const float nan[] = { std::numeric_limits<float>::quiet_NaN() };
    plain.measure (nan, 1, 0);
    EXPECT_EQ (plain.levels[0], -120.0f);
    EXPECT_EQ (plain.maxLevel (2), -120.0f);
}
