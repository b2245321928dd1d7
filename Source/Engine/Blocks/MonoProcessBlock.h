#pragma once

#include "ProcessBlock.h"

/** A block without per-channel state: any channel's samples can go through it. */
template <typename P>
class MonoProcessBlock : public ProcessBlock
{
public:
    using Parameters = P;

    /** Processes n samples in place. The base does nothing. */
    virtual void process (float* samples, uint32_t n, const P& params)
    {
        (void) samples; (void) n; (void) params;
    }
};
