/*
 * Implements the range mappings as in-place VectorOps passes over a limited count of values: each
 * clamps its input to the source range, then applies a chain of scale, offset and exp, ln or pow
 * steps. Frequency mappings work on the note scale, linear in the logarithm of Hz, between the
 * note numbers of minimum and maximum. Cubic mappings raise to 3 or to 1/3 using exponent vectors
 * shared by every call.
 */
#include "ParameterMapping.h"

#include "VectorOps.h"

#include <cmath>
#include <vector>

namespace
{
    constexpr float noteFloor = -1500.0f;
    constexpr float noteCeiling = 1499.0f;
    constexpr float hzToNoteScale = 0.1223122f;
    constexpr float noteLnFactor = 17.31234f;
    constexpr float noteExpFactor = 0.057762265f;
    constexpr float noteZeroHz = 8.175799f;

    /** The exponent vectors of the cubic mappings: 4096 threes and 4096 thirds. */
    struct ExponentVectors
    {
        ExponentVectors() : three ((size_t) maxMappingCount, 3.0f), third ((size_t) maxMappingCount, 1.0f / 3.0f) {}
        const std::vector<float> three;
        const std::vector<float> third;
    };

    const ExponentVectors& exponents()
    {
        // Built once, on the first cubic mapping, and reused by every later call and thread; C++
        // makes that first construction thread-safe.
        static const ExponentVectors vectors;
        return vectors;
    }

    size_t limitCount (int32_t count) noexcept
    {
        // Negative counts convert nothing and long ones are capped: -3 gives 0, 5000 gives 4096.
        return count <= 0 ? 0 : (size_t) (count > maxMappingCount ? maxMappingCount : count);
    }
}

float frequencyToNote (float hz) noexcept
{
    // Written as a negated comparison so NaN also returns the floor, like 0 Hz and negative input.
    if (! (hz > 0.0f))
        return noteFloor;

    return noteLnFactor * std::log (hzToNoteScale * hz);
}

float noteToFrequency (float note) noexcept
{
    // The floor maps back to 0 Hz, so frequencyToNote (0) round-trips to 0.
    if (note <= noteFloor)
        return 0.0f;

    if (note > noteCeiling)
        note = noteCeiling;

    return noteZeroHz * std::exp (noteExpFactor * note);
}

void logFrequencyFromNormalised (float minimum, float maximum, float* v, int32_t count) noexcept
{
    const auto n = limitCount (count);
    VectorOps::clampLowerInPlace (v, n, 0.0f);
    VectorOps::clampUpperInPlace (v, n, 1.0f);

    const float noteMin = frequencyToNote (minimum);
    const float noteMax = frequencyToNote (maximum);

    // Scales 0..1 onto the note range; the next three steps evaluate noteToFrequency's expression
    // without its floor and ceiling checks.
    VectorOps::mulCInPlace (v, noteMax - noteMin, n);
    VectorOps::addCInPlace (v, noteMin, n);
    VectorOps::mulCInPlace (v, noteExpFactor, n);
    VectorOps::exp (v, v, n);
    VectorOps::mulCInPlace (v, noteZeroHz, n);
}

void logFrequencyToNormalised (float minimum, float maximum, float* v, int32_t count) noexcept
{
    const auto n = limitCount (count);
    // With a positive minimum the clamp keeps every value positive for the logarithm.
    VectorOps::clampLowerInPlace (v, n, minimum);
    VectorOps::clampUpperInPlace (v, n, maximum);

    const float noteMin = frequencyToNote (minimum);
    const float noteMax = frequencyToNote (maximum);

    VectorOps::mulCInPlace (v, hzToNoteScale, n);
    VectorOps::ln (v, v, n);
    VectorOps::mulCInPlace (v, noteLnFactor, n);
    // Offsetting by the minimum's note and dividing by the note range maps minimum to 0 and
    // maximum to 1.
    VectorOps::addCInPlace (v, -noteMin, n);
    VectorOps::divC (v, noteMax - noteMin, v, n);
}

void cubicFromNormalised (float minimum, float maximum, float* v, int32_t count) noexcept
{
    const auto n = limitCount (count);
    VectorOps::clampLowerInPlace (v, n, 0.0f);
    VectorOps::clampUpperInPlace (v, n, 1.0f);
    // Example: range 0..100, normalised 0.5 becomes 0.125, then 12.5.
    VectorOps::pow (v, exponents().three.data(), v, n);
    VectorOps::mulCInPlace (v, maximum - minimum, n);
    VectorOps::addCInPlace (v, minimum, n);
}

void cubicToNormalised (float minimum, float maximum, float* v, int32_t count) noexcept
{
    const auto n = limitCount (count);
    VectorOps::clampLowerInPlace (v, n, minimum);
    VectorOps::clampUpperInPlace (v, n, maximum);
    VectorOps::addCInPlace (v, -minimum, n);
    VectorOps::divC (v, maximum - minimum, v, n);
    // Inverse of the example: 12.5 over range 0..100 becomes 0.125, then 0.5.
    VectorOps::pow (v, exponents().third.data(), v, n);
}
