#include "PeakMeter.h"

#include "FastMath.h"
#include "VectorLanes.h"

#include <algorithm>
#include <cmath>

#if defined (__GNUC__)     // GCC and clang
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

    /** The largest lane of a and of b (lanes that are never NaN), reduced side by side: half the
        shuffles of two separate reductions. */
    template <int N>
    KALVOR_ALWAYS_INLINE void maxOfLanesOfPair (typename VectorLanes<N>::Floats a, typename VectorLanes<N>::Floats b,
                                                float& peakA, float& peakB) noexcept
    {
        using L = VectorLanes<N>;
        auto x = L::maxOfHalves (a, b);
        if constexpr (N == 8)
            x = L::max (x, L::swapPairs (x));
        x = L::max (x, L::swapNeighbours (x));
        peakA = x[0];
        peakB = x[N / 2];
    }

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
        float* entry = segmentPeaks + segmentCount * peakLanes;
        #pragma GCC unroll 4     // four entries a pass: a quarter of the loop's own bookkeeping
        for (uint64_t s = 0; s < segmentCount; ++s)
        {
            entry -= peakLanes;
            suffix = L::max (L::load (entry), suffix);
            L::store (entry, suffix);
        }
    }

    /** Takes n samples of K channels into their histories and stores the peaks of their windows.
        The channels share the walk through the segments, so they must stand at the same write
        position (as they do when they are always measured together). */
    template <int N, int K>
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
            writtenPeak[k] = L::load (histories[k].writtenPeak.data());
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
        if (const uint64_t filled = position % segmentLength; filled != 0)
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
        if (n > 0)
            take (n);

        const uint64_t segment = position / segmentLength, filled = position % segmentLength;
        Floats peak[K];
        for (int k = 0; k < K; ++k)
        {
            auto& h = histories[k];
            h.writePosition = position;
            L::store (h.lapPeak.data(), lapPeak[k]);
            L::store (h.writtenPeak.data(), writtenPeak[k]);

            peak[k] = L::max (writtenPeak[k], lapPeak[k]);
            if (filled == 0)
                peak[k] = L::max (L::load (h.segmentPeaks.data() + segment * peakLanes), peak[k]);
            else
                peak[k] = L::max (L::max (L::load (h.segmentPeaks.data() + (segment + 1) * peakLanes),
                                          olderPartBody<N> (h.magnitudes.data() + position - filled, filled)),
                                  peak[k]);
        }

        if constexpr (K == 2)
            maxOfLanesOfPair<N> (peak[0], peak[1], peaks[0], peaks[1]);
        else
            peaks[0] = L::maxOfLanes (peak[0]);
    }

    /** Takes n samples (whole segments, no more than a window) of K channels in from their
        histories' shared segment boundary `start`: the walk above without the partial-segment
        work (writtenPeak stays 0 on a boundary). peaks gets the partial peaks of their windows
        (this lap's segments and the previous lap's after them), one lane vector a channel. */
    template <int N, int K>
    KALVOR_ALWAYS_INLINE void takeWholeSegments (const float* const* channels, PeakMeter::History* histories,
                                                 uint64_t start, uint64_t n, typename VectorLanes<N>::Floats* peaks) noexcept
    {
        using L = VectorLanes<N>;
        using Floats = typename L::Floats;
        const auto zero = L::splat (0.0f);

        const float* samples[K];     // held here: the stores below may write anywhere as far as the compiler knows
        Floats lapPeak[K];
        for (int k = 0; k < K; ++k)
        {
            samples[k] = channels[k];
            lapPeak[k] = L::load (histories[k].lapPeak.data());
        }

        // Takes count samples (whole segments) of each channel, from sample `from` on, in at
        // position, without passing the ring's end.
        auto take = [&] (uint64_t from, uint64_t position, uint64_t count)
        {
            for (uint64_t i = 0; i < count; i += segmentLength)
            {
                Floats peak[K];
                for (int k = 0; k < K; ++k)
                    peak[k] = magnitudesBody<N> (samples[k] + from + i, histories[k].magnitudes.data() + position + i, segmentLength, zero);

                const uint64_t slot = (position + i) / segmentLength * peakLanes;
                for (int k = 0; k < K; ++k)
                {
                    L::store (histories[k].segmentPeaks.data() + slot, peak[k]);
                    lapPeak[k] = L::max (peak[k], lapPeak[k]);
                }
            }
        };

        // No more than a window, so the ring's end (where a new lap begins) is passed at most once.
        const uint64_t run = std::min (n, window - start);
        take (0, start, run);

        uint64_t position = start + run;
        if (position == window)
        {
            for (int k = 0; k < K; ++k)
            {
                lapPeak[k] = zero;
                beginLap<N> (histories[k].segmentPeaks.data());
            }

            position = n - run;
            take (run, 0, position);
        }

        const uint64_t slot = position / segmentLength * peakLanes;
        for (int k = 0; k < K; ++k)
        {
            histories[k].writePosition = position;
            L::store (histories[k].lapPeak.data(), lapPeak[k]);
            peaks[k] = L::max (L::load (histories[k].segmentPeaks.data() + slot), lapPeak[k]);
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

    /** A channel's level from its window peak: dB with a floor of -120 dB (NaN maps to the floor, the
        top clamp keeps infinity finite); in offset mode dB + 100, floored at 0. */
    inline float levelOf (float peak, bool offsetMode) noexcept
    {
        const float clipped = peak > 0.000001f ? std::min (peak, 3.40282347e38f) : 0.000001f;
        const float level = FastMath::lnPositive (clipped) * FastMath::decibelsPerNeper;
        return offsetMode ? std::max (level + 100.0f, 0.0f) : level;
    }


    /** levelOf lane by lane, for window peaks (never NaN, so the clamps are plain minima and
        maxima): the same arithmetic in the same order. */
    template <int N>
    KALVOR_ALWAYS_INLINE typename VectorLanes<N>::Floats levelsOf (typename VectorLanes<N>::Floats peak, bool offsetMode) noexcept
    {
        using L = VectorLanes<N>;

        // peak > bottom ? min (peak, top) : bottom, for a peak that is not NaN
        const auto clipped = L::max (L::splat (0.000001f), L::min (L::splat (3.40282347e38f), peak));
        auto level = L::lnPositive (clipped) * L::splat (FastMath::decibelsPerNeper);

        if (offsetMode)
        {
            level += L::splat (100.0f);
            level = level < L::splat (0.0f) ? L::splat (0.0f) : level;
        }
        return level;
    }

    /** Makes a channel's level again when its window peak changed. */
    KALVOR_ALWAYS_INLINE void updateLevel (PeakMeter::History& h, float peak, float& level, bool offsetMode) noexcept
    {
        if (peak != h.lastPeak)
        {
            h.lastPeak = peak;
            level = levelOf (peak, offsetMode);
        }
    }

    /** The same for two channels, converted side by side when either changed (the same arithmetic
        lane by lane, so the same levels as one at a time). */
    KALVOR_ALWAYS_INLINE void updateLevels (PeakMeter::History* h, const float* peaks, float* levels, bool offsetMode) noexcept
    {
        if (peaks[0] == h[0].lastPeak && peaks[1] == h[1].lastPeak)
            return;

        h[0].lastPeak = peaks[0];
        h[1].lastPeak = peaks[1];

        const auto level = levelsOf<4> (VectorLanes<4>::Floats { peaks[0], peaks[1], peaks[0], peaks[1] }, offsetMode);
        levels[0] = level[0];
        levels[1] = level[1];
    }

    /** Two channels standing at the same segment boundary, taking in whole segments (no more than
        a window): the usual case. */
    template <int N>
    KALVOR_ALWAYS_INLINE void measurePairBody (const float* first, const float* second, uint64_t n,
                                               PeakMeter::History* histories, float* levels, bool offsetMode) noexcept
    {
        const float* const channels[] = { first, second };
        typename VectorLanes<N>::Floats partial[2];
        takeWholeSegments<N, 2> (channels, histories, histories[0].writePosition, n, partial);

        float peaks[2];
        maxOfLanesOfPair<N> (partial[0], partial[1], peaks[0], peaks[1]);
        updateLevels (histories, peaks, levels, offsetMode);
    }

    /** Takes a block of each channel in and updates the levels of those whose window peak changed
        (a channel without samples is left alone). */
    template <int N>
    KALVOR_ALWAYS_INLINE void measureBody (const float* const* channels, uint64_t numChannels, uint64_t n,
                                           PeakMeter::History* histories, float* levels, bool offsetMode) noexcept
    {
        if (n == 0 || channels == nullptr)
            return;

        if (numChannels >= 2 && channels[0] != nullptr && channels[1] != nullptr)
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
                    return measurePairBody<N> (channels[0], channels[1], n, histories, levels, offsetMode);

                float peaks[2];
                takeInBody<N, 2> (channels, n, histories, peaks);
                updateLevels (histories, peaks, levels, offsetMode);
                return;
            }
        }

        for (uint64_t c = 0; c < numChannels && c < (uint64_t) PeakMeter::maxChannels; ++c)
        {
            if (channels[c] != nullptr)
            {
                float peak;
                takeInBody<N, 1> (channels + c, n, histories + c, &peak);
                updateLevel (histories[c], peak, levels[c], offsetMode);
            }
        }
    }


    struct MeasureBlock
    {
        template <int N>
        static KALVOR_ALWAYS_INLINE void run (const float* const* channels, uint64_t numChannels, uint64_t n,
                                              PeakMeter::History* histories, float* levels, bool offsetMode) noexcept
        {
            measureBody<N> (channels, numChannels, n, histories, levels, offsetMode);
        }
    };

    // one build for each mode, so that the mode is not carried through the walk
    template <bool offsetMode>
    struct MeasurePair
    {
        template <int N>
        static KALVOR_ALWAYS_INLINE void run (const float* first, const float* second, uint64_t n,
                                              PeakMeter::History* histories, float* levels) noexcept
        {
            measurePairBody<N> (first, second, n, histories, levels, offsetMode);
        }
    };

    using MeasureBlockBuilds = LaneBuilds<MeasureBlock, void (const float* const*, uint64_t, uint64_t, PeakMeter::History*, float*, bool)>;

    template <bool offsetMode>
    using MeasurePairBuilds = LaneBuilds<MeasurePair<offsetMode>, void (const float*, const float*, uint64_t, PeakMeter::History*, float*)>;
}

