#pragma once

#include "FastMath.h"
#include "MonoProcessBlock.h"
#include "ParameterSignal.h"

#include <memory>

/** A gain in dB, as a constant or per sample. */
using GainParameters = ParameterSignal;

/**
    Multiplies samples by a gain given in dB.

    A constant gain uses the factor e^(dB x 0.11512925464970002) computed in
    double precision, so 0 dB gives a factor of exactly 1. A per-sample gain is
    converted in single precision through a scratch buffer.
*/
class Gain : public MonoProcessBlock<GainParameters>
{
public:
    Gain();
    ~Gain() override;

    void process (float* samples, uint32_t n, const GainParameters& params) override;

    /** The linear factor of a constant gain in dB. */
    static float factorForDecibels (float gainDb) noexcept;

    /** True for a gain of +0 dB held over the block (the usual case): a factor of exactly 1. */
    static bool isUnity (const GainParameters& gainDb) noexcept
    {
        return ! gainDb.isPerSample() && FastMath::bitsOf (gainDb.value) == 0;
    }

    /** FastMath::applyDecibelGain for a gain in dB as a block sees it; +0 dB held over the block
        returns before any call. */
    __attribute__ ((always_inline)) static void applyDecibels (float* const* channels, int channelCount, size_t n,
                                                               const GainParameters& gainDb, float* gainScratch) noexcept
    {
        if (! isUnity (gainDb))
            FastMath::applyDecibelGain (channels, channelCount, n, gainDb.isPerSample() ? gainDb.perSample : nullptr,
                                        gainDb.value, gainScratch);
    }

private:
    struct Deleter { void operator() (float* p) const noexcept; };
    std::unique_ptr<float, Deleter> scratch;
};
