#pragma once

#include "BufferArray.h"
#include "MultiChannelProcessBlock.h"

/**
    Working storage of a level detector: one buffer per channel and one for the
    running maximum, maxBlockSize floats each. Its owner reads and writes the
    buffers directly; process does nothing.
*/
class PeakAnalyser : public MultiChannelProcessBlock<ProcessBlockParameters>
{
public:
    PeakAnalyser();
    ~PeakAnalyser() override;

    /** Keeps the buffers of the channels that remain and adds zeroed ones for new channels. */
    void prepare (int32_t numChannels, double sampleRate) override;

    BufferArray<float> channelBuffers;

private:
    BufferArray<float> maxStorage;

public:
    /** maxBlockSize floats. */
    float* const maxBuffer;
};
