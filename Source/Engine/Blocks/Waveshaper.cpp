/*
 * Waveshapes audio in place: process adds an optional bias, bends each sample through the curve
 * chosen by type, then optionally adds a sine fold and runs the DC filter. The soft clip has a
 * fast path: a block whose samples all stay below the knee is left untouched. Otherwise, one pass
 * hard-limits the samples above the knee and collects the positions inside it, and a second pass
 * bends only those. The knee positions go into kneeIndices, sized to maxBlockSize, so every call
 * longer than that is cut into chunks first. interpolateTable is a separate linear table lookup
 * with clamped ends.
 */
#include "Waveshaper.h"

#include "FastMath.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Multiplying a dB value by this and taking exp gives 10^(dB/20); for example, -6 dB becomes
    // exp(-0.691), about 0.501.
    constexpr float decibelsToExponent = 0.115129255f;   // ln(10) / 20

    inline float clampUnit (float x) noexcept
    {
        // A NaN fails both comparisons and passes through unchanged.
        return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
    }

    inline float signOf (float x) noexcept
    {
        // Returns 0 for zero and for NaN.
        return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
    }

    /** The soft clip's gain in dB at a level L in dB, for a knee half-width T > 0. */
    inline float kneeGain (float L, float T) noexcept
    {
        // The three pieces join smoothly. At L = T the quadratic gives -(2T)^2/(4T) = -T, the same
        // as -L, and at L = -T it gives 0. With T = 6 and L = 0 the gain is -36/24 = -1.5 dB.
        // Above T the gain -L brings the output level to 0 dB, magnitude 1.
        if (L >= T)
            return -L;
        if (L > -T)
            return -(L + T) * (L + T) / (4.0f * T);
        return 0.0f;
    }

    /** Soft clip of one sample with T > 0, given the thresholds 10^(-T/20) and 10^(T/20). */
    inline float softClipSample (float x, float T, float lower, float upper) noexcept
    {
        const float a = std::fabs (x);

        if (a <= lower)       // gain 0 dB
            return x;
        if (a >= upper)       // output magnitude 1
            return x > 0.0f ? 1.0f : -1.0f;
        // A NaN fails both threshold tests above; this test returns it unchanged instead of taking
        // its log.
        if (! (a == a))
            return x;

        // The clamp keeps log10 finite, so levels below 1e-6 read as -120 dB. The final clampUnit
        // catches rounding just past magnitude 1.
        const float L = 20.0f * std::log10 (std::min (std::max (a, 0.000001f), 3.40282347e38f));
        return clampUnit (x * std::exp (kneeGain (L, T) * decibelsToExponent));
    }
}

// kneeIndices holds one index per sample, so softClipBlock must never get more than maxBlockSize
// samples.
Waveshaper::Waveshaper()
    : kneeIndices (maxBlockSize)
{
    blockSize = maxBlockSize;
}

void Waveshaper::prepare (int32_t newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);
    dcFilter.prepare (newNumChannels, newSampleRate);
}

void Waveshaper::reset()
{
    // Only the DC filter has memory; the curves themselves are stateless.
    dcFilter.reset();
}

void Waveshaper::updateSoftClipThresholds (float T) noexcept
{
    // Two double-precision powers: computed again only when the drive changes.
    lowerThreshold = (float) std::pow (10.0, -(double) T / 20.0);
    // With T = 6 the knee runs from about 0.501 to 1.995 in magnitude.
    upperThreshold = (float) std::pow (10.0, (double) T / 20.0);
    thresholdDrive = T;
}

namespace
{
    /** True when some sample's magnitude exceeds the level (NaN never does). */
    bool anyAbove (const float* samples, size_t n, float level) noexcept
    {
        // In the SSE2 part, clearing the sign bit gives |x|, and OR-ing the compare masks
        // remembers any lane above the level. The scalar loop then covers only the samples left
        // after the last whole group of four.
        size_t i = 0;
       #if KALVOR_FASTMATH_SSE2
        const __m128 signBits = _mm_set1_ps (-0.0f), limit = _mm_set1_ps (level);
        __m128 above = _mm_setzero_ps();
        for (; i + 4 <= n; i += 4)
            above = _mm_or_ps (above, _mm_cmpgt_ps (_mm_andnot_ps (signBits, _mm_loadu_ps (samples + i)), limit));
        if (_mm_movemask_ps (above) != 0)
            return true;
       #endif
        for (; i < n; ++i)
            if (std::fabs (samples[i]) > level)
                return true;
        return false;
    }
}

