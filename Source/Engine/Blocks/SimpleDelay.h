#pragma once

#include "MultiChannelProcessBlock.h"

#include <vector>

/** The delay of a SimpleDelay in samples. Converts from a plain integer. */
struct SimpleDelayParameters
{
    SimpleDelayParameters (int64_t samples = 0) noexcept : delaySamples (samples) {}

    int64_t delaySamples;
};

/**
    A whole-sample delay, one line per channel.

    The lines are sized in prepare from the sample rate: they hold the longest
    delay (maxDelaySeconds at that rate, rounded up) plus one largest block, so
    any block of any length can be delayed by any delay up to the maximum. The
    output is the input shifted by exactly d samples, whatever the block sizes,
    as long as d stays the same; the first d samples after prepare or reset are
    zeros.

    Delays beyond the maximum are clamped to it, negative delays to 0. A channel
    beyond the prepared channel count is left unchanged.

    Lines that have always advanced together (every line delayed in each call,
    as an owner of several look-ahead lines does) share their write position:
    the ring positions and wrap points of a block are then worked out once for
    all of them. A cleared line holds nothing but zeros, so it joins the others
    at their position.
*/
class SimpleDelay : public MultiChannelProcessBlock<SimpleDelayParameters>
{
public:
    /** The longest delay in seconds the lines are sized for; 5 ms is the engine's longest look-ahead. */
    explicit SimpleDelay (double maxDelaySeconds = 0.005);

    void prepare (int32_t numChannels, double sampleRate) override;
    void reset() override;

    /** Clears count lines from the first one on (as reset does for every line). */
    void resetLines (uint64_t first, uint64_t count) noexcept;

    void process (float* samples, uint64_t n, uint64_t channel, SimpleDelayParameters params) override;

    /** Delays the first numChannelsToProcess channels of the array by the same delay in one call;
        the same as calling process for each of them. */
    void processChannels (float* const* channels, uint64_t numChannelsToProcess, uint64_t n,
                          SimpleDelayParameters params) noexcept;

    /**
        Delays every line from `first` on (channels[0] through line `first`, and so on) by the same
        delay in one call; the lines before `first` are passed over. Their write position moves on
        with the others, so the lines stay in step, but what they hold goes stale: an owner that
        knows what they would hold writes it back through history() before it reads them again.
    */
    void processLinesFrom (uint64_t first, float* const* channels, uint64_t n, SimpleDelayParameters params) noexcept;

    /** The last samples written to a line, oldest first, as at most two spans (the line is a ring). */
    struct History
    {
        float* first = nullptr;
        uint64_t firstCount = 0;
        float* second = nullptr;
        uint64_t secondCount = 0;
    };

    /** The last count samples (at most getCapacity()) written to a line; empty for a line that does not exist. */
    History history (uint64_t line, uint64_t count) noexcept;

    /** Longest delay in samples at the prepared rate. */
    uint64_t getMaximumDelaySamples() const noexcept     { return maxDelaySamples; }

    /** Length of each line in samples. */
    uint64_t getCapacity() const noexcept                 { return capacity; }

    /** The line length needed for a delay of maxDelaySeconds at a sample rate. */
    static uint64_t maximumDelayFor (double maxDelaySeconds, double sampleRate) noexcept;

private:
    void allocateLines();
    uint64_t clampedDelay (SimpleDelayParameters params) const noexcept;
    void delayLine (float* samples, uint64_t n, uint64_t channel, uint64_t d) noexcept;
    /** Delays at most maxBlockSize samples through one line; returns the next write position. */
    uint64_t delayChunk (float* chunk, uint64_t count, float* line, uint64_t writePos, uint64_t d) const noexcept;
    /** Delays every line by one chunk (at most maxBlockSize samples) from their shared position. */
    void delayAllInStep (float* const* channels, uint64_t first, uint64_t n, uint64_t d) noexcept;
    /** Delays count lines one by one (lines out of step, fewer lines than all, or longer spans). */
    void delayApart (float* const* channels, uint64_t count, uint64_t n, uint64_t d) noexcept;
    bool positionsAlike() const noexcept;

    double maxDelaySeconds;
    uint64_t maxDelaySamples = 0;
    uint64_t capacity = 0;
    std::vector<float> storage;          // numChannels lines of capacity samples
    std::vector<uint64_t> writePositions;
    bool inStep = true;                  // every line's write position is writePositions[0]
};
