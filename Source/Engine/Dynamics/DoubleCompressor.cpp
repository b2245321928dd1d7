/*
 * Computes a two-stage gain from a stereo-linked detector, for one compressor or a batch, and
 * applies it. The below stage gives positive gain under its threshold when its ratio exceeds 1,
 * capped by an upward limit, and the above stage compresses over its threshold. Constant
 * parameters are spelled into cached per-sample arrays, rebuilt only when their bits, the block
 * length or the below-stage flag change. runStages settles the settings, computes levels and below
 * targets, smooths the below gains, applies the upward limit and above targets, and smooths the
 * above gains. applyGains then delays the audio and multiplies by the summed gain, and each step
 * reads work rows the step before left.
 */
#include "DoubleCompressor.h"

#include "FastMath.h"
#include "VectorLanes.h"
#include "VectorOps.h"

#include <algorithm>
#include <cmath>

#if defined (__GNUC__)     // GCC and clang
 #pragma GCC diagnostic ignored "-Wpsabi"     // eight-lane vectors only live inside the AVX2 builds below
#endif

namespace
{
    constexpr float levelFloorDb = -120.0f;         // 20 log10 (0.000001)
    constexpr float levelCeilingDb = 770.630f;      // 20 log10 (3.40282347e38)
    // 20 log10 (1e-30) is -600 dB, the lowest raw level DetectorStep can write.
    constexpr float rawMagnitudeFloor = 1.0e-30f;   // keeps the unclamped level finite

    // Rows of work. target and stageGain hold one stage at a time, below first, so the below
    // stage's contents are consumed before the above stage writes over them.
    enum Scratch
    {
        level = 0,          // detector level in dB, floor -120
        rawLevel = 1,       // detector level in dB without the -120 floor
        target = 2,         // static gain of the stage being computed
        stageGain = 3,      // smoothed gain of the stage being computed
        totalGain = 4       // the below stage's gain in dB, to which the above stage's adds
    };

    constexpr size_t spellingCount = 9;     // five parameters, two coefficients for each stage

    // Index into settings.falling and settings.rising: 0 for below, 1 for above.
    constexpr int stageIndex (DoubleCompressor::Stage stage) noexcept   { return stage == DoubleCompressor::Stage::below ? 0 : 1; }
}

void DoubleCompressor::Deleter::operator() (float* p) const noexcept   { VectorOps::release (p); }

const float* DoubleCompressor::SpelledValue::respell (float value, size_t n) noexcept
{
    const int32_t newBits = FastMath::bitsOf (value);
    if (newBits != bits)
    {
        bits = newBits;
        spelled = 0;
    }

    if (n > spelled)
    {
        std::fill (values + spelled, values + n, value);
        spelled = n;
    }

    return values;
}

// spellingStorage gives each of the nine spellings its own slice of maxBlockSize floats, so no
// spelling writes over another's values.
DoubleCompressor::DoubleCompressor (const ScratchBuffers& sharedScratch)
    : work (sharedScratch),
      lookAheadDelay (std::make_unique<SimpleDelay>()),
      spellingStorage (VectorOps::allocate (spellingCount * maxBlockSize))
{
    eightLanesAvailable();      // the processor check runs here, not on the audio thread

    SpelledValue* const spellings[spellingCount] = { &knee, &belowThreshold, &belowRatio, &aboveThreshold, &aboveRatio,
                                                     &belowCoefficients.falling, &belowCoefficients.rising,
                                                     &aboveCoefficients.falling, &aboveCoefficients.rising };
    for (size_t i = 0; i < spellingCount; ++i)
        spellings[i]->attach (spellingStorage.get() + i * maxBlockSize);
}

DoubleCompressor::~DoubleCompressor() = default;

void DoubleCompressor::prepare (int32_t newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);
    lookAheadDelay->prepare (newNumChannels, newSampleRate);
    heldTimes = {};     // the coefficients follow the sample rate
    // takeStanding recomputes standing from the held lengths. Dropping settingsConfirmed keeps a
    // confirmation made before prepare from skipping the next settings check.
    takeStanding();
    settingsConfirmed = false;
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
    // u runs from 0 at t - k to 2k at t + k, where the knee term meets the straight part. With t =
    // -20, r = 4 and k = 5 the slope is -0.75: x = -15 gives -3.75 dB either way, and x = -10
    // gives -7.5 dB.
    const float u = x - t + k;
    const float inKnee = slope * (u * u) / (4.0f * k);
    const float overKnee = (x - t) * slope;
    // With k = 0, every x above t also meets x >= t + k, so the infinite or NaN knee term is never
    // returned.
    const float g = x > t - k ? inKnee : 0.0f;
    return x >= t + k ? overKnee : g;
}

