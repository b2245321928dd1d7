#include "PeakMeter.h"

#include "VectorOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

PeakMeter::PeakMeter (bool offset)
    : offsetMode (offset)
{
    blockSize = 64;
}

float PeakMeter::toDecibels (float linear) noexcept
{
    // also maps NaN to the floor
    const float clipped = linear > 0.000001f ? linear : 0.000001f;
    return (float) (20.0 * std::log10 ((double) clipped));
}

void PeakMeter::process (float* samples, uint64_t n, uint64_t channel, ProcessBlockParameters)
{
    measure (samples, n, channel);
}

void PeakMeter::measure (const float* samples, uint64_t n, uint64_t channel) noexcept
{
    if (channel >= (uint64_t) maxChannels || n == 0)
        return;

    float* const h = history[channel];

    // Only the last window of samples decides the level the block leaves behind.
    if (n >= window)
    {
        const float* newest = samples + n - window;
        for (uint64_t i = 0; i < window; ++i)
            h[i] = newest[window - 1 - i];
    }
    else
    {
        std::memmove (h + n, h, (size_t) (window - n) * sizeof (float));
        for (uint64_t i = 0; i < n; ++i)
            h[i] = samples[n - 1 - i];
    }

    const float level = toDecibels (VectorOps::maxAbs (h, window));
    levels[channel] = offsetMode ? (float) std::max ((double) level + 100.0, 0.0) : level;
}
