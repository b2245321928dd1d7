/*
 * Computes a gain for a set of audio channels from a stereo-linked detector in two stages and
 * applies it. The below stage gives positive gain under its threshold when its ratio exceeds 1,
 * and an upward limit caps that gain; the above stage compresses levels over its threshold. Each
 * stage has a quadratic knee and its own attack and release smoothing. process runs analyse,
 * smooths the below gain, runs prepareAboveStage and smooths the above gain; apply then sums both
 * gains, delays the audio by the look-ahead and multiplies. Every step reads the work rows that
 * the step before it left, so that order must be kept.
 */
#include "DoubleCompressor.h"

#include "FastMath.h"
#include "VectorOps.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The detector level never goes below this, and restsOnSilence takes it as the level of
    // silence.
    constexpr float levelFloorDb = -120.0f;         // 20 log10 (0.000001)
    constexpr float levelCeilingDb = 770.630f;      // 20 log10 (3.40282347e38)
    // Handed to decibelsFromMagnitude as its floor; 20 log10 (1e-30) is -600 dB, so the raw level
    // stays finite when limitUpwardGain adds a gain to it.
    constexpr float rawMagnitudeFloor = 1.0e-30f;   // keeps the unclamped level finite

    // Gains beyond this are taken as garbage (a non-finite parameter) and ignored.
    inline float sanitiseGain (float g) noexcept    { return (g > -3000.0f && g < 3000.0f) ? g : 0.0f; }

    // Rows of work. target, falling, rising and stageGain hold one stage at a time, below first.
    // Rows 8 and 9 serve the spelled-out thresholds and ratios of both stages, so the below values
    // must be read before the above values are spelled into the same rows, as prepareAboveStage
    // does.
    enum Scratch
    {
        level = 0,          // detector level in dB, floor -120
        rawLevel = 1,       // detector level in dB without the -120 floor
        falling = 2,        // per-sample smoothing coefficient while the gain falls
        rising = 3,         // ... while it rises
        target = 4,         // static gain of the stage being computed
        stageGain = 6,      // smoothed gain of the stage being computed
        // Holds the limited below gain from limitUpwardGain, or zeros; in apply it then holds the
        // sum with the above gain, turned in place into a linear factor.
        totalGain = 7,      // sum of both stages, dB, then linear
        kneeValues = 5,     // constant parameters spelled out per sample
        belowThresholdValues = 8,
        belowRatioValues = 9,
        aboveThresholdValues = 8,
        aboveRatioValues = 9
    };
}

DoubleCompressor::DoubleCompressor (const ScratchBuffers& sharedScratch)
    : work (sharedScratch),
      lookAheadDelay (std::make_unique<SimpleDelay>())
{
}

DoubleCompressor::~DoubleCompressor() = default;

// The look-ahead line gets the same channel count and rate, then reset clears it.
void DoubleCompressor::prepare (int32_t newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);
    lookAheadDelay->prepare (newNumChannels, newSampleRate);
    reset();
}

// Only the look-ahead line is cleared; belowGainState and aboveGainState keep their values.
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
    // u runs from 0 at the knee's lower edge t - k to 2k at its upper edge, where the knee term
    // slope u²/(4k) meets the straight part. With t = -20, r = 4 and k = 5 the slope is -0.75: at
    // x = -15 both parts give -3.75 dB, and x = -10 gives -7.5 dB.
    const float u = x - t + k;
    const float inKnee = slope * (u * u) / (4.0f * k);
    const float overKnee = (x - t) * slope;
    // With k = 0, every x above t also meets x >= t + k, so the infinite or NaN knee term is never
    // returned.
    const float g = x > t - k ? inKnee : 0.0f;
    return x >= t + k ? overKnee : g;
}