// Gain in dB of the below stage: 0 at or above e + k, a quadratic knee across e ± k, and (x -
// e)(1/f - 1) under it. For example, e = -40, f = 2 and x = -60 give +10 dB, an output level of
// -50. Under fadeStart the gain falls to 0 at fadeEnd and stays 0 below it.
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
    // chosen, because x > fadeEnd implies x > fadeStart.
    float g = x > fadeEnd ? faded : 0.0f;
    g = x > fadeStart ? underKnee : g;
    g = x > e - k ? inKnee : g;
    return x >= e + k ? 0.0f : g;
}

namespace
{
    /*  The steps of the block functions below, each walked by LaneWalk: N lanes at a time (eight
        where the processor has AVX2, four elsewhere), then four, then one sample at a time.
    */

    //==============================================================================
    /** A smoother's coefficient from a time in ms: c = 1000 / (t * rate), t at least 0.01 ms. A
        coefficient of 1 or more reaches the target in one step; limiting it to 1 is the
        no-overshoot rule. */
    struct CoefficientStep
    {
        const float* times;
        float msToSamples;
        float* coefficients;

        // For example, 10 ms at 48 kHz gives msToSamples 48 and c = 1/480. At 48 kHz any time up
        // to 1/48 ms, the 0.01 ms floor included, clamps to 1. A NaN time fails the compare and
        // takes the floor.
        static float coefficientOf (float time, float msToSamples) noexcept
        {
            const float t = time > 0.01f ? time : 0.01f;
            const float c = 1.0f / (t * msToSamples);
            return c < 1.0f ? c : 1.0f;
        }

        template <typename L>
        KALVOR_ALWAYS_INLINE void lanes (size_t i) const noexcept
        {
            const auto one = L::splat (1.0f);
            // By the rule for min and max noted in DetectorStep, a NaN time lane takes the 0.01 ms
            // floor here as well.
            const auto t = L::max (L::load (times + i), L::splat (0.01f));
            L::store (coefficients + i, L::min (one / (t * L::splat (msToSamples)), one));
        }

        KALVOR_ALWAYS_INLINE void single (size_t i) const noexcept   { coefficients[i] = coefficientOf (times[i], msToSamples); }
    };

    //==============================================================================
    /** out[i] = sanitised aboveGain (x[i], t[i], r[i], k[i]). */
    struct AboveGainStep
    {
        const float *x, *t, *r, *k;
        float* out;

        template <typename L>
        KALVOR_ALWAYS_INLINE void lanes (size_t i) const noexcept
        {
            const auto one = L::splat (1.0f), zero = L::splat (0.0f);
            const auto xv = L::load (x + i), tv = L::load (t + i), kv = L::load (k + i);
            const auto slope = one / L::load (r + i) - one;
            const auto over = xv - tv;
            const auto u = over + kv;
            const auto inKnee = (slope * (u * u)) / (L::splat (4.0f) * kv);
            // The selects come in aboveGain's order; with k = 0 any lane past t also passes the
            // second test, so the division by zero is never kept.
            auto g = L::select (xv > tv - kv, inKnee, zero);
            g = L::select (xv >= tv + kv, over * slope, g);
            L::store (out + i, FastMath::saneDecibels<L> (g));
        }

        KALVOR_ALWAYS_INLINE void single (size_t i) const noexcept
        {
            out[i] = FastMath::saneDecibels (DoubleCompressor::aboveGain (x[i], t[i], r[i], k[i]));
        }
    };

    //==============================================================================
    /** out[i] = sanitised belowGain (x[i], e[i], f[i], k[i], fadeStart, fadeEnd). */
    struct BelowGainStep
    {
        const float *x, *e, *f, *k;
        float fadeStart, fadeEnd;
        float* out;

