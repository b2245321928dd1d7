#include "PeakMeter.h"

#include "FastMath.h"

#include <algorithm>
#include <cmath>

namespace
{
    /** The largest of n magnitudes (n a multiple of 8, values never NaN). */
    float peakOf (const float* values, uint64_t n) noexcept
    {
       #if KALVOR_FASTMATH_SSE2
        __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();
        for (uint64_t i = 0; i < n; i += 8)
        {
            a = _mm_max_ps (_mm_loadu_ps (values + i), a);
            b = _mm_max_ps (_mm_loadu_ps (values + i + 4), b);
        }
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, _mm_max_ps (a, b));
        return std::max (std::max (lanes[0], lanes[1]), std::max (lanes[2], lanes[3]));
       #else
        float peak = 0.0f;
        for (uint64_t i = 0; i < n; ++i)
            peak = values[i] > peak ? values[i] : peak;
        return peak;
       #endif
    }

    inline float decibelsOf (float linear) noexcept
    {
        // the comparison also maps NaN to the floor; the top clamp keeps infinity finite
        const float clipped = linear > 0.000001f ? std::min (linear, 3.40282347e38f) : 0.000001f;
        return FastMath::lnPositive (clipped) * FastMath::decibelsPerNeper;
    }
}

PeakMeter::PeakMeter (bool offset) noexcept
    : offsetMode (offset)
{
}

float PeakMeter::toDecibels (float linear) noexcept
{
    return decibelsOf (linear);
}

void PeakMeter::clear() noexcept
{
    for (auto& h : histories)
        h = History {};
}

void PeakMeter::process (float* samples, uint64_t n, uint64_t channel, ProcessBlockParameters)
{
    measure (samples, n, channel);
}

void PeakMeter::measure (const float* samples, uint64_t n, uint64_t channel) noexcept
{
    if (channel >= (uint64_t) maxChannels || n == 0 || samples == nullptr)
        return;

    auto& h = histories[(size_t) channel];

    // Only the last window of a long block matters.
    if (n > window)
    {
        samples += n - window;
        n = window;
    }

    const uint64_t firstSegment = h.writePosition / segmentLength;
    for (uint64_t done = 0; done < n;)
    {
        const uint64_t run = std::min (n - done, window - h.writePosition);
        float* const out = h.magnitudes.data() + h.writePosition;
        for (uint64_t i = 0; i < run; ++i)
        {
            const float magnitude = std::fabs (samples[done + i]);
            out[i] = magnitude == magnitude ? magnitude : 0.0f;     // NaN counts as silence
        }
        h.writePosition = (h.writePosition + run) % window;
        done += run;
    }

    // Refresh the maxima of the segments this block wrote into.
    const uint64_t lastSegment = ((h.writePosition + window - 1) % window) / segmentLength;
    const uint64_t count = n + segmentLength > window ? segmentCount
                                                      : (lastSegment + segmentCount - firstSegment) % segmentCount + 1;

    for (uint64_t s = 0, segment = firstSegment; s < count; ++s, segment = (segment + 1) % segmentCount)
        h.segmentPeaks[segment] = peakOf (h.magnitudes.data() + segment * segmentLength, segmentLength);

    const float peak = peakOf (h.segmentPeaks.data(), segmentCount);
    if (peak == h.lastPeak)
        return;     // the level is unchanged

    h.lastPeak = peak;
    const float level = decibelsOf (peak);
    levels[channel] = offsetMode ? std::max (level + 100.0f, 0.0f) : level;
}

float PeakMeter::maxLevel (int numChannels) const noexcept
{
    const int count = std::clamp (numChannels, 1, maxChannels);
    float level = levels[0];
    for (int c = 1; c < count; ++c)
        level = std::max (level, levels[c]);
    return level;
}
