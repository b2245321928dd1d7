/*
 * Tests DryWet, which blends dry and wet by a percentage. Clamping, the centre-full mode and its
 * power curve, output written over an input, and whether one amount for the block gives the same
 * bits as that amount per sample are all checked.
 */
#include "DryWet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    // dryGain and wetGain are the expected factors on each input for the given percent.
    struct MixCase { bool fullAtCentre; bool powerCurve; float percent; float dryGain; float wetGain; };
}

TEST (DryWetTest, GainsForTheMixAmount)
{
    // 30% in the centre-full mode gives a linear wet gain of 30 / 50 = 0.6, and the power curve
    // raises that to 0.6^1.5. At 70% the dry side gets the same value, mirrored.
    const float p15 = std::pow (0.6f, 1.5f);
    const MixCase cases[] = {
        { false, false,   0.0f, 1.0f, 0.0f },
        { false, false, 100.0f, 0.0f, 1.0f },
        { false, false,  25.0f, 0.75f, 0.25f },
        { false, false, -50.0f, 1.0f, 0.0f },      // clamped
        { false, false, 250.0f, 0.0f, 1.0f },      // clamped
        { true,  false,  50.0f, 1.0f, 1.0f },
        { true,  true,   50.0f, 1.0f, 1.0f },
        { true,  false,  30.0f, 1.0f, 0.6f },
        { true,  true,   30.0f, 1.0f, p15 },
        { true,  true,   70.0f, p15, 1.0f },
        { true,  true,    0.0f, 1.0f, 0.0f },
        { true,  true,  100.0f, 0.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        KalvorDSP::DryWet dryWet;
        dryWet.fullAtCentre = c.fullAtCentre;
        dryWet.powerCurve = c.powerCurve;

        // Dry 1 and wet 1000 let one output sample reveal both gains: out = dryGain + 1000 ×
        // wetGain.
        const std::vector<float> dry (8, 1.0f), wet (8, 1000.0f), mix (8, c.percent);
        std::vector<float> out (8);
        dryWet.mix (dry.data(), wet.data(), out.data(), out.size(), mix.data());

        EXPECT_NEAR (out[7], c.dryGain + 1000.0f * c.wetGain, 1.0e-3f) << c.percent << " " << c.fullAtCentre;
    }
}

TEST (DryWetTest, OutputMayBeOneOfTheInputs)
{
    KalvorDSP::DryWet dryWet;
    dryWet.fullAtCentre = false;
    std::vector<float> dry (5000, 1.0f), wet (5000, 3.0f);
    // The output overwrites the wet input. At 50% linear, each sample becomes 0.5 × 1 + 0.5 × 3 =
    // 2, first to last.
    dryWet.mix (dry.data(), wet.data(), wet.data(), wet.size(), 50.0f);
    EXPECT_FLOAT_EQ (wet.front(), 2.0f);
    EXPECT_FLOAT_EQ (wet.back(), 2.0f);
}

TEST (DryWetTest, OneAmountForTheBlockMatchesThePerSampleMixBitForBit)
{
    // The amounts change from call to call (a held amount must never go stale), including repeats.
    const float amounts[] = { 0.0f, 37.5f, 37.5f, 100.0f, -20.0f, 33.3f, 50.0f, 150.0f, 33.3f, 0.001f };

    for (const bool fullAtCentre : { false, true })
    {
        for (const bool powerCurve : { false, true })
        {
            KalvorDSP::DryWet held, perSample;
            held.fullAtCentre = perSample.fullAtCentre = fullAtCentre;
            held.powerCurve = perSample.powerCurve = powerCurve;

            // Lengths run from 1 sample to 4100.
            for (const size_t n : { 1, 5, 64, 4100 })
            {
                std::vector<float> dry (n), wet (n);
                for (size_t i = 0; i < n; ++i)
                {
                    dry[i] = std::sin (0.37f * (float) i) * 1.7f;
                    wet[i] = std::cos (0.11f * (float) i) * 0.3f - 0.01f;
                }

                for (const float amount : amounts)
                {
                    const std::vector<float> mix (n, amount);
                    std::vector<float> a (n), b (n);
                    // The float overload takes one amount for the block; the buffer overload takes
                    // one per sample.
                    held.mix (dry.data(), wet.data(), a.data(), n, amount);
                    perSample.mix (dry.data(), wet.data(), b.data(), n, mix.data());
                    ASSERT_EQ (0, std::memcmp (a.data(), b.data(), n * sizeof (float)))
                        << amount << " n " << n << " centre " << fullAtCentre << " power " << powerCurve;
                }
            }
        }
    }
}