// Gain in dB of the below stage: 0 at or above e + k, a quadratic knee across e ± k, and (x -
// e)(1/f - 1) under it, which is positive for f above 1. For example, e = -40, f = 2 and x = -60
// give +10 dB, an output level of -50. Under fadeStart the gain falls to 0 at fadeEnd and stays 0
// below it.
float DoubleCompressor::belowGain (float x, float e, float f, float k, float fadeStart, float fadeEnd) noexcept
{
    const float inverseRatio = 1.0f / f;
    const float u = x - e - k;
    const float inKnee = (1.0f - inverseRatio) * (u * u) / (4.0f * k);
    const float underKnee = (x - e) * (inverseRatio - 1.0f);
    // Between fadeEnd and fadeStart the output level runs in a straight line
    // from (fadeEnd, fadeEnd) to (fadeStart, the curve's level at fadeStart).
    const float fadeLevel = e + (fadeStart - e) * inverseRatio;
    // With e = -40, f = 2, fadeStart = -80 and fadeEnd = -100, fadeLevel is -60. Then x = -90
    // gives +10 dB, an output level of -80, halfway between -100 and -60.
    const float faded = fadeEnd + (x - fadeEnd) * (fadeLevel - fadeEnd) / (fadeStart - fadeEnd) - x;

    // Each select overrides the ones before it, so every segment is reached only when fadeEnd <
    // fadeStart <= e - k. If fadeStart equals fadeEnd, faded (which then divides by zero) is never
    // chosen, because any x past fadeEnd also passes x > fadeStart.
    float g = x > fadeEnd ? faded : 0.0f;
    g = x > fadeStart ? underKnee : g;
    g = x > e - k ? inKnee : g;
    return x >= e + k ? 0.0f : g;
}

namespace
{
    /** out[i] = sanitised aboveGain (x[i], t[i], r[i], k[i]). */
    void aboveGainBlock (const float* x, const float* t, const float* r, const float* k, float* out, size_t n) noexcept
    {
        // Four lanes per SSE2 iteration; the scalar loop takes the last n % 4 samples, or all of
        // them in builds without SSE2.
        size_t i = 0;
       #if KALVOR_FASTMATH_SSE2
        const __m128 one = _mm_set1_ps (1.0f), four = _mm_set1_ps (4.0f), zero = _mm_setzero_ps();
        const __m128 low = _mm_set1_ps (-3000.0f), high = _mm_set1_ps (3000.0f);
        for (; i + 4 <= n; i += 4)
        {
            const __m128 xv = _mm_loadu_ps (x + i), tv = _mm_loadu_ps (t + i), kv = _mm_loadu_ps (k + i);
            const __m128 slope = _mm_sub_ps (_mm_div_ps (one, _mm_loadu_ps (r + i)), one);
            const __m128 over = _mm_sub_ps (xv, tv);
            const __m128 u = _mm_add_ps (over, kv);
            const __m128 inKnee = _mm_div_ps (_mm_mul_ps (slope, _mm_mul_ps (u, u)), _mm_mul_ps (four, kv));
            // The two selects come in the same order as in aboveGain, so the knee and over-knee
            // ranges match the scalar path.
            __m128 g = FastMath::select (_mm_cmpgt_ps (xv, _mm_sub_ps (tv, kv)), inKnee, zero);
            g = FastMath::select (_mm_cmpge_ps (xv, _mm_add_ps (tv, kv)), _mm_mul_ps (over, slope), g);
            // Comparisons with NaN are false, so the mask zeroes NaN lanes as well as gains
            // outside (-3000, 3000), matching sanitiseGain on the scalar path.
            const __m128 sane = _mm_and_ps (_mm_cmpgt_ps (g, low), _mm_cmplt_ps (g, high));
            _mm_storeu_ps (out + i, _mm_and_ps (g, sane));
        }
       #endif
        for (; i < n; ++i)
            out[i] = sanitiseGain (DoubleCompressor::aboveGain (x[i], t[i], r[i], k[i]));
    }

