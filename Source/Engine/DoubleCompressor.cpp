#include "DoubleCompressor.h"

#include "FastMath.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float levelFloorDb = -120.0f;         // 20 log10 (0.000001)
    constexpr float levelCeilingDb = 770.630f;      // 20 log10 (3.40282347e38)
    constexpr float rawMagnitudeFloor = 1.0e-30f;   // keeps the unclamped level finite

    // Gains beyond this are taken as garbage (a non-finite parameter) and ignored.
    inline float sanitiseGain (float g) noexcept    { return (g > -3000.0f && g < 3000.0f) ? g : 0.0f; }

    enum Scratch
    {
        level = 0,          // detector level in dB, floor -120
        rawLevel = 1,       // detector level in dB without the -120 floor
        falling = 2,        // per-sample smoothing coefficient while the gain falls
        rising = 3,         // ... while it rises
        target = 4,         // static gain of the stage being computed
        stageGain = 6,      // smoothed gain of the stage being computed
        totalGain = 7       // sum of both stages, dB, then linear
    };
}

DoubleCompressor::DoubleCompressor (const ScratchBuffers& sharedScratch)
    : work (sharedScratch),
      lookAheadDelay (std::make_unique<SimpleDelay>())
{
}

DoubleCompressor::~DoubleCompressor() = default;

void DoubleCompressor::prepare (int32_t newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);
    lookAheadDelay->prepare (newNumChannels, newSampleRate);
    reset();
}

void DoubleCompressor::reset()
{
    lookAheadDelay->reset();
}

//==============================================================================
float DoubleCompressor::aboveGain (float x, float t, float r, float k) noexcept
{
    // Every branch is computed and the result selected, so block loops over
    // this function vectorise.
    const float slope = 1.0f / r - 1.0f;
    const float u = x - t + k;
    const float inKnee = slope * (u * u) / (4.0f * k);
    const float overKnee = (x - t) * slope;
    const float g = x > t - k ? inKnee : 0.0f;
    return x >= t + k ? overKnee : g;
}

float DoubleCompressor::belowGain (float x, float e, float f, float k, float fadeStart, float fadeEnd) noexcept
{
    const float inverseRatio = 1.0f / f;
    const float u = x - e - k;
    const float inKnee = (1.0f - inverseRatio) * (u * u) / (4.0f * k);
    const float underKnee = (x - e) * (inverseRatio - 1.0f);
    // Between fadeEnd and fadeStart the output level runs in a straight line
    // from (fadeEnd, fadeEnd) to (fadeStart, the curve's level at fadeStart).
    const float fadeLevel = e + (fadeStart - e) * inverseRatio;
    const float faded = fadeEnd + (x - fadeEnd) * (fadeLevel - fadeEnd) / (fadeStart - fadeEnd) - x;

    float g = x > fadeEnd ? faded : 0.0f;
    g = x > fadeStart ? underKnee : g;
    g = x > e - k ? inKnee : g;
    return x >= e + k ? 0.0f : g;
}

//==============================================================================
void DoubleCompressor::computeDetectorLevel (const float* const* detector, size_t n) noexcept
{
    float* const peak = work[level];
    float* const raw = work[rawLevel];

    // Stereo link: the largest magnitude over the channels. NaN never wins.
    const float* const first = detector[0];
    for (size_t i = 0; i < n; ++i)
    {
        const float a = std::fabs (first[i]);
        peak[i] = a > 0.0f ? a : 0.0f;
    }

    for (int32_t c = 1; c < numChannels; ++c)
    {
        const float* const d = detector[c];
        for (size_t i = 0; i < n; ++i)
        {
            const float a = std::fabs (d[i]);
            peak[i] = a > peak[i] ? a : peak[i];
        }
    }

    FastMath::decibelsFromMagnitude (peak, raw, n, rawMagnitudeFloor);

    for (size_t i = 0; i < n; ++i)
        peak[i] = raw[i] > levelFloorDb ? raw[i] : levelFloorDb;
}

void DoubleCompressor::computeCoefficients (const ParameterSignal& attack, const ParameterSignal& release, size_t n) noexcept
{
    // c = 1000 / (t * rate), t at least 0.01 ms. A coefficient of 1 or more
    // reaches the target in one step; limiting it to 1 is the no-overshoot rule.
    const float msToSamples = (float) sampleRate * 0.001f;

    auto fill = [n, msToSamples] (const ParameterSignal& time, float* out)
    {
        for (size_t i = 0; i < n; ++i)
        {
            float t = time.isPerSample() ? time.perSample[i] : time.value;
            t = t > 0.01f ? t : 0.01f;
            const float c = 1.0f / (t * msToSamples);
            out[i] = c < 1.0f ? c : 1.0f;
        }
    };

    fill (attack, work[falling]);
    fill (release, work[rising]);
}

