#include "BiquadFilter.h"

#include "ScopedFlushDenormals.h"
#include "VectorLanes.h"
#include "VectorOps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

// Every filter kernel (scalar, four- and eight-lane) must round exactly alike, also when the
// build targets a processor with fused multiply-add: keep products and sums separate.
#if defined (__clang__)
 #pragma clang fp contract (off)
#elif defined (__GNUC__)
 #pragma GCC optimize ("fp-contract=off")
#endif

// The pair kernels also come built for AVX (without fused multiply-add, so with the same
// results): its three-operand instructions save the register copies of the four-lane code.
#define KALVOR_PAIR_CLONES KALVOR_CLONED_FOR ("avx")

BiquadFilter::BiquadFilter (int32_t filterType, int32_t numStages)
    : type (filterType),
      stages (std::max<int32_t> (numStages, 1))
{
    states.assign ((size_t) numChannels * (size_t) stages, {});
}

void BiquadFilter::prepare (int32_t newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (std::max<int32_t> (newNumChannels, 0), newSampleRate);

    if ((float) newSampleRate != coefficients.sampleRate)
        dirty = true;

    coefficients.sampleRate = (float) newSampleRate;
    states.assign ((size_t) numChannels * (size_t) stages, {});
}

void BiquadFilter::reset()
{
}

void BiquadFilter::clearState() noexcept
{
    std::fill (states.begin(), states.end(), SectionState {});
}

bool BiquadFilter::isAtRest() const noexcept
{
    // Every bit of every value clear: the memory is one run of floats, looked at in one sweep.
    static_assert (sizeof (SectionState) == 2 * sizeof (float), "a section's memory is two floats in a row");
    return VectorOps::isSilent (reinterpret_cast<const float*> (states.data()), 2 * states.size());
}

BiquadFilter::SectionState BiquadFilter::getState (int32_t section, uint64_t channel) const noexcept
{
    if (channel >= (uint64_t) numChannels || section < 0 || section >= stages)
        return {};

    return states[(size_t) channel * (size_t) stages + (size_t) section];
}

void BiquadFilter::design (float frequency, float q, float gain) noexcept
{
    coefficients.design (frequency, q, gain, type);
    lastFrequency = frequency;
    lastQ = q;
    lastGain = gain;
    lastType = type;
    dirty = false;
}

void BiquadFilter::filterRun (float* samples, size_t n, SectionState* channelStates) const noexcept
{
    const float b0 = coefficients.b0, b1 = coefficients.b1, b2 = coefficients.b2;
    const float a1 = coefficients.a1, a2 = coefficients.a2;

    for (int32_t s = 0; s < stages; ++s)
    {
        float s1 = channelStates[s].s1;
        float s2 = channelStates[s].s2;

        for (size_t i = 0; i < n; ++i)
        {
            const float x = samples[i];
            const float y = b0 * x + s1;
            s1 = (b1 * x + s2) - a1 * y;
            s2 = b2 * x - a2 * y;
            samples[i] = y;
        }

        channelStates[s].s1 = s1;
        channelStates[s].s2 = s2;
    }
}

KALVOR_PAIR_CLONES bool BiquadFilter::filterPair (float* left, float* right, size_t n,
                               SectionState* leftStates, SectionState* rightStates) const noexcept
{
    typedef float Lanes __attribute__ ((vector_size (8)));
    typedef float Quad __attribute__ ((vector_size (16)));

    const Lanes b0 { coefficients.b0, coefficients.b0 }, b1 { coefficients.b1, coefficients.b1 },
                b2 { coefficients.b2, coefficients.b2 }, a1 { coefficients.a1, coefficients.a1 },
                a2 { coefficients.a2, coefficients.a2 };
    Lanes check {};

    for (int32_t s = 0; s < stages; ++s)
    {
        Lanes s1 { leftStates[s].s1, rightStates[s].s1 };
        Lanes s2 { leftStates[s].s2, rightStates[s].s2 };

        const auto tick = [&] (float l, float r)
        {
            const Lanes x { l, r };
            const Lanes y = b0 * x + s1;
            s1 = (b1 * x + s2) - a1 * y;
            s2 = b2 * x - a2 * y;
            return y;
        };

        // Four samples at a time, each channel's stored with one wide write: a reader that
        // follows with wide loads then finds whole stores to forward from.
        size_t i = 0;
        for (; i + 4 <= n; i += 4)
        {
            const Lanes y0 = tick (left[i], right[i]);
            const Lanes y1 = tick (left[i + 1], right[i + 1]);
            const Lanes y2 = tick (left[i + 2], right[i + 2]);
            const Lanes y3 = tick (left[i + 3], right[i + 3]);
            const Quad l { y0[0], y1[0], y2[0], y3[0] };
            const Quad r { y0[1], y1[1], y2[1], y3[1] };
            std::memcpy (left + i, &l, sizeof (l));
            std::memcpy (right + i, &r, sizeof (r));
        }

        for (; i < n; ++i)
        {
            const Lanes y = tick (left[i], right[i]);
            left[i] = y[0];
            right[i] = y[1];
        }

        leftStates[s] = { s1[0], s2[0] };
        rightStates[s] = { s1[1], s2[1] };
        check += s1 * 0.0f + s2 * 0.0f;
    }

    return ! std::isnan (check[0] + check[1]);
}