/*  Meters measured together
    ------------------------
    An owner that meters several stereo signals at the same point of every block (the bands'
    inputs, say) hands them over in one call. Non-silent histories that have always taken in the
    same block lengths stand at the same write position, so the walk's position, run and wrap are
    worked out once; each meter's two channels are then walked side by side (the same arithmetic as
    the pair's walk), and the peaks of all of them are reduced together and converted to dB in one
    vector, when any of them changed. */
struct PeakMeter::Group
{
    static constexpr size_t histories = groupSize * maxChannels;
    static_assert (histories <= 8, "the levels of a group are converted in one eight-lane vector");

    /** Each meter on its own. */
    static void apart (PeakMeter* const* meters, const float* const* const* channels, size_t count,
                       uint64_t numChannels, uint64_t n) noexcept
    {
        for (size_t m = 0; m < count; ++m)
            if (meters[m] != nullptr)
                meters[m]->measureChannels (channels[m], numChannels, n);
    }

    /** True when groupSize stereo meters of one mode can take n samples in one walk: n whole
        segments of at most a window, and every history that is not silent at the same segment
        boundary. A silent history elsewhere joins them there (its magnitudes are silence wherever
        its window starts). */
    static KALVOR_ALWAYS_INLINE bool inStep (PeakMeter* const* meters, uint64_t n) noexcept
    {
        const uint64_t position = meters[0]->histories[0].writePosition;
        uint64_t apart = position % segmentLength;      // any bit set: not in step
        bool sameMode = true;
        for (size_t m = 0; m < groupSize; ++m)
        {
            apart |= (meters[m]->histories[0].writePosition ^ position) | (meters[m]->histories[1].writePosition ^ position);
            sameMode &= meters[m]->offsetMode == meters[0]->offsetMode;
        }

        if (n % segmentLength != 0 || n - 1 >= window || ! sameMode)
            return false;

        return apart == 0 || joinSilent (meters);
    }

