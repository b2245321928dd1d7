#pragma once

#include "VectorLanes.h"
#include "VectorOps.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// SSE2 intrinsics, for the blocks that use them directly.
#if defined (__SSE2__) || defined (__x86_64__) || defined (_M_X64)
 #include <emmintrin.h>
 #define KALVOR_FASTMATH_SSE2 1
#else
 #define KALVOR_FASTMATH_SSE2 0
#endif

/**
    Level conversions and small vector helpers for the dynamics code.

    The block functions walk four lanes at a time (VectorLanes, SSE2 on
    x86-64) and take the leftover samples with the same arithmetic in scalar
    code, so every sample gets the same bits whichever path takes it.
    The approximations are accurate to about 1e-6 dB and 2e-7 relative, far
    below anything audible or measurable on a meter. Exact values a caller
    may rely on: gainFromDecibels (0) is exactly 1, and every result is
    finite for every input, NaN and infinities included.
*/
struct FastMath
{
    /** 20 log10 (e): dB per neper. */
    static constexpr float decibelsPerNeper = 8.68588963806504f;
    /** ln (10) / 20: nepers per dB, the factor the engine uses for dB to gain. */
    static constexpr float nepersPerDecibel = 0.115129255f;

    static inline int32_t bitsOf (float x) noexcept       { int32_t i; std::memcpy (&i, &x, sizeof i); return i; }
    static inline float floatOf (int32_t i) noexcept      { float x; std::memcpy (&x, &i, sizeof x); return x; }

    //==============================================================================
    /** Natural logarithm for positive, finite, normal x. */
    static inline float lnPositive (float x) noexcept
    {
        // x = m 2^e with m in [sqrt(1/2), sqrt(2)); ln m from the atanh series.
        const int32_t bits = bitsOf (x) - 0x3f3504f3;
        const int32_t e = bits >> 23;
        const float m = floatOf ((bits & 0x007fffff) + 0x3f3504f3);
        const float s = (m - 1.0f) / (m + 1.0f);
        const float s2 = s * s;
        const float series = s * (2.0f + s2 * (0.666666667f + s2 * (0.4f + s2 * (0.285714286f + s2 * 0.222222222f))));
        return (float) e * 0.693147181f + series;
    }

    /** e^x for finite x; the result is clamped to the normal range (no denormals, no infinity). */
    static inline float expClamped (float x) noexcept
    {
        float t = x * 1.44269504f;
        t = t > -126.0f ? t : -126.0f;
        t = t < 127.0f ? t : 127.0f;
        const int32_t k = (int32_t) (t + 128.5f) - 128;
        const float f = t - (float) k;
        const float p = 1.0f + f * (0.693147182f + f * (0.240226507f + f * (0.0555041087f
                              + f * (0.00961812911f + f * (0.00133335581f + f * 0.000154035304f)))));
        return p * floatOf ((k + 127) << 23);
    }

    /** A gain in dB beyond +-3000 dB (a non-finite or absurd value) taken as 0 dB: no change. */
    static inline float saneDecibels (float db) noexcept
    {
        return (db > -3000.0f && db < 3000.0f) ? db : 0.0f;
    }

    /** e^(db ln(10)/20): dB to linear gain. Non-finite or absurd dB give 1 (no change). */
    static inline float gainOf (float db) noexcept
    {
        return expClamped (saneDecibels (db) * nepersPerDecibel);
    }

    KALVOR_EIGHT_LANE_VALUES_BEGIN
    /** saneDecibels lane by lane (L a VectorLanes), with the same bits. */
    template <typename L>
    static KALVOR_ALWAYS_INLINE typename L::Floats saneDecibels (typename L::Floats db) noexcept
    {
        return L::select ((db > L::splat (-3000.0f)) & (db < L::splat (3000.0f)), db, L::splat (0.0f));
    }

    /** gainOf lane by lane (L a VectorLanes), with the same bits. */
    template <typename L>
    static KALVOR_ALWAYS_INLINE typename L::Floats gainOf (typename L::Floats db) noexcept
    {
        return L::expClamped (saneDecibels<L> (db) * L::splat (nepersPerDecibel));
    }
    KALVOR_EIGHT_LANE_VALUES_END

    //==============================================================================
    /** dst[i] = gainOf (src[i]), four lanes at a time. */
    static void gainFromDecibels (const float* src, float* dst, size_t n) noexcept
    {
        LaneWalk::run<4, LaneWalk::Leftovers::inLine> (GainStep { src, dst }, n);
    }

    /**
        Multiplies channels by a gain in dB: per sample when perSampleDb is set
        and moving, otherwise by one factor (0 dB costs nothing). scratch holds
        n floats. The result does not depend on which path runs. Out of line: its
        callers check for +0 dB first, and their own code keeps its registers.
    */
    static KALVOR_NEVER_INLINE void applyDecibelGain (float* const* channels, int numChannels, size_t n,
                                                      const float* perSampleDb, float constantDb, float* scratch) noexcept
    {
        if (n == 0)
            return;

        if (perSampleDb == nullptr || isConstant (perSampleDb, n))
        {
            const float db = perSampleDb != nullptr ? perSampleDb[0] : constantDb;
            if (bitsOf (db) == 0)
                return;     // +0 dB, the usual case: a factor of exactly 1

            const float factor = gainOf (db);
            if (factor != 1.0f)
                for (int c = 0; c < numChannels; ++c)
                    for (size_t i = 0; i < n; ++i)
                        channels[c][i] *= factor;
            return;
        }

        gainFromDecibels (perSampleDb, scratch, n);
        for (int c = 0; c < numChannels; ++c)
            multiply (channels[c], scratch, n);
    }

    /** samples[i] *= factors[i]. */
    static void multiply (float* samples, const float* factors, size_t n) noexcept
    {
        for (size_t i = 0; i < n; ++i)
            samples[i] *= factors[i];
    }

    /** True when all n values equal the first (n > 0). */
    static bool isConstant (const float* values, size_t n) noexcept
    {
        return VectorOps::allEqual (values, n);
    }

private:
    struct GainStep
    {
        const float* src;
        float* dst;

        template <typename L>
        KALVOR_ALWAYS_INLINE void lanes (size_t i) const noexcept   { L::store (dst + i, gainOf<L> (L::load (src + i))); }
        KALVOR_ALWAYS_INLINE void single (size_t i) const noexcept  { dst[i] = gainOf (src[i]); }
    };
};
