/*
 * Holds a level detector's working storage: two channel buffers and one maximum buffer at
 * construction, with prepare resizing the channel buffers.
 */
#include "PeakAnalyser.h"

#include <algorithm>

PeakAnalyser::PeakAnalyser()
    : channelBuffers (2, maxBlockSize),
      maxStorage (1, maxBlockSize),
      maxBuffer (maxStorage[0])
{
}

PeakAnalyser::~PeakAnalyser() = default;

void PeakAnalyser::prepare (int32_t newNumChannels, double newSampleRate)
{
    // A negative channel count is treated as zero channels.
    ProcessBlock::prepare (std::max<int32_t> (newNumChannels, 0), newSampleRate);
    channelBuffers.resize (numChannels);
}
