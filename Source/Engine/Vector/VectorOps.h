#pragma once

#include <cstddef>
#include <cstring>

/**
    The engine's single-precision vector layer.

    Plain loops over float arrays that the compiler vectorises; every function
    works on at most a few thousand values, allocates nothing and never throws.
    Arithmetic follows IEEE single precision exactly (the build never uses
    -ffast-math), so NaN handling and signed zeros behave as written.

    Naming: functions ending in "InPlace" overwrite their first argument;
    the others read a source array and write a destination array (which may be
    the same array).
*/
struct VectorOps
{
    // Filling
    static void set (float value, float* dst, size_t n) noexcept;
    static void zero (float* dst, size_t n) noexcept                    { if (n > 0) std::memset (dst, 0, n * sizeof (float)); }
    static void copy (const float* src, float* dst, size_t n) noexcept  { if (n > 0 && src != dst) std::memmove (dst, src, n * sizeof (float)); }
    /** dst[i] = offset + slope * i, computed as in a linear ramp generator. */
    static void slope (float* dst, size_t n, float offset, float slope) noexcept;

    // Clamps: values below lower (or above upper) are replaced by that level.
    static void clampLower (const float* src, float* dst, size_t n, float lower) noexcept;
    static void clampUpper (const float* src, float* dst, size_t n, float upper) noexcept;
    static void clampLowerInPlace (float* v, size_t n, float lower) noexcept;
    static void clampUpperInPlace (float* v, size_t n, float upper) noexcept;
    /** In place: the lower clamp, then the upper one, in one pass. */
    static void clamp (float* v, size_t n, float lower, float upper) noexcept;
    /** Replaces values below lower by replacement (level replacement). */
    static void replaceBelow (float* v, size_t n, float lower, float replacement) noexcept;
    static void replaceAbove (float* v, size_t n, float upper, float replacement) noexcept;

    // Arithmetic with a constant
    static void addC (const float* src, float c, float* dst, size_t n) noexcept;
    static void subC (const float* src, float c, float* dst, size_t n) noexcept;
    /** dst = c - src */
    static void subCRev (const float* src, float c, float* dst, size_t n) noexcept;
    static void mulC (const float* src, float c, float* dst, size_t n) noexcept;
    static void divC (const float* src, float c, float* dst, size_t n) noexcept;
    /** dst = c / src */
    static void divCRev (const float* src, float c, float* dst, size_t n) noexcept;
    static void addCInPlace (float* v, float c, size_t n) noexcept;
    static void mulCInPlace (float* v, float c, size_t n) noexcept;

    // Arithmetic between vectors: dst = a op b
    static void add (const float* a, const float* b, float* dst, size_t n) noexcept;
    static void sub (const float* a, const float* b, float* dst, size_t n) noexcept;
    static void mul (const float* a, const float* b, float* dst, size_t n) noexcept;
    static void div (const float* a, const float* b, float* dst, size_t n) noexcept;
    /** dst += src * c */
    static void addProductC (const float* src, float c, float* dst, size_t n) noexcept;
    static void minEvery (const float* a, const float* b, float* dst, size_t n) noexcept;
    static void maxEvery (const float* a, const float* b, float* dst, size_t n) noexcept;

    // Transcendental functions, element-wise
    static void exp (const float* src, float* dst, size_t n) noexcept;
    static void ln (const float* src, float* dst, size_t n) noexcept;
    static void log10 (const float* src, float* dst, size_t n) noexcept;
    /** dst = a ^ b element-wise. */
    static void pow (const float* a, const float* b, float* dst, size_t n) noexcept;
    static void sin (const float* src, float* dst, size_t n) noexcept;
    static void cos (const float* src, float* dst, size_t n) noexcept;
    static void atan (const float* src, float* dst, size_t n) noexcept;
    static void tanh (const float* src, float* dst, size_t n) noexcept;
    static void abs (const float* src, float* dst, size_t n) noexcept;

    // Reductions
    static float max (const float* src, size_t n) noexcept;
    static float min (const float* src, size_t n) noexcept;
    static float maxAbs (const float* src, size_t n) noexcept;
    static float sum (const float* src, size_t n) noexcept;
    /** True when all n values compare equal to the first (n > 0; NaN never does). */
    static bool allEqual (const float* src, size_t n) noexcept;
    /** True when every value is +0.0 exactly (all bits clear): digital silence. */
    static bool isSilent (const float* src, size_t n) noexcept;

    // Aligned storage for block buffers (64-byte aligned, zeroed).
    static float* allocate (size_t n);
    static void release (float* p) noexcept;
};
