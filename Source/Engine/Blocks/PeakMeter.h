#pragma once

#include "MultiChannelProcessBlock.h"

#include <array>
#include <cstddef>
#include <cstdint>

/**
    A windowed peak meter for up to two channels, cheap at any block size.

    After each process(), measure(), measureChannels() or measureMeters() call, levels[channel]
    holds the peak magnitude of the last `window` (1024) samples seen on that
    channel, in dB with a floor of -120 dB; in offset mode the level is dB + 100,
    floored at 0.
    Before 1024 samples have been seen, the missing history counts as silence.
    Channels beyond the second are ignored; NaN samples count as silence.

    reset() leaves the levels and the history as they are; clear() forgets the
    history (the levels stay until the next call).

    The history is a ring of magnitudes split into 32 segments of 32 samples,
    written in laps. The window's peak is the largest of four numbers: the peak
    of the segments written in this lap, of what the segment in progress has
    taken in, of that segment's older part not yet overwritten (a scan of less
    than one segment, skipped when blocks end on segment boundaries) and of the
    previous lap's segments after it (suffix maxima taken once a lap). So a
    block costs its own length plus a small constant.
*/
class PeakMeter : public MultiChannelProcessBlock<ProcessBlockParameters>
{
public:
    static constexpr int maxChannels = 2;
    static constexpr uint64_t window = 1024;
    static constexpr uint64_t segmentLength = 32;
    static constexpr uint64_t segmentCount = window / segmentLength;
    static_assert (segmentLength % 8 == 0, "a segment is scanned in whole vectors of up to eight lanes");

    /** Room for the widest lane build's partial peaks. */
    static constexpr uint64_t peakLanes = 8;

    /** One channel's history (public only so that the lane-width builds can take it; how the
        peaks are kept is described in the .cpp). */
    struct History
    {
        /** The last `window` magnitudes, oldest first from writePosition on (NaN stays NaN). */
        alignas (32) std::array<float, window> magnitudes {};

        /** Partial peaks, peakLanes values per segment, plus a last entry that stays 0. */
        alignas (32) std::array<float, (segmentCount + 1) * peakLanes> segmentPeaks {};

        alignas (32) std::array<float, peakLanes> writtenPeak {};     // the segment in progress so far (0 on a boundary)
        alignas (32) std::array<float, peakLanes> lapPeak {};         // the segments completed in this lap
        uint64_t writePosition = 0;
        float lastPeak = -1.0f;     // the window peak the level was last made from
    };

    explicit PeakMeter (bool offsetMode = false) noexcept;

    /** Measures n samples of one channel; the samples are left unchanged. */
    void process (float* samples, uint64_t n, uint64_t channel, ProcessBlockParameters params = {}) override;

    /** Takes n read-only samples of one channel into its window and updates its level. */
    void measure (const float* samples, uint64_t n, uint64_t channel) noexcept
    {
        if (channel < (uint64_t) maxChannels && samples != nullptr)
            measureBlock (&samples, 1, n, &histories[(size_t) channel], &levels[channel], offsetMode);
    }

    /** Takes n read-only samples of channels 0 .. channelCount - 1 (at most two) into their
        windows and updates their levels: one call for a whole block, cheapest for two channels
        that are always measured together in blocks of multiples of 32 samples. */
    void measureChannels (const float* const* channels, uint64_t channelCount, uint64_t n) noexcept
    {
        if (channelCount == 2 && takesWholeSegments (n) && channels != nullptr && channels[0] != nullptr && channels[1] != nullptr)
            measureAlignedPair (channels[0], channels[1], n, histories.data(), levels);
        else
            measureBlock (channels, channelCount, n, histories.data(), levels, offsetMode);
    }

    /** Takes a block into each of count meters, meters[m] measuring channels[m] (channelCount
        channels, at most two; every meter and channel must be there): the same levels as
        measureChannels on each meter in turn. Stereo meters that are always measured together in
        blocks of multiples of 32 samples stand at the same ring position; groupSize of them (of
        one mode) then share one walk through the segments, one reduction of their peaks and one
        dB conversion. */
    static void measureMeters (PeakMeter* const* meters, const float* const* const* channels, size_t count,
                               uint64_t channelCount, uint64_t n) noexcept
    {
        if (count > 0 && meters != nullptr && channels != nullptr)
            meters[0]->measureGroup (meters, channels, count, channelCount, n);
    }

    /** The number of stereo meters measureMeters walks together. */
    static constexpr size_t groupSize = 3;

    /** Takes in a block the caller knows to be silence on channels 0 .. channelCount - 1 (at most
        two), leaving alone the channels whose window already holds only silence (see
        holdsOnlySilence): the same levels as measureChannels, without the work that would change
        nothing. */
    void measureSilence (const float* const* channels, uint64_t channelCount, uint64_t n) noexcept
    {
        if (channels == nullptr)
            return;

        const bool first = channelCount > 0 && ! holdsOnlySilence (0);
        const bool second = channelCount > 1 && ! holdsOnlySilence (1);
        if (first && second)
            measureChannels (channels, 2, n);
        else if (first)
            measure (channels[0], n, 0);
        else if (second)
            measure (channels[1], n, 1);
    }

    /** Forgets the history of every channel (levels stay until the next measure). */
    void clear() noexcept;

    /** True when a channel's whole window is silence and its level already says so; measuring more
        silence would then change nothing that can be observed (the level depends only on the
        window's contents). */
    bool holdsOnlySilence (uint64_t channel) const noexcept
    {
        return channel < (uint64_t) maxChannels && histories[(size_t) channel].lastPeak == 0.0f;
    }

    /** The largest level over the first channelCount channels (at least one, at most two). */
    float maxLevel (int channelCount) const noexcept
    {
        return channelCount > 1 && levels[1] > levels[0] ? levels[1] : levels[0];
    }

    /** A linear level in dB with a floor of -120 dB (NaN maps to the floor), as the meter reports it. */
    static float toDecibels (float linear) noexcept;

    float levels[maxChannels] = { -120.0f, -120.0f };
    const bool offsetMode;

private:
    std::array<History, maxChannels> histories;

    /** Takes a block of numChannels channels into their histories and updates the levels of those
        whose window peak changed: the build for the widest lanes this processor runs. */
    using MeasureBlock = void (*) (const float* const* channels, uint64_t numChannels, uint64_t n,
                                   History* histories, float* levels, bool offsetMode) noexcept;
    const MeasureBlock measureBlock;

    /** The same for two channels when takesWholeSegments (n) (a build for this meter's mode). */
    using MeasurePair = void (*) (const float* first, const float* second, uint64_t n, History* histories, float* levels) noexcept;
    const MeasurePair measureAlignedPair;

    /** measureMeters for the meters of a group: the build for the widest lanes, or one meter at a time. */
    struct Group;
    using MeasureGroup = void (*) (PeakMeter* const* meters, const float* const* const* channels, size_t count,
                                   uint64_t numChannels, uint64_t n) noexcept;
    const MeasureGroup measureGroup;

    /** True when both channels stand at the same segment boundary and n (1 .. window samples) ends
        on one too, as any host block of a multiple of 32 samples keeps them. */
    bool takesWholeSegments (uint64_t n) const noexcept
    {
        const uint64_t position = histories[0].writePosition;
        return ((position | n) % segmentLength) == 0 && n - 1 < window && position == histories[1].writePosition;
    }
};
