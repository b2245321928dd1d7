/*
 * Sizes the analyser's buffers by maxBlockSize; prepare clamps a negative channel count to zero
 * and resizes channelBuffers to it.
 */
#include "PeakAnalyser.h"

#include <algorithm>

PeakAnalyser::PeakAnalyser()
    : channelBuffers (2, maxBlockSize),
      maxBuffers (1, maxBlockSize)
{
}

PeakAnalyser::~PeakAnalyser() = default;

void PeakAnalyser::prepare (int32_t newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (std::max<int32_t> (newNumChannels, 0), newSampleRate);
    channelBuffers.resize (numChannels);
}