    /** out[i] = sanitised belowGain (x[i], e[i], f[i], k[i], fadeStart, fadeEnd). */
    void belowGainBlock (const float* x, const float* e, const float* f, const float* k,
                         float fadeStart, float fadeEnd, float* out, size_t n) noexcept
    {
        size_t i = 0;
       #if KALVOR_FASTMATH_SSE2
        const __m128 one = _mm_set1_ps (1.0f), four = _mm_set1_ps (4.0f), zero = _mm_setzero_ps();
        const __m128 low = _mm_set1_ps (-3000.0f), high = _mm_set1_ps (3000.0f);
        const __m128 start = _mm_set1_ps (fadeStart), end = _mm_set1_ps (fadeEnd);
        const __m128 fadeWidth = _mm_set1_ps (fadeStart - fadeEnd);
        for (; i + 4 <= n; i += 4)
        {
            const __m128 xv = _mm_loadu_ps (x + i), ev = _mm_loadu_ps (e + i), kv = _mm_loadu_ps (k + i);
            const __m128 inverseRatio = _mm_div_ps (one, _mm_loadu_ps (f + i));
            const __m128 u = _mm_sub_ps (_mm_sub_ps (xv, ev), kv);
            const __m128 inKnee = _mm_div_ps (_mm_mul_ps (_mm_sub_ps (one, inverseRatio), _mm_mul_ps (u, u)), _mm_mul_ps (four, kv));
            const __m128 underKnee = _mm_mul_ps (_mm_sub_ps (xv, ev), _mm_sub_ps (inverseRatio, one));
            const __m128 fadeLevel = _mm_add_ps (ev, _mm_mul_ps (_mm_sub_ps (start, ev), inverseRatio));
            const __m128 faded = _mm_sub_ps (_mm_add_ps (end, _mm_div_ps (_mm_mul_ps (_mm_sub_ps (xv, end), _mm_sub_ps (fadeLevel, end)), fadeWidth)), xv);

            __m128 g = FastMath::select (_mm_cmpgt_ps (xv, end), faded, zero);
            g = FastMath::select (_mm_cmpgt_ps (xv, start), underKnee, g);
            g = FastMath::select (_mm_cmpgt_ps (xv, _mm_sub_ps (ev, kv)), inKnee, g);
            // andnot clears the lanes at or above e + k, which is the last select of belowGain.
            g = _mm_andnot_ps (_mm_cmpge_ps (xv, _mm_add_ps (ev, kv)), g);
            const __m128 sane = _mm_and_ps (_mm_cmpgt_ps (g, low), _mm_cmplt_ps (g, high));
            _mm_storeu_ps (out + i, _mm_and_ps (g, sane));
        }
       #endif
        for (; i < n; ++i)
            out[i] = sanitiseGain (DoubleCompressor::belowGain (x[i], e[i], f[i], k[i], fadeStart, fadeEnd));
    }

    /** The upward limit on the below gain; writes the limited gain and the level the above stage sees. */
    void limitUpwardGain (float* x, const float* raw, const float* e, const float* k, const float* gain,
                          float* limitedGain, size_t n) noexcept
    {
        size_t i = 0;
       #if KALVOR_FASTMATH_SSE2
        const __m128 eighth = _mm_set1_ps (0.125f), bottom = _mm_set1_ps (levelFloorDb), top = _mm_set1_ps (levelCeilingDb);
        for (; i + 4 <= n; i += 4)
        {
            const __m128 xv = _mm_loadu_ps (x + i), g = _mm_loadu_ps (gain + i);
            // The ceiling is the knee's top e + k, or the level itself when that is higher. The
            // gain applies in full up to the ceiling and at one eighth past it.
            const __m128 ceiling = _mm_max_ps (_mm_add_ps (_mm_loadu_ps (e + i), _mm_loadu_ps (k + i)), xv);
            const __m128 lifted = _mm_add_ps (xv, g);
            // With x = -50, e = -40, k = 5 and g = 25, the ceiling is -35 and the lifted level
            // -25, so the applied gain is 15 + 10 × 0.125 = 16.25 dB.
            const __m128 limited = _mm_add_ps (_mm_sub_ps (ceiling, xv), _mm_mul_ps (_mm_sub_ps (lifted, ceiling), eighth));
            const __m128 applied = FastMath::select (_mm_cmpgt_ps (lifted, ceiling), limited, g);
            _mm_storeu_ps (limitedGain + i, applied);
            // The level passed on is the raw level plus the applied gain, clamped to the floor and
            // ceiling and written over x, the row aboveGainBlock reads next. max_ps returns its
            // second operand for NaN, so a NaN sum lands on the floor, just as it does through the
            // scalar compare.
            const __m128 shifted = _mm_add_ps (_mm_loadu_ps (raw + i), applied);
            _mm_storeu_ps (x + i, _mm_min_ps (_mm_max_ps (shifted, bottom), top));
        }
       #endif
        for (; i < n; ++i)
        {
            const float xi = x[i];
            const float top = e[i] + k[i];
            const float ceiling = xi > top ? xi : top;
            const float g = gain[i];
            const float applied = xi + g > ceiling ? (ceiling - xi) + (xi + g - ceiling) * 0.125f : g;
            limitedGain[i] = applied;
            float shifted = raw[i] + applied;
            shifted = shifted > levelFloorDb ? shifted : levelFloorDb;
            x[i] = shifted < levelCeilingDb ? shifted : levelCeilingDb;
        }
    }
}