    /** Moves the silent histories to the position of the others, when those stand together on a
        segment boundary. A history that has taken nothing in since it was made or cleared (no
        level made yet) holds nothing but zeros and moves too. */
    static __attribute__ ((noinline, cold)) bool joinSilent (PeakMeter* const* meters) noexcept
    {
        uint64_t position = meters[0]->histories[0].writePosition;
        bool found = false;
        for (size_t m = 0; m < groupSize; ++m)
        {
            for (const auto& h : meters[m]->histories)
            {
                if (h.lastPeak <= 0.0f)
                    continue;

                if (found && h.writePosition != position)
                    return false;

                position = h.writePosition;
                found = true;
            }
        }

        if (position % segmentLength != 0)
            return false;

        for (size_t m = 0; m < groupSize; ++m)
            for (auto& h : meters[m]->histories)
                if (h.writePosition != position)
                    restSilentAt (h, position);

        return true;
    }

   #if KALVOR_EIGHT_LANES
    using Eight = VectorLanes<8>;

    /** The largest lane of each of six vectors (lanes never NaN), side by side: lane 0, 1 and 2
        hold p[0], p[2] and p[4]'s, lanes 4, 5 and 6 p[1], p[3] and p[5]'s (3 and 7 repeat 2 and 6). */
    static KALVOR_ALWAYS_INLINE Eight::Floats maxOfLanesOfSix (const Eight::Floats* p) noexcept
    {
        using L = Eight;
        const auto a = L::maxOfHalves (p[0], p[1]), b = L::maxOfHalves (p[2], p[3]), c = L::maxOfHalves (p[4], p[5]);
        const auto ab = L::max (__builtin_shufflevector (a, b, 0, 1, 8, 9, 4, 5, 12, 13),
                                __builtin_shufflevector (a, b, 2, 3, 10, 11, 6, 7, 14, 15));
        const auto cc = L::max (__builtin_shufflevector (c, c, 0, 1, 0, 1, 4, 5, 4, 5),
                                __builtin_shufflevector (c, c, 2, 3, 2, 3, 6, 7, 6, 7));
        return L::max (__builtin_shufflevector (ab, cc, 0, 2, 8, 10, 4, 6, 12, 14),
                       __builtin_shufflevector (ab, cc, 1, 3, 9, 11, 5, 7, 13, 15));
    }

