#include "PeakMeter.h"

#include "FastMath.h"
#include "VectorLanes.h"

#include <algorithm>
#include <cmath>

#if defined (__GNUC__) && ! defined (__clang__)
 #pragma GCC diagnostic ignored "-Wpsabi"     // eight-lane vectors only live inside the AVX2 builds below
#endif

namespace
{
    /** The largest of n magnitudes (n a multiple of 8, values never NaN, so the order of the
        comparisons does not matter). */
    template <int N>
    KALVOR_ALWAYS_INLINE float peakBody (const float* values, uint64_t n) noexcept
    {
        using L = VectorLanes<N>;
        auto a = L::splat (0.0f);
        for (uint64_t i = 0; i < n; i += N)
            a = L::max (L::load (values + i), a);

        return L::maxOfLanes (a);
    }

    /** out[i] = |samples[i]|, NaN counting as silence (0). */
    template <int N>
    KALVOR_ALWAYS_INLINE void magnitudesBody (const float* samples, float* out, uint64_t n) noexcept
    {
        using L = VectorLanes<N>;
        uint64_t i = 0;
        for (; i + N <= n; i += N)
        {
            const auto magnitude = L::abs (L::load (samples + i));
            L::store (out + i, L::select (magnitude == magnitude, magnitude, L::splat (0.0f)));
        }
        for (; i < n; ++i)
        {
            const float magnitude = std::fabs (samples[i]);
            out[i] = magnitude == magnitude ? magnitude : 0.0f;
        }
    }

    /** Takes n magnitudes (n <= window) into a ring, refreshes the maxima of the segments written
        into and returns the largest magnitude of the whole ring. One body per lane width, so a
        block makes a single dispatch. */
    template <int N>
    KALVOR_ALWAYS_INLINE float takeInBody (const float* samples, uint64_t n, float* magnitudes, float* segmentPeaks,
                                           uint64_t& writePosition) noexcept
    {
        constexpr uint64_t window = PeakMeter::window, segmentLength = PeakMeter::segmentLength,
                           segmentCount = PeakMeter::segmentCount;

        const uint64_t firstSegment = writePosition / segmentLength;
        for (uint64_t done = 0; done < n;)
        {
            const uint64_t run = std::min (n - done, window - writePosition);
            magnitudesBody<N> (samples + done, magnitudes + writePosition, run);     // NaN counts as silence
            writePosition = (writePosition + run) % window;
            done += run;
        }

        const uint64_t lastSegment = ((writePosition + window - 1) % window) / segmentLength;
        const uint64_t count = n + segmentLength > window ? segmentCount
                                                          : (lastSegment + segmentCount - firstSegment) % segmentCount + 1;

        for (uint64_t s = 0, segment = firstSegment; s < count; ++s, segment = (segment + 1) % segmentCount)
            segmentPeaks[segment] = peakBody<N> (magnitudes + segment * segmentLength, segmentLength);

        return peakBody<N> (segmentPeaks, segmentCount);
    }

    float takeInFour (const float* samples, uint64_t n, float* magnitudes, float* segmentPeaks, uint64_t& writePosition) noexcept
    {
        return takeInBody<4> (samples, n, magnitudes, segmentPeaks, writePosition);
    }

    KALVOR_EIGHT_LANE_BUILD float takeInEight (const float* samples, uint64_t n, float* magnitudes, float* segmentPeaks,
                                               uint64_t& writePosition) noexcept
    {
        return takeInBody<widestLanes> (samples, n, magnitudes, segmentPeaks, writePosition);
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
    eightLanesAvailable();      // the processor check runs here, not on the audio thread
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

    // Only the segments this block wrote into are scanned again.
    const float peak = eightLanesAvailable()
                         ? takeInEight (samples, n, h.magnitudes.data(), h.segmentPeaks.data(), h.writePosition)
                         : takeInFour (samples, n, h.magnitudes.data(), h.segmentPeaks.data(), h.writePosition);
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