// The precondition is n <= maxBlockSize, because of the knees array. A constant drive takes the
// two-pass path; a per-sample drive works out thresholds for each sample.
void Waveshaper::softClipBlock (float* samples, size_t n, const ParameterSignal& drive) noexcept
{
    uint32_t* const knees = kneeIndices.data();
    const auto thresholds = [this] (float T, float& lower, float& upper) { softClipThresholds (T, lower, upper); };

    if (! drive.isPerSample())
    {
        const float T = drive.value;

        // A drive of zero, a negative drive or a NaN drive all hard clip to [-1, 1].
        if (! (T > 0.0f))    // no knee: a hard clip (NaN drive included)
        {
            for (size_t i = 0; i < n; ++i)
                samples[i] = clampUnit (samples[i]);
            return;
        }

        float lower, upper;
        // Working out thresholds for a very small T can round both edges to 1.0f. The early exit
        // is then skipped, and the passes below simply hard clip.
        thresholds (T, lower, upper);

        // Most blocks stay below the knee, which leaves every sample as it is.
        if (lower < upper && ! anyAbove (samples, n, lower))
            return;

        // First pass, without branches: samples below the knee stay, samples above it become +-1,
        // and the positions of the samples inside the knee are collected ...
        size_t kneeCount = 0;

        for (size_t i = 0; i < n; ++i)
        {
            const float x = samples[i];
            const float a = std::fabs (x);
            // The index is written every time, but kneeCount only advances inside the knee, so the
            // slot is overwritten unless that sample needed bending. With T = 6 and samples 0.2,
            // 0.8, 3.0: 0.2 stays, 0.8 goes to knees[0], and 3.0 becomes 1. A NaN matches neither
            // test and stays as it is.
            const float limited = x > 0.0f ? 1.0f : -1.0f;
            samples[i] = a >= upper ? limited : x;
            knees[kneeCount] = (uint32_t) i;
            kneeCount += (a > lower && a < upper) ? 1 : 0;
        }

        // ... which the second pass bends.
        for (size_t k = 0; k < kneeCount; ++k)
        {
            float& x = samples[knees[k]];
            x = softClipSample (x, T, lower, upper);
        }

        return;
    }

    for (size_t i = 0; i < n; ++i)
    {
        const float T = drive.perSample[i];

        // Same rule as the constant case, checked for each sample.
        if (! (T > 0.0f))
        {
            samples[i] = clampUnit (samples[i]);
            continue;
        }

        float lower, upper;
        thresholds (T, lower, upper);
        samples[i] = softClipSample (samples[i], T, lower, upper);
    }
}

namespace
{
    /** True when some sample of some channel exceeds the level in magnitude (NaN never does). */
    __attribute__ ((always_inline)) inline bool anyAboveIn (const float* const* channels, uint64_t count, size_t n, float level) noexcept
    {
       #if KALVOR_FASTMATH_SSE2
        const __m128 signBits = _mm_set1_ps (-0.0f), limit = _mm_set1_ps (level);
        __m128 above = _mm_setzero_ps();
        // Whole groups of four go through SSE2. The scalar loop below handles the rest of every
        // channel, or all samples when SSE2 is off (whole = 0).
        const size_t whole = n & ~(size_t) 3;
        // For two channels, both are tested in a single loop, giving one OR per four-sample step.
        if (count == 2)
        {
            // a stereo pair in one sweep
            const float* const left = channels[0];
            const float* const right = channels[1];
            for (size_t i = 0; i < whole; i += 4)
                above = _mm_or_ps (above, _mm_or_ps (_mm_cmpgt_ps (_mm_andnot_ps (signBits, _mm_loadu_ps (left + i)), limit),
                                                     _mm_cmpgt_ps (_mm_andnot_ps (signBits, _mm_loadu_ps (right + i)), limit)));
        }
        else for (uint64_t c = 0; c < count; ++c)
        {
            const float* const samples = channels[c];
            for (size_t i = 0; i < whole; i += 4)
                above = _mm_or_ps (above, _mm_cmpgt_ps (_mm_andnot_ps (signBits, _mm_loadu_ps (samples + i)), limit));
        }
        if (_mm_movemask_ps (above) != 0)
            return true;
        if (whole == n)
            return false;
       #else
        const size_t whole = 0;
       #endif
        for (uint64_t c = 0; c < count; ++c)
            for (size_t i = whole; i < n; ++i)
                if (std::fabs (channels[c][i]) > level)
                    return true;
        return false;
    }
}

