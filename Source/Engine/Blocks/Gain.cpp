/*
 * Multiplies samples in place by a gain given in dB: one factor for a constant gain, or, for a
 * per-sample gain, factors built and applied chunk by chunk in a scratch buffer.
 */
#include "Gain.h"

#include "VectorOps.h"

#include <algorithm>
#include <cmath>

void Gain::Deleter::operator() (float* p) const noexcept   { VectorOps::release (p); }

Gain::Gain()
    : scratch (VectorOps::allocate (maxBlockSize))
{
}

Gain::~Gain() = default;

float Gain::factorForDecibels (float gainDb) noexcept
{
    // The constant is ln(10)/20, so the result is 10^(dB/20): 0 dB gives exp(0) = 1 exactly, and
    // +6 dB gives about 1.995.
    return (float) std::exp ((double) gainDb * 0.11512925464970002);
}

void Gain::process (float* samples, uint32_t n, const GainParameters& params)
{
    if (! params.isPerSample())
    {
        VectorOps::mulCInPlace (samples, factorForDecibels (params.value), n);
        return;
    }

    float* const factors = scratch.get();

    // Chunks of at most maxBlockSize keep the factors within the scratch buffer.
    for (size_t done = 0; done < n;)
    {
        const size_t count = std::min<size_t> (maxBlockSize, n - done);
        VectorOps::mulC (params.perSample + done, 0.115129255f, factors, count);
        VectorOps::exp (factors, factors, count);
        VectorOps::mul (samples + done, factors, samples + done, count);
        done += count;
    }
}