    /*  The AVX2 function below passes no vector by value: every eight-lane value lives inside these
        inlined helpers (clang refuses an eight-lane argument or result between a function built for
        AVX2 and one that is not, even when the call is inlined). */
    static KALVOR_ALWAYS_INLINE void storeMaxOfLanesOfSix (const Eight::Floats* p, float* peak) noexcept
    {
        Eight::store (peak, maxOfLanesOfSix (p));
    }

    static KALVOR_ALWAYS_INLINE void storeLevelsOf (const float* peak, float* level, bool offsetMode) noexcept
    {
        Eight::store (level, levelsOf<8> (Eight::load (peak), offsetMode));
    }

    /** measureMeters where the processor runs eight lanes: groupSize stereo meters in step take
        the block in together, any others one at a time. */
    static KALVOR_EIGHT_LANE_BUILD void measureEight (PeakMeter* const* meters, const float* const* const* channels, size_t count,
                                                      uint64_t numChannels, uint64_t n) noexcept
    {
        if (count != groupSize || numChannels != 2 || ! inStep (meters, n))
            return apart (meters, channels, count, numChannels, n);

        const uint64_t start = meters[0]->histories[0].writePosition;
        Eight::Floats peaks[histories];
        static_assert (groupSize == 3, "the walk below takes three meters");
        takeWholeSegments<8, 2> (channels[0], meters[0]->histories.data(), start, n, peaks);
        takeWholeSegments<8, 2> (channels[1], meters[1]->histories.data(), start, n, peaks + 2);
        takeWholeSegments<8, 2> (channels[2], meters[2]->histories.data(), start, n, peaks + 4);

        // the lane of each history in the reduced vector
        static constexpr int lane[histories] = { 0, 4, 1, 5, 2, 6 };
        alignas (32) float peak[8];
        storeMaxOfLanesOfSix (peaks, peak);

        bool changed = false;
        for (size_t i = 0; i < histories; ++i)
            changed = changed || peak[lane[i]] != meters[i / 2]->histories[i % 2].lastPeak;

        if (! changed)
            return;

        alignas (32) float level[8];
        storeLevelsOf (peak, level, meters[0]->offsetMode);
        for (size_t i = 0; i < histories; ++i)
        {
            meters[i / 2]->histories[i % 2].lastPeak = peak[lane[i]];
            meters[i / 2]->levels[i % 2] = level[lane[i]];
        }
    }
   #endif
};

PeakMeter::PeakMeter (bool offset) noexcept
    : offsetMode (offset),
      measureBlock (MeasureBlockBuilds::widest()),    // the processor check runs here, not on the audio thread
      measureAlignedPair (offset ? MeasurePairBuilds<true>::widest() : MeasurePairBuilds<false>::widest()),
     #if KALVOR_EIGHT_LANES
      measureGroup (eightLanesAvailable() ? Group::measureEight : Group::apart)
     #else
      measureGroup (Group::apart)
     #endif
{
}

float PeakMeter::toDecibels (float linear) noexcept
{
    return levelOf (linear, false);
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
