#include "BypassCrossfade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
/** Drives the crossfade with a dry input of all ones and a processed output of all zeros, so that
    what comes out is the dry signal's gain, sample by sample. */
class FadeProbe
{
public:
    explicit FadeProbe (double rate, int32_t latency = 0) : latencySamples (latency)
    {
        fade.prepare (2, rate, latency);
    }

    /** n samples, bypassed or not; the gains they came out with. */
    std::vector<float> run (bool bypassed, size_t n)
    {
        std::vector<float> left (n, 1.0f), right (n, 1.0f);
        const float* input[] { left.data(), right.data() };
        float* output[] { left.data(), right.data() };

        fade.setBypassed (bypassed);
        fade.keepDry (input, 2, 0, n);
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        fade.mix (output, 2, 0, n, latencySamples);

        EXPECT_EQ (left, right);
        return left;
    }

    BypassCrossfade fade;
    int32_t latencySamples;
};

float largestStep (const std::vector<float>& v, float before)
{
    float worst = 0.0f;

    for (const auto x : v)
    {
        worst = std::max (worst, std::abs (x - before));
        before = x;
    }

    return worst;
}
} // namespace

TEST (BypassCrossfade, TheFirstSwitchIsAtOnceAndEveryLaterOneARiseOfFadeSeconds)
{
    FadeProbe probe (48000.0);
    const auto fadeSamples = (size_t) probe.fade.getFadeSamples();
    EXPECT_EQ (fadeSamples, (size_t) std::lround (BypassCrossfade::fadeSeconds * 48000.0));

    // Bypassed from the first block after prepare: all dry at once.
    const auto first = probe.run (true, 64);
    EXPECT_TRUE (std::all_of (first.begin(), first.end(), [] (float g) { return g == 1.0f; }));

    // Back: down to exactly processed in fadeSamples samples, smoothly and without turning.
    const auto back = probe.run (false, fadeSamples + 32);
    EXPECT_TRUE (std::is_sorted (back.rbegin(), back.rend()));
    EXPECT_GT (back[fadeSamples - 2], 0.0f);
    EXPECT_EQ (back[fadeSamples - 1], 0.0f);
    EXPECT_LT (largestStep (back, 1.0f), 2.0f / (float) fadeSamples);
    EXPECT_FALSE (probe.fade.isFading());
}

TEST (BypassCrossfade, ASwitchBackWithinAFadeTurnsItRoundWhereItStands)
{
    FadeProbe probe (44100.0);
    probe.run (false, 16);
    const auto fadeSamples = (size_t) probe.fade.getFadeSamples();

    const auto up = probe.run (true, fadeSamples / 3);
    EXPECT_TRUE (probe.fade.isFading());
    const auto down = probe.run (false, fadeSamples);

    EXPECT_LT (largestStep (down, up.back()), 2.0f / (float) fadeSamples);
    EXPECT_EQ (down[fadeSamples / 3 - 1], 0.0f);
}

TEST (BypassCrossfade, TheDryLineRunsWhileProcessedAndMissingChannelsAreSilence)
{
    // A ramp through the main channels, processed in the first stretch and bypassed from the second
    // on: once the fade has ended it comes out late by the latency and no more, so the line kept
    // the stretch that was processed.
    constexpr int32_t latency = 100;
    BypassCrossfade fade;
    fade.prepare (2, 48000.0, latency);

    std::vector<float> left (256), right (256);
    float* channels[] { left.data(), right.data() };
    std::vector<float> played;

    for (int stretch = 0; stretch < 8; ++stretch)
    {
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = right[i] = (float) (stretch * 256 + (int) i + 1);

        fade.setBypassed (stretch > 0);
        fade.keepDry (channels, 1, 0, left.size());         // the input has one channel only
        fade.mix (channels, 2, 0, left.size(), latency);
        played.insert (played.end(), left.begin(), left.end());
    }

    for (auto i = (size_t) (256 + fade.getFadeSamples()); i < played.size(); ++i)
        ASSERT_EQ (played[i], (float) (i - latency + 1)) << i;

    EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float x) { return x == 0.0f; }));
}
