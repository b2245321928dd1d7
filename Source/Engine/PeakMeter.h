#pragma once

#include "MultiChannelProcessBlock.h"

#include <array>
#include <cstddef>
#include <cstdint>

/**
    A windowed peak meter for up to two channels, cheap at any block size.

    After each process() or measure() call, levels[channel] holds the peak
    magnitude of the last `window` (1024) samples seen on that channel, in dB
    with a floor of -120 dB; in offset mode the level is dB + 100, floored at 0.
    Before 1024 samples have been seen, the missing history counts as silence.
    Channels beyond the second are ignored; NaN samples count as silence.

    reset() leaves the levels and the history as they are; clear() forgets the
    history (the levels stay until the next call).

    The history is a ring of magnitudes split into 32 segments of 32 samples
    whose maxima are kept, so a block costs its own length plus the segments
    it touched, not a scan of the whole window.
*/
class PeakMeter : public MultiChannelProcessBlock<ProcessBlockParameters>
{
public:
    static constexpr int maxChannels = 2;
    static constexpr uint64_t window = 1024;
    static constexpr uint64_t segmentLength = 32;
    static constexpr uint64_t segmentCount = window / segmentLength;
    static_assert (segmentLength % 8 == 0 && segmentCount % 8 == 0, "segments are scanned eight at a time");

    explicit PeakMeter (bool offsetMode = false) noexcept;

    /** Measures n samples of one channel; the samples are left unchanged. */
    void process (float* samples, uint64_t n, uint64_t channel, ProcessBlockParameters params = {}) override;

    /** Takes n read-only samples of one channel into its window and updates its level. */
    void measure (const float* samples, uint64_t n, uint64_t channel) noexcept;

    /** Forgets the history of every channel (levels stay until the next measure). */
    void clear() noexcept;

    /** True when a channel's whole window is silence and its level already says so; measuring more
        silence would then change nothing that can be observed (the level depends only on the
        window's contents). */
    bool holdsOnlySilence (uint64_t channel) const noexcept
    {
        return channel < (uint64_t) maxChannels && histories[(size_t) channel].lastPeak == 0.0f;
    }

    /** The largest level over the first numChannels channels (at least one, at most two). */
    float maxLevel (int numChannels) const noexcept;

    /** A linear level in dB with a floor of -120 dB (NaN maps to the floor), as the meter reports it. */
    static float toDecibels (float linear) noexcept;

    float levels[maxChannels] = { -120.0f, -120.0f };
    const bool offsetMode;

private:
    struct History
    {
        alignas (16) std::array<float, window> magnitudes {};
        std::array<float, segmentCount> segmentPeaks {};
        uint64_t writePosition = 0;
        float lastPeak = -1.0f;
    };

    std::array<History, maxChannels> histories;
};