KALVOR_PAIR_CLONES bool BiquadFilter::cascadePair (const float* inLeft, const float* inRight, float* left, float* right, size_t n,
                                const BiquadCoefficients& f, const BiquadCoefficients& g,
                                SectionState* firstStates, SectionState* secondStates) noexcept
{
    // Lanes: [ first left, first right, second left, second right ]. At step i the first filter
    // takes sample i, the second the first's output for sample i - 1; each lane computes exactly
    // what filterPair computes. The input is read from inLeft / inRight, which may be left / right
    // themselves: every sample is read before its output is written.
    typedef float Quad __attribute__ ((vector_size (16)));
    typedef int QuadMask __attribute__ ((vector_size (16)));

    if (n == 0)
        return true;

    // The coefficients as stored, a1 a2 b0 b1 and a2 b0 b1 b2 of each filter, spread over the lanes.
    static_assert (offsetof (BiquadCoefficients, a2) == offsetof (BiquadCoefficients, a1) + sizeof (float)
                    && offsetof (BiquadCoefficients, b0) == offsetof (BiquadCoefficients, a2) + sizeof (float)
                    && offsetof (BiquadCoefficients, b1) == offsetof (BiquadCoefficients, b0) + sizeof (float)
                    && offsetof (BiquadCoefficients, b2) == offsetof (BiquadCoefficients, b1) + sizeof (float),
                   "a1 a2 b0 b1 b2 follow each other");
    const auto load = [] (const BiquadCoefficients& c, size_t offset)
    {
        Quad q;
        std::memcpy (&q, reinterpret_cast<const char*> (&c) + offset, sizeof (q));
        return q;
    };
    const Quad fa = load (f, offsetof (BiquadCoefficients, a1)), ga = load (g, offsetof (BiquadCoefficients, a1));
    const Quad fb = load (f, offsetof (BiquadCoefficients, a2)), gb = load (g, offsetof (BiquadCoefficients, a2));
    const Quad a1 = __builtin_shufflevector (fa, ga, 0, 0, 4, 4), a2 = __builtin_shufflevector (fa, ga, 1, 1, 5, 5);
    const Quad b0 = __builtin_shufflevector (fa, ga, 2, 2, 6, 6), b1 = __builtin_shufflevector (fa, ga, 3, 3, 7, 7);
    const Quad b2 = __builtin_shufflevector (fb, gb, 3, 3, 7, 7);

    // Both channels' memory of a one-section filter lies together: s1 s2 of the left, then of the right.
    static_assert (sizeof (SectionState) == 2 * sizeof (float), "s1 and s2 follow each other");
    Quad first, second;
    std::memcpy (&first, firstStates, sizeof (first));
    std::memcpy (&second, secondStates, sizeof (second));
    Quad s1 = __builtin_shufflevector (first, second, 0, 2, 4, 6);
    Quad s2 = __builtin_shufflevector (first, second, 1, 3, 5, 7);

    const auto tick = [&] (const Quad& x)
    {
        const Quad y = b0 * x + s1;
        s1 = (b1 * x + s2) - a1 * y;
        s2 = b2 * x - a2 * y;
        return y;
    };

    const QuadMask firstOnly { -1, -1, 0, 0 }, secondOnly { 0, 0, -1, -1 };

    // Step 0: the first filter only (the second keeps its memory).
    Quad y;
    {
        const Quad old1 = s1, old2 = s2;
        y = tick (Quad { inLeft[0], inRight[0], 0.0f, 0.0f });
        s1 = firstOnly ? s1 : old1;
        s2 = firstOnly ? s2 : old2;
    }

    /*  Four steps from i on: the inputs of samples i ... i + 3 (lanes 0 - 3 of l and r), the
        second filter's outputs for samples i - 1 ... i + 2 written with one store per channel,
        after the reads. With `last` set, the fourth step is the final one, of the second filter
        only: its input lanes of the first filter are left over, and that filter keeps its memory.
    */
    const auto fourSteps = [&] (const Quad& l, const Quad& r, size_t i, auto last)
    {
        const Quad pairs01 = __builtin_shufflevector (l, r, 0, 4, 1, 5);   // [ l0, r0, l1, r1 ]
        const Quad pairs23 = __builtin_shufflevector (l, r, 2, 6, 3, 7);

        const Quad y0 = tick (__builtin_shufflevector (pairs01, y, 0, 1, 4, 5));
        const Quad y1 = tick (__builtin_shufflevector (pairs01, y0, 2, 3, 4, 5));
        const Quad y2 = tick (__builtin_shufflevector (pairs23, y1, 0, 1, 4, 5));
        const Quad old1 = s1, old2 = s2;
        y = tick (__builtin_shufflevector (pairs23, y2, 2, 3, 4, 5));

        if constexpr (decltype (last)::value)
        {
            s1 = secondOnly ? s1 : old1;
            s2 = secondOnly ? s2 : old2;
        }

        const Quad high01 = __builtin_shufflevector (y0, y1, 2, 6, 3, 7);     // [ y0[2], y1[2], y0[3], y1[3] ]
        const Quad high23 = __builtin_shufflevector (y2, y, 2, 6, 3, 7);
        const Quad outLeft = __builtin_shufflevector (high01, high23, 0, 1, 4, 5);
        const Quad outRight = __builtin_shufflevector (high01, high23, 2, 3, 6, 7);
        std::memcpy (left + i - 1, &outLeft, sizeof (outLeft));
        std::memcpy (right + i - 1, &outRight, sizeof (outRight));
    };

    size_t i = 1;
    for (; i + 4 <= n; i += 4)
    {
        Quad l, r;
        std::memcpy (&l, inLeft + i, sizeof (l));
        std::memcpy (&r, inRight + i, sizeof (r));
        fourSteps (l, r, i, std::false_type());
    }

    if (n - i == 3)
    {
        // The last three samples and the final step as one more group of four (the usual case,
        // blocks of a multiple of four samples). The loads end at the block's last sample.
        Quad l, r;
        std::memcpy (&l, inLeft + n - 4, sizeof (l));
        std::memcpy (&r, inRight + n - 4, sizeof (r));
        fourSteps (__builtin_shufflevector (l, l, 1, 2, 3, 3), __builtin_shufflevector (r, r, 1, 2, 3, 3),
                   i, std::true_type());
    }
    else
    {
        for (; i < n; ++i)
        {
            y = tick (Quad { inLeft[i], inRight[i], y[0], y[1] });
            left[i - 1] = y[2];
            right[i - 1] = y[3];
        }

        // Step n: the second filter only.
        const Quad old1 = s1, old2 = s2;
        y = tick (Quad { 0.0f, 0.0f, y[0], y[1] });
        s1 = secondOnly ? s1 : old1;
        s2 = secondOnly ? s2 : old2;
        left[n - 1] = y[2];
        right[n - 1] = y[3];
    }

    first = __builtin_shufflevector (s1, s2, 0, 4, 1, 5);
    second = __builtin_shufflevector (s1, s2, 2, 6, 3, 7);
    std::memcpy (static_cast<void*> (firstStates), &first, sizeof (first));
    std::memcpy (static_cast<void*> (secondStates), &second, sizeof (second));

    const Quad check = s1 * 0.0f + s2 * 0.0f;
    return ! std::isnan ((check[0] + check[1]) + (check[2] + check[3]));
}