// The drive is constant for all channels. A drive of zero or below, or NaN, skips the check and
// hard clips.
void Waveshaper::softClipChannels (float* const* channels, uint64_t numChannelsToClip, uint64_t n, float drive) noexcept
{
    // Most blocks stay below the knee in every channel, which leaves every sample as it is: one
    // look over all of them settles it (the knee edges are kept from the last block's drive).
    if (drive > 0.0f)
    {
        float lower, upper;
        softClipThresholds (drive, lower, upper);

        if (lower < upper && ! anyAboveIn (channels, numChannelsToClip, (size_t) n, lower))
            return;
    }

    // Reached when the drive gives no knee, or when some sample in some channel lies above the
    // lower edge.
    clipChannels (channels, numChannelsToClip, n, drive);
}

void Waveshaper::clipChannels (float* const* channels, uint64_t numChannelsToClip, uint64_t n, float drive) noexcept
{
    const ParameterSignal constantDrive = ParameterSignal::constant (drive);

    // Each channel is cut into maxBlockSize chunks to stay within kneeIndices. Each chunk repeats
    // its own below-knee check inside softClipBlock.
    for (uint64_t c = 0; c < numChannelsToClip; ++c)
        for (uint64_t done = 0; done < n; done += maxBlockSize)
            softClipBlock (channels[c] + done, (size_t) std::min<uint64_t> (maxBlockSize, n - done), constantDrive);
}

void Waveshaper::shape (float* samples, size_t n, const ParameterSignal& drive) noexcept
{
    // Each curve gets the sample and the drive for that same index. A constant drive gives the
    // same value at every index.
    const auto forEach = [&] (auto&& curve)
    {
        for (size_t i = 0; i < n; ++i)
            samples[i] = curve (samples[i], drive.at (i));
    };

    switch (type)
    {
        case hardClip:
            forEach ([] (float x, float) { return clampUnit (x); });
            break;

        case cubic:
            forEach ([] (float x, float)
            {
                x = clampUnit (x);
                // At x = 1 this gives 1.5 * (2/3) = 1, and the slope at zero is 1.5. The clamp
                // keeps the cubic from turning back past ±1.
                return 1.5f * (x - x * x * x / 3.0f);
            });
            break;

        case hyperbolicTangent:
            forEach ([] (float x, float d)
            {
                const float k = 10.0f * d + 0.5f;
                const float norm = std::tanh (k);
                // Dividing by tanh(k) maps x = 1 to exactly 1. When k is 0, which happens at d =
                // -0.05, the sample passes unchanged instead of dividing by zero.
                return norm != 0.0f ? std::tanh (k * x) / norm : x;
            });
            break;

        case exponential:
            forEach ([] (float x, float d)
            {
                const float k = 10.0f * d + 0.5f;
                // For each sign one of the two terms is zero, so the curve is odd: f(-x) = -f(x).
                return (1.0f - std::exp (-k * std::max (x, 0.0f))) + (std::exp (k * std::min (x, 0.0f)) - 1.0f);
            });
            break;

        case sine:
            forEach ([] (float x, float) { return std::sin (1.57079637f * x); });
            break;

        case chebyshev2:
            // The Chebyshev polynomials grow fast beyond [-1, 1], so every one of them is clamped.
            forEach ([] (float x, float) { return clampUnit (2.0f * x * x - 1.0f); });
            break;

        case chebyshev3:
            forEach ([] (float x, float) { return clampUnit (4.0f * x * x * x - 3.0f * x); });
            break;

        case chebyshev4:
            forEach ([] (float x, float)
            {
                const float x2 = x * x;
                return clampUnit (8.0f * x2 * x2 - 8.0f * x2 + 1.0f);
            });
            break;

        case chebyshev5:
            forEach ([] (float x, float)
            {
                const float x2 = x * x;
                return clampUnit (16.0f * x2 * x2 * x - 20.0f * x2 * x + 5.0f * x);
            });
            break;

        case rational:
        {
            // A zero drive makes a zero, and the curve x * 1 / 1 then leaves every sample as it
            // is.
            if (! drive.isPerSample() && drive.value == 0.0f)
                break;

            // A per-sample drive is skipped only if its first value is zero and all n values are
            // equal, which means all are zero.
            if (drive.isPerSample() && drive.perSample[0] == 0.0f
                 && *std::min_element (drive.perSample, drive.perSample + n) == *std::max_element (drive.perSample, drive.perSample + n))
                break;

            const float s = positiveCurve ? 1.0f : -1.0f;
            forEach ([s] (float x, float d)
            {
                // At |x| = 1 the curve gives ±1 for any a. With d = 1 and x = 0.5: a positive
                // curve (a = 0.98) gives 0.01/1.0 = 0.01, and a negative one (a = -0.98) gives
                // 0.99.
                const float a = s * 0.98f * d;
                const float denominator = 1.0f + a - 2.0f * a * std::fabs (x);
                return denominator != 0.0f ? x * (1.0f - a) / denominator : x;
            });
            break;
        }

        case power:
            forEach ([] (float x, float d)
            {
                // Zero short-circuits here, so pow never sees 0 with a negative exponent when d >
                // 4/3.
                if (x == 0.0f)
                    return 0.0f;
                // With d = 1 the exponent is 0.25, so 0.5 becomes about 0.841, and the sign is
                // kept.
                return signOf (x) * std::pow (std::fabs (x), 1.0f - 0.75f * d);
            });
            break;

        case arctangent:
            forEach ([] (float x, float d)
            {
                const float b = 6.0f * d + 1.0f;
                const float norm = (0.1f * d + 1.0f) * std::atan (b);
                const float first = norm != 0.0f ? std::atan (b * x) / norm : x;
                const float second = 1.0f - 0.15f * d * (std::atan (2.0f * x + 1.0f) / std::atan (2.0f) + 1.0f);
                const float third = 0.26f * d * (1.0f - std::cos (18.849556f * std::min (std::max (x, 0.0f), 1.0f / 3.0f)));
                return first * second + third;
            });
            break;

        case softClip:
            softClipBlock (samples, n, drive);
            break;

        default:
            break;
    }
}