        template <typename L>
        KALVOR_ALWAYS_INLINE void lanes (size_t i) const noexcept
        {
            const auto one = L::splat (1.0f), zero = L::splat (0.0f);
            const auto start = L::splat (fadeStart), end = L::splat (fadeEnd), fadeWidth = L::splat (fadeStart - fadeEnd);
            const auto xv = L::load (x + i), ev = L::load (e + i), kv = L::load (k + i);
            const auto inverseRatio = one / L::load (f + i);
            const auto u = (xv - ev) - kv;
            const auto inKnee = ((one - inverseRatio) * (u * u)) / (L::splat (4.0f) * kv);
            const auto underKnee = (xv - ev) * (inverseRatio - one);
            const auto fadeLevel = ev + (start - ev) * inverseRatio;
            const auto faded = (end + ((xv - end) * (fadeLevel - end)) / fadeWidth) - xv;

            auto g = L::select (xv > end, faded, zero);
            g = L::select (xv > start, underKnee, g);
            g = L::select (xv > ev - kv, inKnee, g);
            // The last select of belowGain: 0 at or above e + k.
            g = L::select (xv >= ev + kv, zero, g);
            L::store (out + i, FastMath::saneDecibels<L> (g));
        }

        KALVOR_ALWAYS_INLINE void single (size_t i) const noexcept
        {
            out[i] = FastMath::saneDecibels (DoubleCompressor::belowGain (x[i], e[i], f[i], k[i], fadeStart, fadeEnd));
        }
    };

    //==============================================================================
    /** The upward limit on the below gain; writes the limited gain and the level the above stage sees. */
    struct LimitUpwardStep
    {
        float* x;
        const float *raw, *e, *k, *gain;
        float* limitedGain;

        template <typename L>
        KALVOR_ALWAYS_INLINE void lanes (size_t i) const noexcept
        {
            const auto xv = L::load (x + i), g = L::load (gain + i);
            // The ceiling is e + k, or the level itself when that is higher. The gain applies in
            // full up to the ceiling and at one eighth past it.
            const auto ceiling = L::max (L::load (e + i) + L::load (k + i), xv);
            const auto lifted = xv + g;
            // With x = -50, e = -40, k = 5 and g = 25, the ceiling is -35 and the lifted level
            // -25, so the applied gain is 15 + 10 × 0.125 = 16.25 dB.
            const auto limited = (ceiling - xv) + (lifted - ceiling) * L::splat (0.125f);
            const auto applied = L::select (lifted > ceiling, limited, g);
            L::store (limitedGain + i, applied);
            // The level passed on is the raw level plus the applied gain, clamped to the floor and
            // ceiling and written over x, the row the above gain step then reads.
            const auto shifted = L::load (raw + i) + applied;
            L::store (x + i, L::min (L::max (shifted, L::splat (levelFloorDb)), L::splat (levelCeilingDb)));
        }

        KALVOR_ALWAYS_INLINE void single (size_t i) const noexcept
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
    };

    //==============================================================================
    /** The stereo-linked detector level: the largest magnitude over the channels in dB, without
        (raw, floor 1e-30) and with the -120 dB floor (level). NaN counts as silence. */
    struct DetectorStep
    {
        const float* const* detector;
        int32_t channels;
        float *level, *raw;

        template <typename L>
        KALVOR_ALWAYS_INLINE void lanes (size_t i) const noexcept
        {
            // Channel 0 seeds the peak, so channels must be at least 1 and detector must hold that
            // many pointers.
            auto peak = L::abs (L::load (detector[0] + i));
            for (int32_t c = 1; c < channels; ++c)
            {
                const auto a = L::abs (L::load (detector[c] + i));
                // The select keeps the old peak when a lane of channel 1 or later is NaN.
                peak = L::select (a > peak, a, peak);
            }

            // min/max give their second operand for NaN: NaN becomes the floor
            auto v = L::min (peak, L::splat (3.40282347e38f));
            // Clamping infinity to the largest float caps raw at about 770.63 dB, levelCeilingDb,
            // and the 1e-30 floor puts its bottom at -600 dB.
            v = L::max (v, L::splat (rawMagnitudeFloor));
            // ln times decibelsPerNeper (20 / ln 10, about 8.686) is 20 log10 of the magnitude, so
            // 0.1 gives -20 dB.
            const auto decibels = L::lnPositive (v) * L::splat (FastMath::decibelsPerNeper);
            L::store (raw + i, decibels);
            // The floored copy is what the gain curves read; raw stays unfloored for
            // LimitUpwardStep.
            L::store (level + i, L::select (decibels > L::splat (levelFloorDb), decibels, L::splat (levelFloorDb)));
        }

