/*
 * Implements the engine's element-wise float block functions: fills, ramps, clamps, arithmetic
 * with a constant or a second array, per-sample standard-library math, reductions, a silence test
 * and 64-byte aligned allocation. Loops marked with the clone attribute are built for AVX2 and for
 * the baseline, and the loader picks one. allEqual instead goes through LaneBuilds, which picks
 * eight or four lanes at run time. max, min, maxAbs and sum return 0 for an empty block, and
 * buffers from allocate go back through release.
 */
#include "VectorOps.h"

#include "VectorLanes.h"

#if defined (__GNUC__)     // GCC and clang
 #pragma GCC diagnostic ignored "-Wpsabi"     // eight-lane vectors only live inside the AVX2 build below
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <new>

// The element-wise loops are built twice, for AVX2 (eight lanes) and for the x86-64 baseline,
// and the loader picks one. Without fused multiply-add either way, both give the same bits.
#define KALVOR_VECTOR_CLONES KALVOR_CLONED_FOR ("avx2")

KALVOR_VECTOR_CLONES void VectorOps::set (float value, float* dst, size_t n) noexcept { for (size_t i = 0; i < n; ++i) dst[i] = value; }

// Writes dst[i] = offset + slopeValue * i. For example, offset 1 and slope 0.5 give 1, 1.5, 2,
// 2.5.
void VectorOps::slope (float* dst, size_t n, float offset, float slopeValue) noexcept
{
    // A 32-bit counter converts to float in one vector instruction; block
    // lengths never come near its limit, and the products are the same.
    const auto count = (int32_t) std::min<size_t> (n, (size_t) INT32_MAX);

    for (int32_t i = 0; i < count; ++i)
        dst[i] = offset + slopeValue * (float) i;

    // Runs only for indices past INT32_MAX, with the same formula on a size_t index.
    for (size_t i = (size_t) count; i < n; ++i)
        dst[i] = offset + slopeValue * (float) i;
}

// A NaN sample fails the comparison and is copied unchanged. src and dst may be the same buffer,
// which the in-place forms below rely on.
KALVOR_VECTOR_CLONES void VectorOps::clampLower (const float* src, float* dst, size_t n, float lower) noexcept
{
    for (size_t i = 0; i < n; ++i)
        dst[i] = src[i] < lower ? lower : src[i];
}

KALVOR_VECTOR_CLONES void VectorOps::clampUpper (const float* src, float* dst, size_t n, float upper) noexcept
{
    for (size_t i = 0; i < n; ++i)
        dst[i] = src[i] > upper ? upper : src[i];
}

void VectorOps::clampLowerInPlace (float* v, size_t n, float lower) noexcept  { clampLower (v, v, n, lower); }
void VectorOps::clampUpperInPlace (float* v, size_t n, float upper) noexcept  { clampUpper (v, v, n, upper); }

// The lower bound is applied before the upper one, so when lower exceeds upper every value ends at
// upper. For example, lower 2, upper 1 and v 0 go 0 to 2 to 1.
KALVOR_VECTOR_CLONES void VectorOps::clamp (float* v, size_t n, float lower, float upper) noexcept
{
    for (size_t i = 0; i < n; ++i)
    {
        const float x = v[i] < lower ? lower : v[i];
        v[i] = x > upper ? upper : x;
    }
}

// Unlike clampLower, this writes an arbitrary replacement rather than the bound itself. NaN values
// are never replaced, because the comparison with NaN is false.
void VectorOps::replaceBelow (float* v, size_t n, float lower, float replacement) noexcept
{
    for (size_t i = 0; i < n; ++i)
        if (v[i] < lower)
            v[i] = replacement;
}

void VectorOps::replaceAbove (float* v, size_t n, float upper, float replacement) noexcept
{
    for (size_t i = 0; i < n; ++i)
        if (v[i] > upper)
            v[i] = replacement;
}

