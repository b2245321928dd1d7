/*
 * Mixes a dry and a wet signal by a mix percent. A per-sample amount goes through scratch buffers
 * in chunks of at most maxBlockSize samples, handled by mixChunk. A single amount goes through
 * gainsFor, which reuses the last gains computeGains made while the amount's bits and the shape
 * flags are unchanged, and otherwise computes them again with scalar steps that mirror mixChunk's.
 */
#include "DryWet.h"

#include "VectorOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace KalvorDSP
{

void DryWet::Deleter::operator() (float* p) const noexcept   { VectorOps::release (p); }

DryWet::DryWet()
    : mixBuffer (VectorOps::allocate (maxBlockSize)),
      dryGainBuffer (VectorOps::allocate (maxBlockSize)),
      wetGainBuffer (VectorOps::allocate (maxBlockSize)),
      exponentBuffer (VectorOps::allocate (maxBlockSize))
{
    // Filled once with 1.5 and never written again, so each pow in mixChunk raises every gain to
    // the power 1.5.
    VectorOps::set (1.5f, exponentBuffer.get(), maxBlockSize);
}

DryWet::~DryWet() = default;

void DryWet::mix (const float* dry, const float* wet, float* out, uint64_t n, const float* mixPercent)
{
    if (mixPercent == nullptr)
    {
        mix (dry, wet, out, n, 100.0f);
        return;
    }

    // The scratch buffers hold maxBlockSize floats, so longer blocks go in pieces; for n of two
    // and a half blocks that is two full chunks and then a half one.
    for (uint64_t done = 0; done < n;)
    {
        const size_t count = (size_t) std::min<uint64_t> (maxBlockSize, n - done);
        mixChunk (dry + done, wet + done, out + done, count, mixPercent + done);
        done += count;
    }
}

void DryWet::mix (const float* dry, const float* wet, float* out, uint64_t n, float mixPercent)
{
    const Gains g = gainsFor (mixPercent);

    // The per-sample path's arithmetic with its two gains held: wet x wetGain, dry x dryGain, added.
    for (uint64_t i = 0; i < n; ++i)
    {
        const float wetPart = wet[i] * g.wet;
        out[i] = dry[i] * g.dry + wetPart;
    }
}

DryWet::Gains DryWet::computeGains (float mixPercent) noexcept
{
    const uint32_t shape = shapeBits();
    uint32_t bits;
    // The cache is keyed by the float's bits rather than its value, so +0 and -0 count as
    // different amounts.
    std::memcpy (&bits, &mixPercent, sizeof (bits));

    // mixChunk's steps on one value
    float m = mixPercent * 0.01f;
    m = m < 0.0f ? 0.0f : m;
    m = m > 1.0f ? 1.0f : m;

    Gains g;
    // At 75 %, m is 0.75: wet 1.5 clamps to 1 and dry is 0.5, which the power curve turns into
    // about 0.354; at 50 % both gains are 1.
    if (fullAtCentre)
    {
        const float wet = m * 2.0f;
        const float dry = 2.0f - wet;
        g.wet = wet < 0.0f ? 0.0f : (wet > 1.0f ? 1.0f : wet);
        g.dry = dry < 0.0f ? 0.0f : (dry > 1.0f ? 1.0f : dry);

        if (powerCurve)
        {
            const float exponent = 1.5f;
            g.wet = std::pow (g.wet, exponent);
            g.dry = std::pow (g.dry, exponent);
        }
    }
    else
    {
        g.wet = m;
        g.dry = 1.0f - m;
    }

    // Kept with the shape bits, so that changing fullAtCentre or powerCurve forces a new
    // computation in gainsFor.
    knownGains = g;
    knownMixBits = bits;
    knownShape = shape;
    gainsKnown = true;
    return g;
}

void DryWet::mixChunk (const float* dry, const float* wet, float* out, size_t n, const float* mixPercent)
{
    float* const m = mixBuffer.get();
    float* const dryGain = dryGainBuffer.get();
    float* const wetGain = wetGainBuffer.get();

    VectorOps::mulC (mixPercent, 0.01f, m, n);
    // After this m is a fraction in 0..1, so mix amounts below 0 % or above 100 % act as 0 % or
    // 100 %.
    VectorOps::clamp (m, n, 0.0f, 1.0f);

    if (fullAtCentre)
    {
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
    // wetGain now holds wet x wetGain, so this adds the two products into out.
    VectorOps::add (out, wetGain, out, n);
}

} // namespace KalvorDSP
