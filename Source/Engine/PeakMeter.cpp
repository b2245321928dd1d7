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
    constexpr uint64_t window = PeakMeter::window, segmentLength = PeakMeter::segmentLength,
                       segmentCount = PeakMeter::segmentCount, peakLanes = PeakMeter::peakLanes;

    /*  How a channel's history finds the peak of its window
        ----------------------------------------------------
        The ring of magnitudes is written in laps. At any time the window is the part of the
        current lap written so far plus the rest of the previous lap, so its peak is the largest of

          - lapPeak: the segments completed in this lap,
          - writtenPeak: what the segment in progress has taken in so far,
          - that segment's older part, from writePosition to its end (still in the ring; a scan of
            less than one segment, needed only when a block does not end on a segment boundary),
          - the previous lap's segments after it.

        For the last one, segmentPeaks holds suffix maxima: as a lap begins, entry s becomes the
        peak of segments s .. 31 of the lap just finished. When segment s is completed again its
        entry is no longer needed as a suffix and takes that segment's own peak instead, ready for
        the suffix maxima at the start of the next lap. Entry 32 stays 0.

        The peaks are kept as vectors of partial peaks (one per lane) and only reduced to a single
        number once per block. A NaN sample counts as silence: its magnitude stays NaN in the ring,
        and every maximum is taken as max (magnitude, peak), which leaves the peak as it is for a
        NaN. The peaks themselves are never NaN. */

    /** a when it is larger, else b: so a NaN in a leaves b (the SSE maximum's rule). */
    inline float largerOf (float a, float b) noexcept    { return a > b ? a : b; }

    /** Stores |samples[i]| into out[i] and returns them folded into peak (a NaN magnitude leaves
        the peak as it is). */
    template <int N>
    KALVOR_ALWAYS_INLINE typename VectorLanes<N>::Floats magnitudesBody (const float* samples, float* out, uint64_t n,
                                                                         typename VectorLanes<N>::Floats peak) noexcept
    {
        using L = VectorLanes<N>;

        uint64_t i = 0;
        for (; i + N <= n; i += N)
        {
            const auto magnitude = L::abs (L::load (samples + i));
            L::store (out + i, magnitude);
            peak = L::max (magnitude, peak);
        }

        if (i == n)
            return peak;

        float rest = 0.0f;
        for (; i < n; ++i)
        {
            out[i] = std::fabs (samples[i]);
            rest = largerOf (out[i], rest);
        }
        return L::max (L::splat (rest), peak);
    }

    /** The partial peaks of a segment's magnitudes from position `from` on. */
    template <int N>
    KALVOR_ALWAYS_INLINE typename VectorLanes<N>::Floats olderPartBody (const float* segment, uint64_t from) noexcept
    {
        using L = VectorLanes<N>;
        typename L::Ints lane;
        for (int l = 0; l < N; ++l)
            lane[l] = l;

        const auto first = (int32_t) from;
        const auto zero = L::splat (0.0f);
        auto a = zero;
        for (uint64_t i = from - from % N; i < segmentLength; i += N)
            a = L::max (L::select (lane + (int32_t) i >= first, L::load (segment + i), zero), a);

        return a;
    }

    /** Turns the segment peaks of the lap just finished into their suffix maxima. */
    template <int N>
    KALVOR_ALWAYS_INLINE void beginLap (float* segmentPeaks) noexcept
    {
        using L = VectorLanes<N>;
        auto suffix = L::splat (0.0f);
        for (uint64_t s = segmentCount; s-- > 0;)
        {
            suffix = L::max (L::load (segmentPeaks + s * peakLanes), suffix);
            L::store (segmentPeaks + s * peakLanes, suffix);
        }
    }

    /** Takes n samples of K channels into their histories and stores the peaks of their windows.
        The channels share the walk through the segments, so they must stand at the same write
        position (as they do when they are always measured together). onSegmentBoundaries: the
        block starts and ends on segment boundaries and is no longer than the window (as any
        power-of-two block of 32 samples or more does), so the partial-segment work is left out. */
    template <int N, int K, bool onSegmentBoundaries>
    KALVOR_ALWAYS_INLINE void takeInBody (const float* const* channels, uint64_t n, PeakMeter::History* histories,
                                          float* peaks) noexcept
    {
        // Only the last window of a long block matters.
        const uint64_t skipped = n > window ? n - window : 0;
        n -= skipped;

        using L = VectorLanes<N>;
        using Floats = typename L::Floats;
        const auto zero = L::splat (0.0f);

        const float* samples[K];
        Floats writtenPeak[K], lapPeak[K];
        for (int k = 0; k < K; ++k)
        {
            samples[k] = channels[k] + skipped;
            writtenPeak[k] = onSegmentBoundaries ? zero : L::load (histories[k].writtenPeak.data());   // nothing written yet
            lapPeak[k] = L::load (histories[k].lapPeak.data());
        }

        uint64_t position = histories[0].writePosition;

        // Takes count samples of each channel in at position, into the segment in progress.
        auto take = [&] (uint64_t count)
        {
            for (int k = 0; k < K; ++k)
            {
                writtenPeak[k] = magnitudesBody<N> (samples[k], histories[k].magnitudes.data() + position, count, writtenPeak[k]);
                samples[k] += count;
            }
            position += count;
        };

        // Completes the segment that ends at position.
        auto complete = [&]
        {
            for (int k = 0; k < K; ++k)
            {
                L::store (histories[k].segmentPeaks.data() + (position / segmentLength - 1) * peakLanes, writtenPeak[k]);
                lapPeak[k] = L::max (writtenPeak[k], lapPeak[k]);
                writtenPeak[k] = zero;
            }

            if (position == window)
            {
                position = 0;
                for (int k = 0; k < K; ++k)
                {
                    lapPeak[k] = zero;
                    beginLap<N> (histories[k].segmentPeaks.data());
                }
            }
        };

        // The rest of a segment a previous block began.
        if (const uint64_t filled = position % segmentLength; ! onSegmentBoundaries && filled != 0)
        {
            const uint64_t run = std::min (n, segmentLength - filled);
            take (run);
            n -= run;

            if (filled + run == segmentLength)
                complete();
        }

        // Whole segments (the constant length lets the compiler unroll them).
        for (; n >= segmentLength; n -= segmentLength)
        {
            take (segmentLength);
            complete();
        }

        // The start of the next one.
        if (! onSegmentBoundaries && n > 0)
            take (n);

        const uint64_t segment = position / segmentLength, filled = position % segmentLength;
        for (int k = 0; k < K; ++k)
        {
            auto& h = histories[k];
            h.writePosition = position;
            L::store (h.lapPeak.data(), lapPeak[k]);
            if (! onSegmentBoundaries)
                L::store (h.writtenPeak.data(), writtenPeak[k]);    // else it stays 0

            auto peak = onSegmentBoundaries ? lapPeak[k] : L::max (writtenPeak[k], lapPeak[k]);
            if (onSegmentBoundaries || filled == 0)
                peak = L::max (L::load (h.segmentPeaks.data() + segment * peakLanes), peak);
            else
                peak = L::max (L::max (L::load (h.segmentPeaks.data() + (segment + 1) * peakLanes),
                                       olderPartBody<N> (h.magnitudes.data() + position - filled, filled)),
                               peak);

            peaks[k] = L::maxOfLanes (peak);
        }
    }

    /** Moves the history of a channel whose window holds only silence to another write position.
        Its magnitudes are all silence (0 or NaN) wherever the window starts; only the peaks kept
        for the old position (the older part of its segment in progress may have been loud) have
        to be cleared. */
    inline void restSilentAt (PeakMeter::History& h, uint64_t position) noexcept
    {
        h.segmentPeaks.fill (0.0f);
        h.writtenPeak.fill (0.0f);
        h.lapPeak.fill (0.0f);
        h.writePosition = position;
    }

    /** Takes a block of each channel in (a channel without samples gets the peak -1). */
    template <int N>
    KALVOR_ALWAYS_INLINE void takeInChannelsBody (const float* const* channels, uint64_t numChannels, uint64_t n,
                                                  PeakMeter::History* histories, float* peaks) noexcept
    {
        if (numChannels == 2 && channels[0] != nullptr && channels[1] != nullptr)
        {
            // Channels measured on their own (silence is skipped) may stand at different positions:
            // one whose window holds only silence can join the other where it stands.
            auto& first = histories[0];
            auto& second = histories[1];
            if (first.writePosition != second.writePosition)
            {
                if (second.lastPeak == 0.0f)
                    restSilentAt (second, first.writePosition);
                else if (first.lastPeak == 0.0f)
                    restSilentAt (first, second.writePosition);
            }

            if (first.writePosition == second.writePosition)
            {
                if (((first.writePosition | n) % segmentLength) == 0 && n <= window)
                    takeInBody<N, 2, true> (channels, n, histories, peaks);
                else
                    takeInBody<N, 2, false> (channels, n, histories, peaks);
                return;
            }
        }

        for (uint64_t c = 0; c < numChannels; ++c)
        {
            if (channels[c] != nullptr)
                takeInBody<N, 1, false> (channels + c, n, histories + c, peaks + c);
            else
                peaks[c] = -1.0f;
        }
    }

    void takeInFour (const float* const* channels, uint64_t numChannels, uint64_t n,
                     PeakMeter::History* histories, float* peaks) noexcept
    {
        takeInChannelsBody<4> (channels, numChannels, n, histories, peaks);
    }

    KALVOR_EIGHT_LANE_BUILD void takeInEight (const float* const* channels, uint64_t numChannels, uint64_t n,
                                              PeakMeter::History* histories, float* peaks) noexcept
    {
        takeInChannelsBody<widestLanes> (channels, numChannels, n, histories, peaks);
    }

    inline float decibelsOf (float linear) noexcept
    {
        // the comparison also maps NaN to the floor; the top clamp keeps infinity finite
        const float clipped = linear > 0.000001f ? std::min (linear, 3.40282347e38f) : 0.000001f;
        return FastMath::lnPositive (clipped) * FastMath::decibelsPerNeper;
    }
}

PeakMeter::PeakMeter (bool offset) noexcept
    : offsetMode (offset),
      takeIn (eightLanesAvailable() ? takeInEight : takeInFour)     // the processor check runs here, not on the audio thread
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

    float peak;
    takeIn (&samples, 1, n, &histories[(size_t) channel], &peak);
    if (peak != histories[(size_t) channel].lastPeak)
        setLevel (channel, peak);
}

void PeakMeter::measureChannels (const float* const* channels, uint64_t numChannels, uint64_t n) noexcept
{
    numChannels = std::min (numChannels, (uint64_t) maxChannels);
    if (numChannels == 0 || n == 0 || channels == nullptr)
        return;

    float peaks[maxChannels];
    takeIn (channels, numChannels, n, histories.data(), peaks);

    for (uint64_t c = 0; c < numChannels; ++c)
        if (peaks[c] >= 0.0f && peaks[c] != histories[c].lastPeak)
            setLevel (c, peaks[c]);
}

void PeakMeter::setLevel (uint64_t channel, float peak) noexcept
{
    histories[(size_t) channel].lastPeak = peak;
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
