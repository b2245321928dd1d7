#pragma once

#include "MultiChannelProcessBlock.h"

/**
    A windowed peak meter for up to two channels.

    After each process call levels[channel] holds the peak of the last `window`
    (1024) samples seen on that channel, in dB with a floor of -120 dB; in
    offset mode the level is dB + 100, floored at 0. Reset leaves the levels and
    the history as they are. Channels beyond the second are ignored, and so are
    NaN samples.
*/
class PeakMeter : public MultiChannelProcessBlock<ProcessBlockParameters>
{
public:
    static constexpr int maxChannels = 2;
    static constexpr uint64_t window = 1024;

    explicit PeakMeter (bool offsetMode = false);

    void process (float* samples, uint64_t n, uint64_t channel, ProcessBlockParameters params = {}) override;

    /** Processes a read-only block (the meter never changes the samples). */
    void measure (const float* samples, uint64_t n, uint64_t channel) noexcept;

    /** 20 log10(max(x, 0.000001)): a linear level in dB with a floor of -120 dB. */
    static float toDecibels (float linear) noexcept;

    float levels[maxChannels] = { -120.0f, -120.0f };
    const bool offsetMode;

private:
    // the last `window` samples of each channel, as a ring (the order does not matter for a peak)
    alignas (64) float history[maxChannels][window] = {};
    uint64_t writePositions[maxChannels] = {};
};