KALVOR_VECTOR_CLONES void VectorOps::addC (const float* src, float c, float* dst, size_t n) noexcept    { for (size_t i = 0; i < n; ++i) dst[i] = src[i] + c; }
KALVOR_VECTOR_CLONES void VectorOps::subC (const float* src, float c, float* dst, size_t n) noexcept    { for (size_t i = 0; i < n; ++i) dst[i] = src[i] - c; }
KALVOR_VECTOR_CLONES void VectorOps::subCRev (const float* src, float c, float* dst, size_t n) noexcept { for (size_t i = 0; i < n; ++i) dst[i] = c - src[i]; }
KALVOR_VECTOR_CLONES void VectorOps::mulC (const float* src, float c, float* dst, size_t n) noexcept    { for (size_t i = 0; i < n; ++i) dst[i] = src[i] * c; }
KALVOR_VECTOR_CLONES void VectorOps::divC (const float* src, float c, float* dst, size_t n) noexcept    { for (size_t i = 0; i < n; ++i) dst[i] = src[i] / c; }
KALVOR_VECTOR_CLONES void VectorOps::divCRev (const float* src, float c, float* dst, size_t n) noexcept { for (size_t i = 0; i < n; ++i) dst[i] = c / src[i]; }
void VectorOps::addCInPlace (float* v, float c, size_t n) noexcept                 { addC (v, c, v, n); }
void VectorOps::mulCInPlace (float* v, float c, size_t n) noexcept                 { mulC (v, c, v, n); }

KALVOR_VECTOR_CLONES void VectorOps::add (const float* a, const float* b, float* dst, size_t n) noexcept { for (size_t i = 0; i < n; ++i) dst[i] = a[i] + b[i]; }
KALVOR_VECTOR_CLONES void VectorOps::sub (const float* a, const float* b, float* dst, size_t n) noexcept { for (size_t i = 0; i < n; ++i) dst[i] = a[i] - b[i]; }
KALVOR_VECTOR_CLONES void VectorOps::mul (const float* a, const float* b, float* dst, size_t n) noexcept { for (size_t i = 0; i < n; ++i) dst[i] = a[i] * b[i]; }
KALVOR_VECTOR_CLONES void VectorOps::div (const float* a, const float* b, float* dst, size_t n) noexcept { for (size_t i = 0; i < n; ++i) dst[i] = a[i] / b[i]; }
// Accumulates into dst, so dst must already hold the running values before the call.
KALVOR_VECTOR_CLONES void VectorOps::addProductC (const float* src, float c, float* dst, size_t n) noexcept { for (size_t i = 0; i < n; ++i) dst[i] += src[i] * c; }
// b[i] is taken only when strictly smaller (or larger, in maxEvery), so a NaN in b yields a[i],
// and a NaN in a stays in the result.
KALVOR_VECTOR_CLONES void VectorOps::minEvery (const float* a, const float* b, float* dst, size_t n) noexcept { for (size_t i = 0; i < n; ++i) dst[i] = b[i] < a[i] ? b[i] : a[i]; }
KALVOR_VECTOR_CLONES void VectorOps::maxEvery (const float* a, const float* b, float* dst, size_t n) noexcept { for (size_t i = 0; i < n; ++i) dst[i] = b[i] > a[i] ? b[i] : a[i]; }

// These use the standard library per sample, not FastMath's approximations, and are not built
// twice.
void VectorOps::exp (const float* src, float* dst, size_t n) noexcept   { for (size_t i = 0; i < n; ++i) dst[i] = std::exp (src[i]); }
void VectorOps::ln (const float* src, float* dst, size_t n) noexcept    { for (size_t i = 0; i < n; ++i) dst[i] = std::log (src[i]); }
void VectorOps::log10 (const float* src, float* dst, size_t n) noexcept { for (size_t i = 0; i < n; ++i) dst[i] = std::log10 (src[i]); }
void VectorOps::pow (const float* a, const float* b, float* dst, size_t n) noexcept { for (size_t i = 0; i < n; ++i) dst[i] = std::pow (a[i], b[i]); }
void VectorOps::sin (const float* src, float* dst, size_t n) noexcept   { for (size_t i = 0; i < n; ++i) dst[i] = std::sin (src[i]); }
void VectorOps::cos (const float* src, float* dst, size_t n) noexcept   { for (size_t i = 0; i < n; ++i) dst[i] = std::cos (src[i]); }
void VectorOps::atan (const float* src, float* dst, size_t n) noexcept  { for (size_t i = 0; i < n; ++i) dst[i] = std::atan (src[i]); }
void VectorOps::tanh (const float* src, float* dst, size_t n) noexcept  { for (size_t i = 0; i < n; ++i) dst[i] = std::tanh (src[i]); }
KALVOR_VECTOR_CLONES void VectorOps::abs (const float* src, float* dst, size_t n) noexcept   { for (size_t i = 0; i < n; ++i) dst[i] = std::fabs (src[i]); }

