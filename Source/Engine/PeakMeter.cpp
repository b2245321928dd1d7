#include "PeakMeter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined (__SSE2__) || defined (__x86_64__) || defined (_M_X64)
 #include <emmintrin.h>
 #define KALVOR_PEAK_SSE 1
#else
 #define KALVOR_PEAK_SSE 0
#endif

namespace
{
    /** Largest magnitude of a window (a multiple of 16 values, 16-byte aligned); NaN values are skipped. */
    float windowMaxAbs (const float* values, uint64_t n) noexcept
    {
       #if KALVOR_PEAK_SSE
        const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        __m128 m0 = _mm_setzero_ps(), m1 = m0, m2 = m0, m3 = m0;

        for (uint64_t i = 0; i < n; i += 16)
        {
            // max (a, m) keeps m when a is NaN
            m0 = _mm_max_ps (_mm_and_ps (_mm_load_ps (values + i), magnitude), m0);
            m1 = _mm_max_ps (_mm_and_ps (_mm_load_ps (values + i + 4), magnitude), m1);
            m2 = _mm_max_ps (_mm_and_ps (_mm_load_ps (values + i + 8), magnitude), m2);
            m3 = _mm_max_ps (_mm_and_ps (_mm_load_ps (values + i + 12), magnitude), m3);
        }

        alignas (16) float lanes[4];
        _mm_store_ps (lanes, _mm_max_ps (_mm_max_ps (m0, m1), _mm_max_ps (m2, m3)));
        return std::max (std::max (lanes[0], lanes[1]), std::max (lanes[2], lanes[3]));
       #else
        float m = 0.0f;
        for (uint64_t i = 0; i < n; ++i)
        {
            const float a = std::fabs (values[i]);
            m = a > m ? a : m;
        }
        return m;
       #endif
    }
}

PeakMeter::PeakMeter (bool offset)
    : offsetMode (offset)
{
}

float PeakMeter::toDecibels (float linear) noexcept
{
    // also maps NaN to the floor
    const float clipped = linear > 0.000001f ? linear : 0.000001f;
    return (float) (20.0 * std::log10 ((double) clipped));
}

void PeakMeter::process (float* samples, uint64_t n, uint64_t channel, ProcessBlockParameters)
{
    measure (samples, n, channel);
}

void PeakMeter::measure (const float* samples, uint64_t n, uint64_t channel) noexcept
{
    if (channel >= (uint64_t) maxChannels || n == 0)
        return;

    float* const ring = history[channel];
    uint64_t& writePos = writePositions[channel];

    // Only the last window of samples decides the level the block leaves behind.
    if (n >= window)
    {
        std::memcpy (ring, samples + n - window, window * sizeof (float));
        writePos = 0;
    }
    else
    {
        const uint64_t first = std::min (n, window - writePos);
        std::memcpy (ring + writePos, samples, first * sizeof (float));
        std::memcpy (ring, samples + first, (n - first) * sizeof (float));
        writePos = (writePos + n) % window;
    }

    static_assert (window % 16 == 0, "the peak search works in groups of 16");
    const float level = toDecibels (windowMaxAbs (ring, window));
    levels[channel] = offsetMode ? (float) std::max ((double) level + 100.0, 0.0) : level;
}
