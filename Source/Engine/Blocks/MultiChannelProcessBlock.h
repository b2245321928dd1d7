#pragma once

#include "ProcessBlock.h"

/**
    A block that processes one channel at a time, in place, with a parameter
    record of type P; the channel number selects the block's per-channel state.
*/
template <typename P>
class MultiChannelProcessBlock : public ProcessBlock
{
public:
    using Parameters = P;

    /** Processes n samples of one channel in place. The base does nothing. */
    virtual void process (float* samples, uint64_t n, uint64_t channel, P params)
    {
        (void) samples; (void) n; (void) channel; (void) params;
    }
};