// Starts from the first sample. A later NaN never replaces the running value, but a NaN first
// sample stays the result, since no comparison with it is true.
float VectorOps::max (const float* src, size_t n) noexcept
{
    float m = n > 0 ? src[0] : 0.0f;
    for (size_t i = 1; i < n; ++i)
        m = src[i] > m ? src[i] : m;
    return m;
}

float VectorOps::min (const float* src, size_t n) noexcept
{
    float m = n > 0 ? src[0] : 0.0f;
    for (size_t i = 1; i < n; ++i)
        m = src[i] < m ? src[i] : m;
    return m;
}

// Starts from 0, so the result is never negative. For example, {-3, 2} gives 3.
float VectorOps::maxAbs (const float* src, size_t n) noexcept
{
    float m = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        const float a = std::fabs (src[i]);
        m = a > m ? a : m;
    }
    return m;
}

namespace
{
    // Compares every sample with the first. NaN compares unequal to itself, so a NaN first value
    // clears the starting mask and the answer is false. Whole chunks are ANDed without an early
    // exit, and the leftover samples are checked one at a time. For example, with n 10 and four
    // lanes, lanes cover samples 0 to 7 and the scalar loop covers 8 and 9. +0 and -0 count as
    // equal.
    struct AllEqual
    {
        template <int N>
        static KALVOR_ALWAYS_INLINE bool run (const float* src, size_t n) noexcept
        {
            using L = VectorLanes<N>;
            const float first = src[0];
            const auto reference = L::splat (first);
            typename L::Ints same = reference == reference;     // all set unless NaN
            size_t i = 0;
            for (; i + N <= n; i += N)
                same &= L::load (src + i) == reference;

            if (! L::allSet (same))
                return false;

            for (; i < n; ++i)
                if (! (src[i] == first))
                    return false;
            return true;
        }
    };
}

// Both builds give the same answer, so the run-time choice only affects speed.
bool VectorOps::allEqual (const float* src, size_t n) noexcept
{
    return LaneBuilds<AllEqual, bool (const float*, size_t)>::run (src, n);
}

// Tests raw bit patterns, so the result is true only when every sample is +0.0. A -0.0 (its sign
// bit) or any denormal makes it false. The leftover samples all fold into the first accumulator,
// and an empty block is silent.
bool VectorOps::isSilent (const float* src, size_t n) noexcept
{
    // Eight independent ORs of the bit patterns, so the loop runs in vector lanes.
    uint32_t bits[8] = {};
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        uint32_t chunk[8];
        std::memcpy (chunk, src + i, sizeof (chunk));
        for (size_t l = 0; l < 8; ++l)
            bits[l] |= chunk[l];
    }
    for (; i < n; ++i)
    {
        uint32_t b;
        std::memcpy (&b, src + i, sizeof (b));
        bits[0] |= b;
    }
    return ((bits[0] | bits[1]) | (bits[2] | bits[3]) | (bits[4] | bits[5]) | (bits[6] | bits[7])) == 0;
}

// One accumulator in index order, so the rounding, and the result, depend on the order of the
// samples.
float VectorOps::sum (const float* src, size_t n) noexcept
{
    float s = 0.0f;
    for (size_t i = 0; i < n; ++i)
        s += src[i];
    return s;
}

// The size is rounded up to whole 64-byte lines, and holds at least one float. For example, 20
// floats are 80 bytes, which becomes 128. The padding is zeroed too. Failure throws bad_alloc
// instead of returning null.
float* VectorOps::allocate (size_t n)
{
    const size_t bytes = ((std::max<size_t> (n, 1) * sizeof (float) + 63) / 64) * 64;
    auto* p = static_cast<float*> (std::aligned_alloc (64, bytes));
    if (p == nullptr)
        throw std::bad_alloc();
    std::memset (p, 0, bytes);
    return p;
}

// Frees memory from allocate, which came from aligned_alloc, so free is the matching release.
void VectorOps::release (float* p) noexcept  { std::free (p); }
