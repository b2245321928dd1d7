#pragma once

#include <cstddef>
#include <cstdint>

/**
    Base of every signal-processing unit of the engine.

    A block is prepared with a channel count and a sample rate (possibly many
    times), can be reset, and processes 32-bit float samples in place. Blocks
    allocate only in their constructors and in prepare; processing never
    allocates, locks or waits.
*/
class ProcessBlock
{
public:
    /** The longest sub-block the engine processes; every scratch buffer has this size. */
    static constexpr size_t maxBlockSize = 4096;

    ProcessBlock() = default;
    virtual ~ProcessBlock() = default;

    ProcessBlock (const ProcessBlock&) = delete;
    ProcessBlock& operator= (const ProcessBlock&) = delete;

    /** Stores the channel count and the sample rate. */
    virtual void prepare (int32_t newNumChannels, double newSampleRate)
    {
        numChannels = newNumChannels;
        sampleRate = newSampleRate;
    }

    /** Clears whatever state a block chooses to clear; the base does nothing. */
    virtual void reset() {}

    double sampleRate = 44100.0;
    int32_t numChannels = 2;

    /** Longest run of samples over which per-sample parameters may be taken as constant. */
    uint64_t blockSize = 64;
};

/** The empty parameter record of blocks that take no parameters. */
struct ProcessBlockParameters
{
};