float DoubleCompressor::runBallistics (float state, const float* targetGain, const float* fallingCoefficient,
                                       const float* risingCoefficient, float* out, size_t n, float snap) noexcept
{
    for (size_t i = 0; i < n; ++i)
    {
        const float d = targetGain[i] - state;
        const float c = d < 0.0f ? fallingCoefficient[i] : risingCoefficient[i];
        state += c * d;
        state = std::fabs (state) < snap ? 0.0f : state;
        out[i] = state;
    }

    return std::isfinite (state) ? state : 0.0f;
}

//==============================================================================
const float* DoubleCompressor::valuesOf (const ParameterSignal& signal, int scratchIndex, size_t n) noexcept
{
    if (signal.isPerSample())
        return signal.perSample;

    std::fill (work[(size_t) scratchIndex], work[(size_t) scratchIndex] + n, signal.value);
    return work[(size_t) scratchIndex];
}

void DoubleCompressor::process (const float* const* detector, float* const* samples, uint64_t numSamples,
                                const DoubleCompressorParameters& params) noexcept
{
    const size_t n = (size_t) std::min<uint64_t> (numSamples, maxBlockSize);
    if (n == 0)
        return;

    computeDetectorLevel (detector, n);

    float* const x = work[level];
    const float* const raw = work[rawLevel];
    float* const staticGain = work[target];
    float* const gain = work[stageGain];
    float* const total = work[totalGain];

    const float* const k = valuesOf (params.knee, 5, n);

    if (belowStageEnabled)
    {
        const float* const e = valuesOf (params.belowThreshold, 8, n);
        const float* const f = valuesOf (params.belowRatio, 9, n);
        const float fadeStart = fadeStartLevel, fadeEnd = fadeEndLevel;

        for (size_t i = 0; i < n; ++i)
            staticGain[i] = sanitiseGain (belowGain (x[i], e[i], f[i], k[i], fadeStart, fadeEnd));

        // The below gain rises with its attack time and falls with its release time.
        computeCoefficients (params.belowRelease, params.belowAttack, n);
        belowGainState = runBallistics (belowGainState, staticGain, work[falling], work[rising], gain, n, snapLevel);

        // Upward limit, then the level the above stage sees: the key after the below gain.
        for (size_t i = 0; i < n; ++i)
        {
            const float xi = x[i];
            const float top = e[i] + k[i];
            const float ceiling = xi > top ? xi : top;
            const float g = gain[i];
            const float limited = (ceiling - xi) + (xi + g - ceiling) * 0.125f;
            const float applied = xi + g > ceiling ? limited : g;
            total[i] = applied;

            float shifted = raw[i] + applied;
            shifted = shifted > levelFloorDb ? shifted : levelFloorDb;
            x[i] = shifted < levelCeilingDb ? shifted : levelCeilingDb;
        }
    }
    else
    {
        std::fill (total, total + n, 0.0f);
    }

    {
        const float* const t = valuesOf (params.aboveThreshold, 8, n);
        const float* const r = valuesOf (params.aboveRatio, 9, n);

        for (size_t i = 0; i < n; ++i)
            staticGain[i] = sanitiseGain (aboveGain (x[i], t[i], r[i], k[i]));

        computeCoefficients (params.aboveAttack, params.aboveRelease, n);
        aboveGainState = runBallistics (aboveGainState, staticGain, work[falling], work[rising], gain, n, snapLevel);
    }

    for (size_t i = 0; i < n; ++i)
        total[i] += gain[i];

    FastMath::gainFromDecibels (total, total, n);

    delayOnly (samples, n, params.lookAheadSamples);

    for (int32_t c = 0; c < numChannels; ++c)
    {
        float* const s = samples[c];
        for (size_t i = 0; i < n; ++i)
            s[i] *= total[i];
    }
}

void DoubleCompressor::delayOnly (float* const* samples, uint64_t n, int32_t lookAheadSamples) noexcept
{
    if (lookAheadSamples <= 0)
        return;

    const auto delay = (int64_t) lookAheadSamples;

    for (int32_t c = 0; c < numChannels; ++c)
        lookAheadDelay->process (samples[c], n, (uint64_t) c, SimpleDelayParameters { delay });
}