        KALVOR_ALWAYS_INLINE void single (size_t i) const noexcept
        {
            float peak = std::fabs (detector[0][i]);
            for (int32_t c = 1; c < channels; ++c)
            {
                const float a = std::fabs (detector[c][i]);
                peak = a > peak ? a : peak;
            }

            float v = peak < 3.40282347e38f ? peak : 3.40282347e38f;
            v = v > rawMagnitudeFloor ? v : rawMagnitudeFloor;
            raw[i] = FastMath::lnPositive (v) * FastMath::decibelsPerNeper;
            level[i] = raw[i] > levelFloorDb ? raw[i] : levelFloorDb;
        }
    };

    //==============================================================================
    /** C channels times the gain, in linear terms, of total[i] + stage[i] dB. */
    template <int C>
    struct GainStep
    {
        float* samples[C];
        const float *total, *stage;

        template <typename L>
        KALVOR_ALWAYS_INLINE void lanes (size_t i) const noexcept
        {
            // The two gains are summed in dB and turned into one linear factor per sample, shared
            // by all C channels.
            const auto factor = FastMath::gainOf<L> (L::load (total + i) + L::load (stage + i));
            for (int c = 0; c < C; ++c)
                L::store (samples[c] + i, L::load (samples[c] + i) * factor);
        }

        KALVOR_ALWAYS_INLINE void single (size_t i) const noexcept
        {
            const float factor = FastMath::gainOf (total[i] + stage[i]);
            for (int c = 0; c < C; ++c)
                samples[c][i] *= factor;
        }
    };

    template <int N, int C>
    KALVOR_ALWAYS_INLINE void gainChannels (float* const* channels, const float* total, const float* stage, size_t n) noexcept
    {
        // GainStep is filled by hand, one channel pointer per slot, before the walk.
        GainStep<C> step;
        for (int c = 0; c < C; ++c)
            step.samples[c] = channels[c];
        step.total = total;
        step.stage = stage;
        LaneWalk::run<N, LaneWalk::Leftovers::inLine> (step, n);
    }

    /** Every channel times the gain of each sample; channels go in pairs (the gain is worked out per pair). */
    template <int N>
    KALVOR_ALWAYS_INLINE void gainBody (float* const* samples, int32_t channels, const float* total, const float* stage, size_t n) noexcept
    {
        // Five channels, for example, run as two pairs and one single channel.
        int32_t c = 0;
        for (; c + 2 <= channels; c += 2)
            gainChannels<N, 2> (samples + c, total, stage, n);
        if (c < channels)
            gainChannels<N, 1> (samples + c, total, stage, n);
    }

    //==============================================================================
    struct AboveGainBlock
    {
        // Gives LaneBuilds a run for each lane count N; AboveGainBuilds uses it in restsOnSilence.
        template <int N>
        static KALVOR_ALWAYS_INLINE void run (const float* x, const float* t, const float* r, const float* k, float* out, size_t n) noexcept
        {
            LaneWalk::run<N> (AboveGainStep { x, t, r, k, out }, n);
        }
    };

    struct BelowGainBlock
    {
        template <int N>
        static KALVOR_ALWAYS_INLINE void run (const float* x, const float* e, const float* f, const float* k,
                                              float fadeStart, float fadeEnd, float* out, size_t n) noexcept
        {
            LaneWalk::run<N> (BelowGainStep { x, e, f, k, fadeStart, fadeEnd, out }, n);
        }
    };

    using AboveGainBuilds = LaneBuilds<AboveGainBlock, void (const float*, const float*, const float*, const float*, float*, size_t)>;
    using BelowGainBuilds = LaneBuilds<BelowGainBlock, void (const float*, const float*, const float*, const float*,
                                                             float, float, float*, size_t)>;
}

