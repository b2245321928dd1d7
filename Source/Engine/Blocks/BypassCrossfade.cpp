#include "BypassCrossfade.h"

#include "VectorOps.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double pi = 3.141592653589793;
}

BypassCrossfade::BypassCrossfade()
{
    prepare (2, 44100.0, 0);
}

BypassCrossfade::~BypassCrossfade() = default;

void BypassCrossfade::prepare (int32_t newNumChannels, double sampleRate, int32_t maxLatencySamples)
{
    const auto rate = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 44100.0;
    numChannels = std::max<int32_t> (newNumChannels, 0);

    // Half a sample more than the longest latency, so that rounding the time back to samples
    // never comes out one short.
    line = std::make_unique<SimpleDelay> (((double) std::max<int32_t> (maxLatencySamples, 0) + 0.5) / rate);
    line->prepare (numChannels, rate);

    dryStorage.assign ((size_t) numChannels * maxBlockSize, 0.0f);
    dryChannels.resize ((size_t) numChannels);

    for (size_t c = 0; c < dryChannels.size(); ++c)
        dryChannels[c] = dryStorage.data() + c * maxBlockSize;

    fadeLength = std::max<int32_t> (1, (int32_t) std::lround (fadeSeconds * rate));
    dryGain.resize ((size_t) fadeLength + 1);

    for (int32_t step = 0; step <= fadeLength; ++step)
        dryGain[(size_t) step] = (float) (0.5 - 0.5 * std::cos (pi * (double) step / (double) fadeLength));

    // The ends are exact, so that a finished fade passes either signal through untouched.
    dryGain.front() = 0.0f;
    dryGain.back() = 1.0f;

    reset();
}

void BypassCrossfade::reset() noexcept
{
    line->reset();
    position = bypassed ? fadeLength : 0;
    switchAtOnce = true;
    keptSamples = 0;
}

void BypassCrossfade::keepDry (const float* const* input, int32_t numInputChannels, uint64_t offset, uint64_t n) noexcept
{
    keptSamples = std::min (n, maxBlockSize);

    for (int32_t c = 0; c < numChannels; ++c)
    {
        if (c < numInputChannels && input != nullptr && input[c] != nullptr)
            VectorOps::copy (input[c] + offset, dryChannels[(size_t) c], (size_t) keptSamples);
        else
            VectorOps::zero (dryChannels[(size_t) c], (size_t) keptSamples);
    }
}

void BypassCrossfade::mix (float* const* output, int32_t numOutputChannels, uint64_t offset, uint64_t n,
                           int32_t latencySamples) noexcept
{
    n = std::min (n, keptSamples);
    keptSamples = 0;

    if (n == 0 || numChannels == 0)
        return;

    // The line advances in every stretch, so that it always holds the latest input.
    line->processChannels (dryChannels.data(), (uint64_t) numChannels, n, SimpleDelayParameters (latencySamples));

    const auto destination = bypassed ? fadeLength : 0;

    if (switchAtOnce)
    {
        position = destination;
        switchAtOnce = false;
    }

    const auto channels = std::min (numChannels, output != nullptr ? numOutputChannels : 0);

    if (position == destination)
    {
        if (bypassed)
            for (int32_t c = 0; c < channels; ++c)
                if (output[c] != nullptr)
                    VectorOps::copy (dryChannels[(size_t) c], output[c] + offset, (size_t) n);

        return;
    }

    for (int32_t c = 0; c < channels; ++c)
        if (output[c] != nullptr)
            fadeChannel (output[c] + offset, dryChannels[(size_t) c], n);

    // One step a sample towards where the fade heads, for every channel alike.
    const auto steps = (int32_t) std::min<uint64_t> (n, (uint64_t) fadeLength);
    position = std::clamp (bypassed ? position + steps : position - steps, 0, fadeLength);
}

void BypassCrossfade::fadeChannel (float* out, const float* dry, uint64_t n) const noexcept
{
    const auto direction = bypassed ? 1 : -1;
    auto step = position;

    for (uint64_t i = 0; i < n; ++i)
    {
        // out x (1 - g) + dry x g gives either signal exactly at the fade's ends.
        step = std::clamp (step + direction, 0, fadeLength);
        const auto gain = dryGain[(size_t) step];
        out[i] = out[i] * (1.0f - gain) + dry[i] * gain;
    }
}
