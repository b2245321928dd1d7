#pragma once

#include "ProcessBlock.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace KalvorDSP
{

/**
    Mixes a dry and a wet signal by a per-sample mix amount in percent.

    m = clamp(mix / 100, 0, 1). With fullAtCentre the wet gain is clamp(2m, 0, 1)
    and the dry gain clamp(2 - 2m, 0, 1), both raised to the power 1.5 when
    powerCurve is set; otherwise the mix is a linear crossfade (dry 1 - m, wet m).
*/
class DryWet : public ProcessBlock
{
public:
    DryWet();
    ~DryWet() override;

    /** out[i] = dry[i] x dryGain[i] + wet[i] x wetGain[i] for i < n.

        The output may be the same array as dry or wet. A null mixPercent counts
        as 100 % (the wet signal). More than maxBlockSize samples are mixed in
        chunks.
    */
    void mix (const float* dry, const float* wet, float* out, uint64_t n, const float* mixPercent);

    /** The same with one mix amount for the whole block, bit for bit (the two gains are worked
        out once for each new amount). */
    void mix (const float* dry, const float* wet, float* out, uint64_t n, float mixPercent);

    /** The two gains of one mix amount: mix (dry, wet, out, n, amount) gives, bit for bit,
        out[i] = dry[i] x dry + (wet[i] x wet), the wet product taken first. */
    struct Gains
    {
        float dry = 0.0f, wet = 1.0f;
    };

    Gains gainsFor (float mixPercent) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &mixPercent, sizeof (bits));
        return gainsKnown && bits == knownMixBits && shapeBits() == knownShape ? knownGains : computeGains (mixPercent);
    }

    bool fullAtCentre = true;
    bool powerCurve = true;

private:
    void mixChunk (const float* dry, const float* wet, float* out, size_t n, const float* mixPercent);
    /** Works out (and keeps) the gains of a mix amount that is not the one known. */
    Gains computeGains (float mixPercent) noexcept;
    uint32_t shapeBits() const noexcept     { return (fullAtCentre ? 1u : 0u) | (powerCurve ? 2u : 0u); }

    struct Deleter { void operator() (float* p) const noexcept; };
    using Buffer = std::unique_ptr<float, Deleter>;

    Buffer mixBuffer, dryGainBuffer, wetGainBuffer, exponentBuffer;

    // The gains of the last mix amount held for a whole block.
    Gains knownGains;
    uint32_t knownMixBits = 0, knownShape = 0;
    bool gainsKnown = false;
};

} // namespace KalvorDSP
