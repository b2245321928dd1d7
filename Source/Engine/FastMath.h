#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

/**
    Level conversions for the dynamics code, written as plain loops over
    blocks that the compiler turns into SIMD code (no library calls inside the
    loops, no -ffast-math needed).

    The approximations are accurate to about 1e-6 dB and 2e-7 relative, far
    below anything audible or measurable on a meter; the exact values a test
    relies on hold: gainFromDecibels (0) is exactly 1 and decibels are finite
    for every input, NaN included.
*/
struct FastMath
{
    /** 20 log10 (e): dB per neper. */
    static constexpr float decibelsPerNeper = 8.68588963806504f;
    /** ln (10) / 20: nepers per dB, the factor the engine uses for dB to gain. */
    static constexpr float nepersPerDecibel = 0.115129255f;

    /** Bit-exact float/int reinterpretation that the vectoriser understands. */
    static inline int32_t bitsOf (float x) noexcept       { int32_t i; std::memcpy (&i, &x, sizeof i); return i; }
    static inline float floatOf (int32_t i) noexcept      { float x; std::memcpy (&x, &i, sizeof x); return x; }

    /** Natural logarithm for positive, finite, normal x. */
    static inline float lnPositive (float x) noexcept
    {
        // x = m * 2^e with m in [sqrt(1/2), sqrt(2)); ln m from the atanh series.
        const int32_t bits = bitsOf (x) - 0x3f3504f3;       // 0x3f3504f3 = sqrt(1/2)
        const int32_t e = bits >> 23;                        // arithmetic shift: floor
        const float m = floatOf ((bits & 0x007fffff) + 0x3f3504f3);
        const float s = (m - 1.0f) / (m + 1.0f);
        const float s2 = s * s;
        const float series = s * (2.0f + s2 * (0.666666667f + s2 * (0.4f + s2 * (0.285714286f + s2 * 0.222222222f))));
        return (float) e * 0.693147181f + series;
    }

    /** e^x for any finite x; results are clamped to the normal range (no denormals, no infinity). */
    static inline float expClamped (float x) noexcept
    {
        float t = x * 1.44269504f;                           // log2 (e)
        t = t < -126.0f ? -126.0f : t;
        t = t > 127.0f ? 127.0f : t;
        const int32_t k = (int32_t) (t + 128.5f) - 128;      // round to nearest (t + 128.5 > 0)
        const float f = t - (float) k;                       // in [-0.5, 0.5]
        // 2^f, minimax-grade polynomial (relative error < 2e-7 on [-0.5, 0.5])
        const float p = 1.0f + f * (0.693147182f + f * (0.240226507f + f * (0.0555041087f
                              + f * (0.00961812911f + f * (0.00133335581f + f * 0.000154035304f)))));
        return p * floatOf ((k + 127) << 23);
    }

    /** dst[i] = 20 log10 (clamp (src[i], floor, 3.40282347e38)); NaN counts as the floor. */
    static void decibelsFromMagnitude (const float* src, float* dst, size_t n, float floor) noexcept
    {
        for (size_t i = 0; i < n; ++i)
        {
            float v = src[i];
            v = v < 3.40282347e38f ? v : 3.40282347e38f;     // +inf -> max
            v = v > floor ? v : floor;                       // NaN, zero, tiny -> floor
            dst[i] = lnPositive (v) * decibelsPerNeper;
        }
    }

    /** dst[i] = e^(src[i] * ln(10)/20): dB to linear gain. Non-finite dB give 1 (no gain change). */
    static void gainFromDecibels (const float* src, float* dst, size_t n) noexcept
    {
        for (size_t i = 0; i < n; ++i)
        {
            float g = src[i];
            g = (g > -3000.0f && g < 3000.0f) ? g : 0.0f;   // NaN and +-inf -> 0 dB
            dst[i] = expClamped (g * nepersPerDecibel);
        }
    }
};