//==============================================================================
void DoubleCompressor::computeDetectorLevel (const float* const* detector, size_t n) noexcept
{
    float* const peak = work[level];
    float* const raw = work[rawLevel];

    // Stereo link: the largest magnitude over the channels.
    const float* const first = detector[0];
    // Channel 0 seeds the peak, so numChannels must be at least 1 and detector must hold
    // numChannels pointers.
    for (size_t i = 0; i < n; ++i)
        peak[i] = std::fabs (first[i]);

    for (int32_t c = 1; c < numChannels; ++c)
    {
        const float* const d = detector[c];
        for (size_t i = 0; i < n; ++i)
        {
            const float a = std::fabs (d[i]);
            // a > peak is false for a NaN a, so a NaN in channel 1 or later leaves the peak
            // unchanged.
            peak[i] = a > peak[i] ? a : peak[i];
        }
    }

    // NaN counts as silence; the unclamped level keeps its finite floor for the above stage.
    FastMath::decibelsFromMagnitude (peak, raw, n, rawMagnitudeFloor);

    // level is the floored copy the gain curves read; raw keeps the unfloored value for
    // limitUpwardGain.
    for (size_t i = 0; i < n; ++i)
        peak[i] = raw[i] > levelFloorDb ? raw[i] : levelFloorDb;
}

void DoubleCompressor::computeCoefficients (const ParameterSignal& attack, const ParameterSignal& release, size_t n) noexcept
{
    // c = 1000 / (t * rate), t at least 0.01 ms. A coefficient of 1 or more
    // reaches the target in one step; limiting it to 1 is the no-overshoot rule.
    const float msToSamples = (float) sampleRate * 0.001f;

    // A constant time, given as a value or as a per-sample run that isConstant accepts, gives one
    // coefficient for the whole block. For example, 10 ms at 48 kHz gives msToSamples 48 and c =
    // 1/480. At 48 kHz any time up to 1/48 ms, the 0.01 ms floor included, clamps to 1.
    auto fill = [n, msToSamples] (const ParameterSignal& time, float* out)
    {
        if (! time.isPerSample() || FastMath::isConstant (time.perSample, n))
        {
            const float value = time.isPerSample() ? time.perSample[0] : time.value;
            const float t = value > 0.01f ? value : 0.01f;
            const float c = 1.0f / (t * msToSamples);
            std::fill (out, out + n, c < 1.0f ? c : 1.0f);
            return;
        }

        const float* const times = time.perSample;
        size_t i = 0;
       #if KALVOR_FASTMATH_SSE2
        const __m128 shortest = _mm_set1_ps (0.01f), scale = _mm_set1_ps (msToSamples), one = _mm_set1_ps (1.0f);
        for (; i + 4 <= n; i += 4)
        {
            // max_ps returns its second operand when the time is NaN, so a NaN time takes the 0.01
            // ms floor, as the scalar compare does.
            const __m128 t = _mm_max_ps (_mm_loadu_ps (times + i), shortest);
            _mm_storeu_ps (out + i, _mm_min_ps (_mm_div_ps (one, _mm_mul_ps (t, scale)), one));
        }
       #endif
        for (; i < n; ++i)
        {
            const float t = times[i] > 0.01f ? times[i] : 0.01f;
            const float c = 1.0f / (t * msToSamples);
            out[i] = c < 1.0f ? c : 1.0f;
        }
    };

    // falling is used while the gain goes down and rising while it goes up; for the above stage
    // that makes attack the falling one.
    fill (attack, work[falling]);
    fill (release, work[rising]);
}


//==============================================================================
const float* DoubleCompressor::valuesOf (const ParameterSignal& signal, int scratchIndex, size_t n) noexcept
{
    // A per-sample signal is returned as it is. A constant is spelled into row scratchIndex, which
    // stays valid only until that row is written again.
    if (signal.isPerSample())
        return signal.perSample;

    std::fill (work[(size_t) scratchIndex], work[(size_t) scratchIndex] + n, signal.value);
    return work[(size_t) scratchIndex];
}