//==============================================================================
void DoubleCompressor::computeCoefficients (Stage stage, const ParameterSignal& attack, const ParameterSignal& release,
                                            size_t n) noexcept
{
    // Samples per millisecond: 48 at 48 kHz.
    const float msToSamples = (float) sampleRate * 0.001f;

    // A constant time spells one coefficient through the cache, so an unchanged time reuses the
    // array. A moving time writes a coefficient per sample into the array that overwrite() hands
    // back. Either pointer is stored in settings.
    auto fill = [n, msToSamples] (const ParameterSignal& time, SpelledValue& spelling)
    {
        if (! time.isPerSample() || FastMath::isConstant (time.perSample, n))
        {
            const float value = time.isPerSample() ? time.perSample[0] : time.value;
            return spelling.spell (CoefficientStep::coefficientOf (value, msToSamples), n);
        }

        float* const coefficients = spelling.overwrite();
        LaneWalk::run<4, LaneWalk::Leftovers::inLine> (CoefficientStep { time.perSample, msToSamples, coefficients }, n);
        return (const float*) coefficients;
    };

    // buildTimeSettings passes the below stage's release as the attack argument, so its falling
    // coefficient comes from its release time.
    auto& spellings = stage == Stage::below ? belowCoefficients : aboveCoefficients;
    settings.falling[stageIndex (stage)] = fill (attack, spellings.falling);
    settings.rising[stageIndex (stage)] = fill (release, spellings.rising);
}

template <size_t count>
inline bool DoubleCompressor::HeldValues<count>::holdFor (const ParameterSignal* const (&signals)[count], size_t n,
                                                 bool belowStage) const noexcept
{
    // The cached arrays cover length samples, so a longer block, a changed below flag, a
    // per-sample signal or any changed bit pattern forces a rebuild. For example, after a hold for
    // 256 samples a 128-sample block holds and a 512-sample block does not.
    if (n > length || belowStage != heldBelowStage)
        return false;

    for (size_t i = 0; i < count; ++i)
        if (signals[i]->isPerSample() || FastMath::bitsOf (signals[i]->value) != bits[i])
            return false;

    return true;
}

template <size_t count>
void DoubleCompressor::HeldValues<count>::take (const ParameterSignal* const (&signals)[count], size_t n, bool belowStage) noexcept
{
    bool single = true;
    for (size_t i = 0; i < count; ++i)
    {
        single = single && ! signals[i]->isPerSample();
        bits[i] = FastMath::bitsOf (signals[i]->value);
    }

    // If any signal is per sample, the held length is 0, so holdFor fails on every later block
    // until all signals are constant again. The bits taken for a per-sample signal are never used,
    // since holdFor rejects that signal first.
    length = single ? n : 0;
    heldBelowStage = belowStage;
}

void DoubleCompressor::updateSettings (const DoubleCompressorParameters& params, size_t n) noexcept
{
    const ParameterSignal* const levelInputs[] = { &params.knee, &params.aboveThreshold, &params.aboveRatio,
                                                   &params.belowThreshold, &params.belowRatio };
    // The below threshold and ratio are held even while the below stage is off, so changing them
    // also rebuilds the level settings.
    if (! heldLevels.holdFor (levelInputs, n, belowStageEnabled))
    {
        buildLevelSettings (params, n);
        heldLevels.take (levelInputs, n, belowStageEnabled);
    }

    const ParameterSignal* const timeInputs[] = { &params.aboveAttack, &params.aboveRelease,
                                                  &params.belowAttack, &params.belowRelease };
    // Times are held apart from levels, so a threshold change leaves the coefficients alone and a
    // time change leaves the level arrays alone.
    if (! heldTimes.holdFor (timeInputs, n, belowStageEnabled))
    {
        buildTimeSettings (params, n);
        heldTimes.take (timeInputs, n, belowStageEnabled);
    }

    takeStanding();
}

void DoubleCompressor::takeStanding() noexcept
{
    // standing covers the shorter of the two held lengths. It names the below flag only when both
    // groups were taken with the same one; otherwise it is Standing::neither.
    const bool alike = heldLevels.heldBelowStage == heldTimes.heldBelowStage;
    standing.length = std::min (heldLevels.length, heldTimes.length);
    standing.belowStage = alike ? (uint8_t) heldLevels.heldBelowStage : Standing::neither;
}

