/*
 * Blends a dry and a wet signal by a mix percentage, constant or per sample, in chunks of at most
 * maxBlockSize samples through buffers allocated once. The gains form a linear crossfade, or, with
 * fullAtCentre, both reach 1 at 50 percent, optionally shaped by a power of 1.5.
 */
#include "DryWet.h"

#include "VectorOps.h"

#include <algorithm>

namespace KalvorDSP
{

void DryWet::Deleter::operator() (float* p) const noexcept   { VectorOps::release (p); }

DryWet::DryWet()
    : mixBuffer (VectorOps::allocate (maxBlockSize)),
      dryGainBuffer (VectorOps::allocate (maxBlockSize)),
      wetGainBuffer (VectorOps::allocate (maxBlockSize)),
      exponentBuffer (VectorOps::allocate (maxBlockSize)),
      constantBuffer (VectorOps::allocate (maxBlockSize))
{
    // The exponent row never changes; pow in mixChunk reads it as a constant 1.5.
    VectorOps::set (1.5f, exponentBuffer.get(), maxBlockSize);
}

DryWet::~DryWet() = default;

void DryWet::mix (const float* dry, const float* wet, float* out, uint64_t n, const float* mixPercent)
{
    // A null mix array is taken as fully wet, 100 percent.
    if (mixPercent == nullptr)
    {
        mix (dry, wet, out, n, 100.0f);
        return;
    }

    for (uint64_t done = 0; done < n;)
    {
        const size_t count = (size_t) std::min<uint64_t> (maxBlockSize, n - done);
        mixChunk (dry + done, wet + done, out + done, count, mixPercent + done);
        done += count;
    }
}

void DryWet::mix (const float* dry, const float* wet, float* out, uint64_t n, float mixPercent)
{
    // Filled once, for the length of the first chunk; no later chunk is longer, so the same values
    // serve every chunk.
    VectorOps::set (mixPercent, constantBuffer.get(), (size_t) std::min<uint64_t> (n, maxBlockSize));

    for (uint64_t done = 0; done < n;)
    {
        const size_t count = (size_t) std::min<uint64_t> (maxBlockSize, n - done);
        mixChunk (dry + done, wet + done, out + done, count, constantBuffer.get());
        done += count;
    }
}

void DryWet::mixChunk (const float* dry, const float* wet, float* out, size_t n, const float* mixPercent)
{
    float* const m = mixBuffer.get();
    float* const dryGain = dryGainBuffer.get();
    float* const wetGain = wetGainBuffer.get();

    VectorOps::mulC (mixPercent, 0.01f, m, n);
    // Mix values are clamped to 0...1 after scaling, so 150 percent acts as 100.
    VectorOps::clamp (m, n, 0.0f, 1.0f);

    if (fullAtCentre)
    {
        // wet = clamp (2m) and dry = clamp (2 - 2m), so both are 1 at m = 0.5. For example, m =
        // 0.25 gives wet 0.5 and dry 1, and the power curve turns 0.5 into about 0.354.
        VectorOps::mulC (m, 2.0f, wetGain, n);
        VectorOps::subCRev (wetGain, 2.0f, dryGain, n);   // 2 - 2m
        VectorOps::clamp (wetGain, n, 0.0f, 1.0f);
        VectorOps::clamp (dryGain, n, 0.0f, 1.0f);

        if (powerCurve)
        {
            VectorOps::pow (wetGain, exponentBuffer.get(), wetGain, n);
            VectorOps::pow (dryGain, exponentBuffer.get(), dryGain, n);
        }
    }
    else
    {
        VectorOps::copy (m, wetGain, n);
        VectorOps::subCRev (m, 1.0f, dryGain, n);
    }

    // wet x wetGain first, so that out may alias either input
    VectorOps::mul (wet, wetGain, wetGain, n);
    VectorOps::mul (dry, dryGain, out, n);
    VectorOps::add (out, wetGain, out, n);
}

} // namespace KalvorDSP