void DoubleCompressor::process (const float* const* detector, float* const* samples, uint64_t numSamples,
                                const DoubleCompressorParameters& params) noexcept
{
    // At most maxBlockSize samples are handled per call; any samples past that are left as they
    // are.
    const size_t n = (size_t) std::min<uint64_t> (numSamples, maxBlockSize);
    if (n == 0)
        return;

    // smoothTogether takes an array of compressors, and a one-element array smooths this one
    // alone.
    DoubleCompressor* const self[] = { this };
    // analyse leaves the below target and coefficients, and the below smoothing writes stageGain.
    // prepareAboveStage turns that into totalGain before overwriting target and the coefficients,
    // and the above smoothing then overwrites stageGain for apply.
    analyse (detector, n, params);
    smoothTogether (self, 1, Stage::below, n);
    prepareAboveStage (n, params);
    smoothTogether (self, 1, Stage::above, n);
    apply (samples, n, params);
}

void DoubleCompressor::analyse (const float* const* detector, size_t n, const DoubleCompressorParameters& params) noexcept
{
    computeDetectorLevel (detector, n);

    const float* const k = valuesOf (params.knee, kneeValues, n);

    if (belowStageEnabled)
    {
        const float* const e = valuesOf (params.belowThreshold, belowThresholdValues, n);
        const float* const f = valuesOf (params.belowRatio, belowRatioValues, n);
        // The below gain reads the floored level, so silence sits at -120 dB here.
        belowGainBlock (work[level], e, f, k, fadeStartLevel, fadeEndLevel, work[target], n);

        // The below gain rises with its attack time and falls with its release time.
        computeCoefficients (params.belowRelease, params.belowAttack, n);
    }
}

void DoubleCompressor::prepareAboveStage (size_t n, const DoubleCompressorParameters& params) noexcept
{
    // With the below stage on, limitUpwardGain rewrites this level row in place before
    // aboveGainBlock reads it.
    float* const x = work[level];
    const float* const k = valuesOf (params.knee, kneeValues, n);

    if (belowStageEnabled)
    {
        // Upward limit, then the level the above stage sees: the key after the below gain.
        const float* const e = valuesOf (params.belowThreshold, belowThresholdValues, n);
        // The below threshold was spelled into row 8 just above and is used here, before the above
        // threshold is spelled over it.
        limitUpwardGain (x, work[rawLevel], e, k, work[stageGain], work[totalGain], n);
    }
    else
    {
        // Without the below stage there is nothing to add to the above gain, and the above stage
        // reads the floored detector level unchanged.
        std::fill (work[totalGain], work[totalGain] + n, 0.0f);
    }

    const float* const t = valuesOf (params.aboveThreshold, aboveThresholdValues, n);
    const float* const r = valuesOf (params.aboveRatio, aboveRatioValues, n);
    aboveGainBlock (x, t, r, k, work[target], n);
    // Overwrites falling and rising, which the below smoothing has already used.
    computeCoefficients (params.aboveAttack, params.aboveRelease, n);
}

void DoubleCompressor::apply (float* const* samples, size_t n, const DoubleCompressorParameters& params) noexcept
{
    // After the loop, total holds the limited below gain plus the smoothed above gain in dB;
    // gainFromDecibels then turns it in place into the linear factor.
    float* const total = work[totalGain];
    const float* const gain = work[stageGain];

    for (size_t i = 0; i < n; ++i)
        total[i] += gain[i];

    FastMath::gainFromDecibels (total, total, n);

    // The audio goes through the look-ahead line before the multiply, so the gain reaches it
    // lookAheadSamples after the detector samples it came from.
    delayOnly (samples, n, params.lookAheadSamples);

    for (int32_t c = 0; c < numChannels; ++c)
        FastMath::multiply (samples[c], total, n);
}

namespace
{
    // One smoother: its state variable, target row, coefficient rows, output row and the magnitude
    // below which it snaps to 0.
    struct Chain
    {
        float* state;
        const float* target;
        const float* falling;
        const float* rising;
        float* out;
        float snap;
    };

    /** N smoothers in one loop: their chains are independent, so they overlap in the processor. */
    template <int N>
    void smoothChains (const Chain* chains, size_t n) noexcept
    {
        // States live in locals during the loop and are stored once at the end.
        float state[N];
        for (int c = 0; c < N; ++c)
            state[c] = *chains[c].state;

        for (size_t i = 0; i < n; ++i)
        {
            for (int c = 0; c < N; ++c)
            {
                const Chain& ch = chains[c];
                const float d = ch.target[i] - state[c];
                // A negative d means the gain is falling; for example, state 0, target -6 and a
                // falling coefficient of 0.1 give -0.6 after one sample.
                const float k = d < 0.0f ? ch.falling[i] : ch.rising[i];
                float s = state[c] + k * d;
                // Values nearer 0 than snap become exactly +0.0, which lets a decayed state pass
                // the isPositiveZero test in restsOnSilence; a snap of 0 never snaps.
                s = std::fabs (s) < ch.snap ? 0.0f : s;
                state[c] = s;
                ch.out[i] = s;
            }
        }

        // A non-finite state is stored as 0, so it does not carry into the next block; this
        // block's outputs keep what was computed.
        for (int c = 0; c < N; ++c)
            *chains[c].state = std::isfinite (state[c]) ? state[c] : 0.0f;
    }
}