void DoubleCompressor::buildLevelSettings (const DoubleCompressorParameters& params, size_t n) noexcept
{
    // Pointers are stored straight into settings. With the below stage off, its two entries keep
    // whatever they held, and the held flag forces a rebuild when the stage is switched on.
    settings.knee = valuesOf (params.knee, knee, n);
    settings.aboveThreshold = valuesOf (params.aboveThreshold, aboveThreshold, n);
    settings.aboveRatio = valuesOf (params.aboveRatio, aboveRatio, n);

    if (belowStageEnabled)
    {
        settings.belowThreshold = valuesOf (params.belowThreshold, belowThreshold, n);
        settings.belowRatio = valuesOf (params.belowRatio, belowRatio, n);
    }
}

void DoubleCompressor::buildTimeSettings (const DoubleCompressorParameters& params, size_t n) noexcept
{
    computeCoefficients (Stage::above, params.aboveAttack, params.aboveRelease, n);

    // The below gain rises with its attack time and falls with its release time.
    if (belowStageEnabled)
        computeCoefficients (Stage::below, params.belowRelease, params.belowAttack, n);
}


//==============================================================================
const float* DoubleCompressor::valuesOf (const ParameterSignal& signal, SpelledValue& spelling, size_t n) noexcept
{
    // A per-sample signal is used in place; a constant goes through the spelling's cache.
    return signal.isPerSample() ? signal.perSample : spelling.spell (signal.value, n);
}

void DoubleCompressor::process (const float* const* detector, float* const* samples, uint64_t numSamples,
                                const DoubleCompressorParameters& params) noexcept
{
    // At most maxBlockSize samples are handled per call; any samples past that are left as they
    // are.
    const size_t n = (size_t) std::min<uint64_t> (numSamples, maxBlockSize);
    if (n == 0)
        return;

    // One-element arrays let the batch functions run this compressor alone.
    DoubleCompressor* const self[] = { this };
    const float* const* const detectors[] = { detector };
    float* const* const audio[] = { samples };
    const DoubleCompressorParameters* const parameters[] = { &params };
    runStages (self, detectors, parameters, 1, n);
    applyGains (self, audio, parameters, 1, n);
}

//==============================================================================
/*  The steps of runStages and applyGains, each over several compressors in one call: the loop over
    the compressors runs inside the step (one set-up, one choice of build), and each compressor's
    buffers and settings are read where the step needs them.
*/
struct DoubleCompressorSteps
{
    /** The key's level, and the below stage's static gain from it. */
    struct Levels
    {
        template <int N>
        KALVOR_ALWAYS_INLINE static void run (DoubleCompressor* const* compressors, const float* const* const* detectors,
                                              int count, size_t n) noexcept
        {
            for (int j = 0; j < count; ++j)
            {
                DoubleCompressor& dc = *compressors[j];
                // The usual stereo pair with the channel count known when built: no loop over the channels.
                if (dc.numChannels == 2)
                    walk<N> (dc, DetectorStep { detectors[j], 2, dc.work[level], dc.work[rawLevel] }, n);
                else
                    walk<N> (dc, DetectorStep { detectors[j], dc.numChannels, dc.work[level], dc.work[rawLevel] }, n);
            }
        }

        template <int N>
        KALVOR_ALWAYS_INLINE static void walk (const DoubleCompressor& dc, const DetectorStep& detector, size_t n) noexcept
        {
            const auto& s = dc.settings;
            // BelowGainStep reads work[level] where DetectorStep has just written it, so the
            // detector comes first in LaneWalk::both; the below target therefore comes from the
            // floored level.
            if (dc.belowStageEnabled)
                LaneWalk::run<N> (LaneWalk::both (detector, BelowGainStep { dc.work[level], s.belowThreshold, s.belowRatio, s.knee,
                                                                             dc.fadeStartLevel, dc.fadeEndLevel, dc.work[target] }),
                                  n);
            else
                LaneWalk::run<N> (detector, n);
        }
    };