void Waveshaper::process (float* samples, uint64_t n, uint64_t channel, WaveshaperParameters params)
{
    if (params.bias.isPerSample())
    {
        // The bias is scaled by 0.01 before it is added; a constant bias of zero skips the loop.
        for (uint64_t i = 0; i < n; ++i)
            samples[i] += params.bias.perSample[i] * 0.01f;
    }
    else if (params.bias.value != 0.0f)
    {
        const float offset = params.bias.value * 0.01f;
        for (uint64_t i = 0; i < n; ++i)
            samples[i] += offset;
    }

    // A soft clip that already fits in one knee buffer goes straight to softClipBlock. Every other
    // case goes through shape in chunks.
    if (type == softClip && n <= maxBlockSize)
        softClipBlock (samples, (size_t) n, params.drive);     // the output clip: straight to its block
    else for (uint64_t done = 0; done < n; done += maxBlockSize)
    {
        const size_t count = (size_t) std::min<uint64_t> (maxBlockSize, n - done);
        // A per-sample drive is shifted by done, so index i of the chunk reads the drive of sample
        // done + i.
        const ParameterSignal drive = params.drive.isPerSample()
                                        ? ParameterSignal { params.drive.value, params.drive.perSample + done, true }
                                        : params.drive;
        shape (samples + done, count, drive);
    }

    // The fold reads foldAmount and foldRate across the whole n, not in chunks, and adds a sine
    // ripple on top of the shaped sample.
    if (foldEnabled && type != hardClip)
    {
        for (uint64_t i = 0; i < n; ++i)
        {
            const float x = samples[i];
            samples[i] = x + 0.3f * params.foldAmount.at (i)
                               * std::sin (15.707963f * x * (5.0f * params.foldRate.at (i) + 0.1f));
        }
    }

    if (dcFilterEnabled)
        dcFilter.process (samples, n, channel, { ParameterSignal::constant (20.0f), ParameterSignal::constant (-3.0f),
                                                 ParameterSignal::constant (0.0f) });
}

// Linear interpolation between neighbouring table entries. Positions below 0 give the first entry.
// Positions at or past the last index, or NaN, give the last entry. An empty table gives zeros.
void interpolateTable (const float* positions, const float* table, size_t tableLength, float* out, size_t count) noexcept
{
    if (tableLength == 0)
    {
        std::fill (out, out + count, 0.0f);
        return;
    }

    const float last = (float) (tableLength - 1);

    for (size_t i = 0; i < count; ++i)
    {
        const float p = positions[i];

        if (p < 0.0f)
        {
            out[i] = table[0];
        }
        else if (p < last)
        {
            const float c = std::floor (p);
            const float f = p - c;
            const size_t index = (size_t) c;
            // Because p < last, index + 1 never passes the last entry. For example, p = 2.25 gives
            // 0.75 * table[2] + 0.25 * table[3].
            out[i] = (float) ((double) table[index] * (double) (1.0f - f) + (double) (f * table[index + 1]));
        }
        else
        {
            out[i] = table[tableLength - 1];
        }
    }
}