void DoubleCompressor::smoothTogether (DoubleCompressor* const* compressors, int count, Stage stage, size_t n) noexcept
{
    // Only three of the four chains are ever filled: a full group of three is smoothed at once and
    // the count starts again.
    Chain chains[4];
    int used = 0;

    for (int c = 0; c < count; ++c)
    {
        DoubleCompressor& dc = *compressors[c];
        // A disabled below stage has no target or coefficients this block, so it gets no chain.
        if (stage == Stage::below && ! dc.belowStageEnabled)
            continue;

        chains[used++] = { stage == Stage::below ? &dc.belowGainState : &dc.aboveGainState,
                           dc.work[target], dc.work[falling], dc.work[rising], dc.work[stageGain], dc.snapLevel };

        if (used == 3)
        {
            smoothChains<3> (chains, n);
            used = 0;
        }
    }

    // Up to two chains can be left over from the groups of three.
    switch (used)
    {
        case 1:  smoothChains<1> (chains, n); break;
        case 2:  smoothChains<2> (chains, n); break;
        default: break;
    }
}

namespace
{
    /** The one value a signal holds over n samples, or false when it moves. */
    bool singleValue (const ParameterSignal& signal, size_t n, float& value) noexcept
    {
        // A per-sample run that isConstant accepts counts as one value, read with first().
        if (signal.isPerSample() && ! FastMath::isConstant (signal.perSample, n))
            return false;

        value = signal.first();
        return true;
    }

    bool isPositiveZero (float x) noexcept
    {
        return VectorOps::isSilent (&x, 1);
    }
}

bool DoubleCompressor::restsOnSilence (const DoubleCompressorParameters& params, size_t n) const noexcept
{
    if (n == 0)
        return true;

    if (! isPositiveZero (aboveGainState) || (belowStageEnabled && ! isPositiveZero (belowGainState)))
        return false;

    float t, r, k;
    if (! singleValue (params.aboveThreshold, n, t) || ! singleValue (params.aboveRatio, n, r)
         || ! singleValue (params.knee, n, k))
        return false;

    // Silence reads as the level floor in both stages (the below gain adds +0.0 to it). The static
    // gains are computed by the block functions themselves, on a vector and on a leftover sample.
    constexpr size_t count = 5;
    // With SSE2, samples 0 to 3 go through the vector loop and sample 4 through the scalar loop,
    // so both paths are tested.
    const float x[count] = { levelFloorDb, levelFloorDb, levelFloorDb, levelFloorDb, levelFloorDb };
    const float ts[count] = { t, t, t, t, t }, rs[count] = { r, r, r, r, r }, ks[count] = { k, k, k, k, k };
    float gains[count];

    aboveGainBlock (x, ts, rs, ks, gains, count);
    if (! VectorOps::isSilent (gains, count))
        return false;

    if (belowStageEnabled)
    {
        float e, f;
        if (! singleValue (params.belowThreshold, n, e) || ! singleValue (params.belowRatio, n, f))
            return false;

        const float es[count] = { e, e, e, e, e }, fs[count] = { f, f, f, f, f };
        belowGainBlock (x, es, fs, ks, fadeStartLevel, fadeEndLevel, gains, count);
        if (! VectorOps::isSilent (gains, count))
            return false;
    }

    return true;
}

uint64_t DoubleCompressor::getMaximumLookAheadSamples() const noexcept
{
    return lookAheadDelay->getMaximumDelaySamples();
}

void DoubleCompressor::delayOnly (float* const* samples, uint64_t n, int32_t lookAheadSamples) noexcept
{
    // Zero or a negative look-ahead leaves the audio undelayed.
    if (lookAheadSamples <= 0)
        return;

    const auto delay = (int64_t) lookAheadSamples;

    for (int32_t c = 0; c < numChannels; ++c)
        lookAheadDelay->process (samples[c], n, (uint64_t) c, SimpleDelayParameters { delay });
}