    /** With the below stage on: the upward limit, then the level the above stage sees (the key after
        the below gain) and its gain. Without it the above stage reads the key's level as it is. */
    struct Above
    {
        template <int N>
        KALVOR_ALWAYS_INLINE static void run (DoubleCompressor* const* compressors, int count, size_t n) noexcept
        {
            for (int j = 0; j < count; ++j)
            {
                DoubleCompressor& dc = *compressors[j];
                const auto& s = dc.settings;
                const AboveGainStep aboveGain { dc.work[level], s.aboveThreshold, s.aboveRatio, s.knee, dc.work[target] };
                // LimitUpwardStep reads the smoothed below gain from stageGain, so the below
                // smoothing must already have run. It rewrites the level row and fills totalGain
                // before aboveGain, second in both, reads that level.
                if (dc.belowStageEnabled)
                {
                    LaneWalk::run<N> (LaneWalk::both (LimitUpwardStep { dc.work[level], dc.work[rawLevel], s.belowThreshold, s.knee,
                                                                        dc.work[stageGain], dc.work[totalGain] },
                                                      aboveGain),
                                      n);
                }
                else
                {
                    // Without the below stage, totalGain adds nothing and the above stage reads
                    // the floored detector level.
                    std::fill (dc.work[totalGain], dc.work[totalGain] + n, 0.0f);
                    LaneWalk::run<N> (aboveGain, n);
                }
            }
        }
    };

    /** The audio times the sum of both stages' gains. */
    struct Gains
    {
        template <int N>
        KALVOR_ALWAYS_INLINE static void run (DoubleCompressor* const* compressors, float* const* const* samples,
                                              int count, size_t n) noexcept
        {
            for (int j = 0; j < count; ++j)
            {
                DoubleCompressor& dc = *compressors[j];
                // stageGain now holds the smoothed above gain and totalGain the limited below
                // gain.
                if (dc.numChannels == 2)     // the usual stereo pair, without the loop over pairs
                    gainChannels<N, 2> (samples[j], dc.work[totalGain], dc.work[stageGain], n);
                else
                    gainBody<N> (samples[j], dc.numChannels, dc.work[totalGain], dc.work[stageGain], n);
            }
        }
    };

    /** C smoothers of one stage in one loop: their chains are independent, so they overlap in the processor. */
    template <int C, DoubleCompressor::Stage stage>
    static void smooth (DoubleCompressor* const* compressors, size_t n) noexcept
    {
        float* states[C];
        const float* targets[C];
        const float* falling[C];
        const float* rising[C];
        float* out[C];
        float snap[C], state[C];

        for (int c = 0; c < C; ++c)
        {
            DoubleCompressor& dc = *compressors[c];
            // The chosen stage's state is paired with that stage's coefficients from settings, and
            // its output goes to stageGain.
            states[c] = stage == DoubleCompressor::Stage::below ? &dc.belowGainState : &dc.aboveGainState;
            targets[c] = dc.work[target];
            falling[c] = dc.settings.falling[stageIndex (stage)];
            rising[c] = dc.settings.rising[stageIndex (stage)];
            out[c] = dc.work[stageGain];
            snap[c] = dc.snapLevel;
            state[c] = *states[c];
        }

        for (size_t i = 0; i < n; ++i)
        {
            for (int c = 0; c < C; ++c)
            {
                const float d = targets[c][i] - state[c];
                // A negative d means the gain is falling; for example, state 0, target -6 and a
                // coefficient of 0.1 give -0.6 after one sample.
                const float k = d < 0.0f ? falling[c][i] : rising[c][i];
                float s = state[c] + k * d;
                // Values nearer 0 than snap become exactly +0.0, which lets a decayed state pass
                // the isPositiveZero test in restsOnSilence; a snap of 0 never snaps.
                s = std::fabs (s) < snap[c] ? 0.0f : s;
                state[c] = s;
                out[c][i] = s;
            }
        }

        // A non-finite state is stored as 0, so it does not carry into the next block; this
        // block's outputs keep what was computed.
        for (int c = 0; c < C; ++c)
            *states[c] = std::isfinite (state[c]) ? state[c] : 0.0f;
    }

    /** One stage of every compressor given, three at a time. */
    template <DoubleCompressor::Stage stage>
    static void smoothAll (DoubleCompressor* const* compressors, int count, size_t n) noexcept
    {
        // Seven compressors, for example, run as two groups of three and one single one.
        for (; count >= 3; count -= 3, compressors += 3)
            smooth<3, stage> (compressors, n);

        switch (count)
        {
            case 1:  smooth<1, stage> (compressors, n); break;
            case 2:  smooth<2, stage> (compressors, n); break;
            default: break;
        }
    }
};