void BiquadFilter::clearPairsIfNotFinite (BiquadFilter& first, BiquadFilter& second) noexcept
{
    for (uint64_t c = 0; c < 2; ++c)
    {
        first.clearIfNotFinite (c);
        second.clearIfNotFinite (c);
    }
}

void BiquadFilter::processCascadeInRuns (BiquadFilter& first, const BiquadFilterParameters& firstParams,
                                         BiquadFilter& second, const BiquadFilterParameters& secondParams,
                                         float* const* channels, uint64_t numChannelsToProcess, uint64_t n,
                                         const float* const* sources)
{
    if (sources != nullptr)
        for (uint64_t c = 0; c < numChannelsToProcess; ++c)
            VectorOps::copy (sources[c], channels[c], (size_t) n);

    const uint64_t runLength = first.runLengthFor (firstParams, n);
    const bool together = numChannelsToProcess == 2 && first.numChannels >= 2 && second.numChannels >= 2
                       && first.stages == 1 && second.stages == 1 && runLength == second.runLengthFor (secondParams, n);

    if (! together)
    {
        first.processChannels (channels, numChannelsToProcess, n, firstParams);
        second.processChannels (channels, numChannelsToProcess, n, secondParams);
        return;
    }

    if (n == 0)
        return;

    const ScopedFlushDenormals noDenormals;

    // Non-finite state stays non-finite, so the memory the last run leaves tells.
    bool finite = true;

    for (uint64_t t = 0; t < n; t += runLength)
    {
        first.updateCoefficients (firstParams.frequency.at (t), firstParams.q.at (t), firstParams.gain.at (t));
        second.updateCoefficients (secondParams.frequency.at (t), secondParams.q.at (t), secondParams.gain.at (t));
        finite = cascadePair (channels[0] + t, channels[1] + t, channels[0] + t, channels[1] + t, (size_t) std::min (runLength, n - t),
                              first.coefficients, second.coefficients, first.states.data(), second.states.data());
    }

    if (! finite)
        clearPairsIfNotFinite (first, second);
}

