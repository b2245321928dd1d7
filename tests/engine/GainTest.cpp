/*
 * Tests Gain on decibel values: 0 dB leaves samples bit-identical, and constant or per-sample
 * gains follow 10^(dB/20).
 */
#include "Gain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (GainTest, ConstantZeroDecibelsLeavesSamplesUnchanged)
{
    Gain gain;
    // Includes a tiny value and negative zero, which exact equality must also keep.
    std::vector<float> samples { 0.1f, -0.7f, 1.0e-30f, 3.0f, -0.0f };
    const auto original = samples;

    gain.process (samples.data(), (uint32_t) samples.size(), GainParameters::constant (0.0f));

    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ (samples[i], original[i]);
}

TEST (GainTest, ConstantAndPerSampleGainsFollowTheDecibelScale)
{
    Gain gain;
    std::vector<float> samples (5000, 0.5f);
    std::vector<float> gains (samples.size());
    // Gains ramp from -60 dB to -60 + 0.02 × 4999 ≈ +40 dB.
    for (size_t i = 0; i < gains.size(); ++i)
        gains[i] = -60.0f + 0.02f * (float) i;

    gain.process (samples.data(), (uint32_t) samples.size(), GainParameters::buffer (gains.data()));

    for (size_t i = 0; i < samples.size(); i += 97)
        EXPECT_NEAR (samples[i], 0.5 * std::pow (10.0, gains[i] / 20.0), 1.0e-5 * std::pow (10.0, gains[i] / 20.0)) << i;

    std::vector<float> constant (10, 1.0f);
    gain.process (constant.data(), 10, GainParameters::constant (-6.0f));
    // -6 dB is 10^(-0.3) ≈ 0.501187.
    EXPECT_NEAR (constant[9], 0.501187, 1.0e-6);
}