namespace
{
    using LevelStep = LaneBuilds<DoubleCompressorSteps::Levels,
                                 void (DoubleCompressor* const*, const float* const* const*, int, size_t)>;
    using AboveStep = LaneBuilds<DoubleCompressorSteps::Above, void (DoubleCompressor* const*, int, size_t)>;
    using GainStepBuilds = LaneBuilds<DoubleCompressorSteps::Gains, void (DoubleCompressor* const*, float* const* const*, int, size_t)>;
}

void DoubleCompressor::runStages (DoubleCompressor* const* compressors, const float* const* const* detectors,
                                  const DoubleCompressorParameters* const* params, int count, size_t n) noexcept
{
    // Counts past groupSize are split into whole groups by recursive calls, so belowOn, sized
    // groupSize, never overflows.
    for (; count > groupSize; count -= groupSize, compressors += groupSize, detectors += groupSize, params += groupSize)
        runStages (compressors, detectors, params, groupSize, n);

    if (count <= 0)
        return;

    DoubleCompressor* belowOn[groupSize];
    int belowCount = 0;
    for (int c = 0; c < count; ++c)
    {
        DoubleCompressor& dc = *compressors[c];
        // A confirmation counts for one block only: it is cleared here, and the next block checks
        // or rebuilds again.
        if (dc.settingsConfirmed)
            dc.settingsConfirmed = false;       // the owner found them standing for this block
        else if (! dc.settingsStand (*params[c], n))
            dc.updateSettings (*params[c], n);

        // Only compressors with the below stage on get below smoothing.
        if (dc.belowStageEnabled)
            belowOn[belowCount++] = &dc;
    }

    // The order carries data: first levels and below targets, then below gains into stageGain.
    // Next the upward limit reads those into totalGain along with the above targets, and last the
    // above gains go over stageGain.
    LevelStep::run (compressors, detectors, count, n);
    DoubleCompressorSteps::smoothAll<Stage::below> (belowOn, belowCount, n);
    AboveStep::run (compressors, count, n);
    DoubleCompressorSteps::smoothAll<Stage::above> (compressors, count, n);
}

void DoubleCompressor::applyGains (DoubleCompressor* const* compressors, float* const* const* samples,
                                   const DoubleCompressorParameters* const* params, int count, size_t n) noexcept
{
    for (; count > groupSize; count -= groupSize, compressors += groupSize, samples += groupSize, params += groupSize)
        applyGains (compressors, samples, params, groupSize, n);

    if (count <= 0)
        return;

    // The audio leaves the look-ahead line, then takes the sum of both stages' gains.
    for (int c = 0; c < count; ++c)
        if (params[c]->lookAheadSamples > 0)
            compressors[c]->delayOnly (samples[c], n, params[c]->lookAheadSamples);

    GainStepBuilds::run (compressors, samples, count, n);
}

namespace
{
    /** The one value a signal holds over n samples, or false when it moves. */
    bool singleValue (const ParameterSignal& signal, size_t n, float& value) noexcept
    {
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
    // Walked N lanes at a time, then four, then one, the five samples take one group of four and
    // one single sample.
    const float x[count] = { levelFloorDb, levelFloorDb, levelFloorDb, levelFloorDb, levelFloorDb };
    const float ts[count] = { t, t, t, t, t }, rs[count] = { r, r, r, r, r }, ks[count] = { k, k, k, k, k };
    float gains[count];

    AboveGainBuilds::run (x, ts, rs, ks, gains, count);
    if (! VectorOps::isSilent (gains, count))
        return false;

    if (belowStageEnabled)
    {
        float e, f;
        if (! singleValue (params.belowThreshold, n, e) || ! singleValue (params.belowRatio, n, f))
            return false;

        const float es[count] = { e, e, e, e, e }, fs[count] = { f, f, f, f, f };
        BelowGainBuilds::run (x, es, fs, ks, fadeStartLevel, fadeEndLevel, gains, count);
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

    lookAheadDelay->processChannels (samples, (uint64_t) numChannels, n, SimpleDelayParameters { (int64_t) lookAheadSamples });
}