void BiquadFilter::clearIfNotFinite (uint64_t channel) noexcept
{
    SectionState* const channelStates = states.data() + (size_t) channel * (size_t) stages;

    for (int32_t s = 0; s < stages; ++s)
    {
        if (! (std::isfinite (channelStates[s].s1) && std::isfinite (channelStates[s].s2)))
        {
            std::fill (channelStates, channelStates + stages, SectionState {});
            return;
        }
    }
}

void BiquadFilter::process (float* samples, uint64_t n, uint64_t channel, BiquadFilterParameters params)
{
    if (channel >= (uint64_t) numChannels || n == 0)
        return;

    const ScopedFlushDenormals noDenormals;

    SectionState* const channelStates = states.data() + (size_t) channel * (size_t) stages;

    const uint64_t runLength = runLengthFor (params, n);

    for (uint64_t t = 0; t < n; t += runLength)
    {
        updateCoefficients (params.frequency.at (t), params.q.at (t), params.gain.at (t));
        filterRun (samples + t, (size_t) std::min (runLength, n - t), channelStates);
    }

    clearIfNotFinite (channel);
}

void BiquadFilter::processChannels (float* const* channels, uint64_t numChannelsToProcess, uint64_t n,
                                    const BiquadFilterParameters& params)
{
    const uint64_t count = std::min<uint64_t> (numChannelsToProcess, (uint64_t) numChannels);

    if (count == 0 || n == 0)
        return;

    const ScopedFlushDenormals noDenormals;

    const uint64_t runLength = runLengthFor (params, n);

    // Non-finite state stays non-finite: what the last run leaves in the pairs tells.
    bool pairsFinite = true;

    for (uint64_t t = 0; t < n; t += runLength)
    {
        updateCoefficients (params.frequency.at (t), params.q.at (t), params.gain.at (t));
        const size_t length = (size_t) std::min (runLength, n - t);
        pairsFinite = true;

        for (uint64_t c = 0; c < count; c += 2)
        {
            SectionState* const first = states.data() + (size_t) c * (size_t) stages;

            if (c + 1 < count)
                pairsFinite = filterPair (channels[c] + t, channels[c + 1] + t, length, first, first + stages) && pairsFinite;
            else
                filterRun (channels[c] + t, length, first);
        }
    }

    const uint64_t checked = pairsFinite ? count - count % 2 : 0;
    for (uint64_t c = checked; c < count; ++c)
        clearIfNotFinite (c);
}
