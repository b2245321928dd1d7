#pragma once

#include "FastMath.h"
#include "ParameterSignal.h"
#include "ProcessBlock.h"
#include "SimpleDelay.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

/** Per-sample inputs of a DoubleCompressor (levels in dB, times in ms). */
struct DoubleCompressorParameters
{
    ParameterSignal aboveThreshold;     // T
    ParameterSignal aboveRatio;         // R
    ParameterSignal aboveAttack;        // time while the above gain falls
    ParameterSignal aboveRelease;       // time while the above gain rises
    ParameterSignal belowThreshold;     // E
    ParameterSignal belowRatio;         // F
    ParameterSignal belowAttack;        // time while the below gain rises
    ParameterSignal belowRelease;       // time while the below gain falls
    ParameterSignal knee;               // half-width K; the knee spans 2K
    int32_t lookAheadSamples = 0;       // delay of the audio path
};

/**
    The dynamics processor of one band: a stereo-linked peak detector feeding
    two gain computers.

    The below stage acts under the lower threshold E (upward compression for
    ratios above 1, downward expansion below 1) and fades out between -90 and
    -110 dB so that silence stays silent; an upward gain may lift the signal
    past the top of the below knee (or its own level) only by an eighth of the
    excess. The above stage is a soft-knee compressor over the threshold T and
    measures the signal after the below stage's gain. Each stage has its own
    attack/release smoothing; the two gains add in dB and are applied to the
    audio after a look-ahead delay, so the gain leads the audio it controls.

    The level the above stage sees is the detector level shifted by the below
    gain in dB (the same as measuring the key after that gain, without a second
    logarithm). A NaN key counts as silence and a smoothed gain that becomes
    non-finite starts again from 0 dB, so bad input never silences the band for
    longer than it lasts.

    The five scratch buffers may be shared by compressors that run one after
    another; compressors run side by side (runStages) need their own. The
    parameters that hold one value over a block (the usual case) are spelled
    out per sample in the compressor's own memory and written again only when
    the value changes, so a block at rest costs little more than its samples.
*/
class DoubleCompressor : public ProcessBlock
{
public:
    static constexpr int scratchCount = 5;
    using ScratchBuffers = std::array<float*, scratchCount>;

    /** The scratch buffers must hold maxBlockSize floats each and outlive the compressor. */
    explicit DoubleCompressor (const ScratchBuffers& sharedScratch);
    ~DoubleCompressor() override;

    void prepare (int32_t newNumChannels, double newSampleRate) override;

    /** Clears the look-ahead line; the gain states carry on. */
    void reset() override;

    /**
        Processes n samples (at most maxBlockSize) of every channel in place.
        `detector` holds the key signal, one buffer per channel; it may be the
        same memory as `samples`.
    */
    void process (const float* const* detector, float* const* samples, uint64_t n,
                  const DoubleCompressorParameters& params) noexcept;

    /**
        process for several compressors side by side, each step in one loop over all of them (one
        set-up per step instead of one per compressor): runStages builds each one's settings,
        measures its key and smooths the gains of both stages; applyGains then passes each one's
        audio through its look-ahead line and applies the gain. Both take the same n (at most
        maxBlockSize) and parameters, and give each compressor exactly what process would. Only
        runStages reads the detectors, so the audio may change in between (an owner that delays
        it itself does so there). Compressors run this way need scratch buffers of their own.
    */
    static void runStages (DoubleCompressor* const* compressors, const float* const* const* detectors,
                           const DoubleCompressorParameters* const* params, int count, size_t n) noexcept;
    static void applyGains (DoubleCompressor* const* compressors, float* const* const* samples,
                            const DoubleCompressorParameters* const* params, int count, size_t n) noexcept;

    /**
        For an owner that builds the parameters from fields of its own (the same names, with the
        knee and the below threshold given apart): true when the settings the compressor holds
        stand for these values over n samples, as runStages would find. The parameters then need
        not be built for this block: the next runStages or process takes the settings as they are,
        without looking at them (once; a block without this confirmation is checked as usual).
    */
    template <typename Fields>
    bool confirmSettings (const Fields& fields, const ParameterSignal& kneeSignal, const ParameterSignal& belowThresholdSignal,
                          size_t n) noexcept
    {
        settingsConfirmed = settingsStandFor (fields, kneeSignal, belowThresholdSignal, n);
        return settingsConfirmed;
    }

    /** The two gain stages. */
    enum class Stage { below, above };

    /**
        True when n samples of digital silence at the detector would change nothing: both gain
        states (the below one only while that stage runs) are +0.0 exactly and stay so, because
        the static gains at the level floor are +0.0 for this block's parameters, which must hold
        one value each over the block (false otherwise). The audio then only passes the look-ahead
        line at a gain of 0 dB.
    */
    bool restsOnSilence (const DoubleCompressorParameters& params, size_t n) const noexcept;

    /** The longest look-ahead the line holds, in samples at the prepared rate. */
    uint64_t getMaximumLookAheadSamples() const noexcept;

    /** Runs only the look-ahead line, so a band whose compressor is off stays aligned. */
    void delayOnly (float* const* samples, uint64_t n, int32_t lookAheadSamples) noexcept;

    bool belowStageEnabled = false;
    float fadeStartLevel = -90.0f;
    float fadeEndLevel = -110.0f;
    float belowGainState = 0.0f;
    float aboveGainState = 0.0f;
    float snapLevel = 0.00005f;

    // Static curves of the two stages, in dB of gain for a detector level x in dB.
    static float aboveGain (float x, float threshold, float ratio, float knee) noexcept;
    static float belowGain (float x, float threshold, float ratio, float knee,
                            float fadeStart, float fadeEnd) noexcept;

private:
    /**
        A value that holds over the block, spelled out once per sample for the block functions.
        The values are written again only when the value changes (bit for bit) or a longer
        block needs more of them; per-sample values written in its place end the spelling.
    */
    class SpelledValue
    {
    public:
        void attach (float* storage) noexcept           { values = storage; spelled = 0; }

        const float* spell (float value, size_t n) noexcept
        {
            return FastMath::bitsOf (value) == bits && n <= spelled ? values : respell (value, n);
        }

        /** The memory, for per-sample values that the caller writes. */
        float* overwrite() noexcept                     { spelled = 0; return values; }

    private:
        const float* respell (float value, size_t n) noexcept;

        float* values = nullptr;
        int32_t bits = 0;
        size_t spelled = 0;         // how many values hold `bits`
    };

    /** The smoothing coefficients of one stage: per sample while the gain falls and while it rises. */
    struct Coefficients
    {
        SpelledValue falling, rising;
    };

    /** What the block functions read for the current block: the parameters and the smoothing
        coefficients of each stage, one value per sample. */
    struct Settings
    {
        const float* knee = nullptr;
        const float* belowThreshold = nullptr;
        const float* belowRatio = nullptr;
        const float* aboveThreshold = nullptr;
        const float* aboveRatio = nullptr;
        const float* falling[2] {};     // per Stage (below, above)
        const float* rising[2] {};
    };

    /** The single values a group of settings was built from, when each of its parameters held one. */
    template <size_t count>
    struct HeldValues
    {
        std::array<int32_t, count> bits {};
        size_t length = 0;              // the block length they were built for (0: built from values per sample)
        bool heldBelowStage = false;    // whether the below stage's settings were built too

        /** True when every signal holds the value it held, and the settings cover n samples. */
        bool holdFor (const ParameterSignal* const (&signals)[count], size_t n, bool belowStage) const noexcept;
        void take (const ParameterSignal* const (&signals)[count], size_t n, bool belowStage) noexcept;
    };

    /** Builds the settings for a block. Each group (the levels, the times) stands as it is while
        every parameter feeding it holds the value it held when the group was built, and the block
        is no longer. */
    void updateSettings (const DoubleCompressorParameters& params, size_t n) noexcept;
    /** True when updateSettings would build nothing (every group holds): the usual block's one check. */
    bool settingsStand (const DoubleCompressorParameters& params, size_t n) const noexcept
    {
        return settingsStandFor (params, params.knee, params.belowThreshold, n);
    }

    template <typename Fields>
    bool settingsStandFor (const Fields& params, const ParameterSignal& kneeSignal, const ParameterSignal& belowThresholdSignal,
                           size_t n) const noexcept
    {
        if (n > standing.length || (uint8_t) belowStageEnabled != standing.belowStage)
            return false;

        // Any bit that differs, or a signal given per sample, leaves something non-zero.
        auto change = [] (const ParameterSignal& signal, int32_t heldBits) noexcept
        {
            return (FastMath::bitsOf (signal.value) ^ heldBits) | (int32_t) signal.usePerSample;
        };

        const auto& levels = heldLevels.bits;
        const auto& times = heldTimes.bits;
        return (change (kneeSignal, levels[0]) | change (params.aboveThreshold, levels[1]) | change (params.aboveRatio, levels[2])
                 | change (belowThresholdSignal, levels[3]) | change (params.belowRatio, levels[4])
                 | change (params.aboveAttack, times[0]) | change (params.aboveRelease, times[1])
                 | change (params.belowAttack, times[2]) | change (params.belowRelease, times[3])) == 0;
    }

    void buildLevelSettings (const DoubleCompressorParameters& params, size_t n) noexcept;
    void buildTimeSettings (const DoubleCompressorParameters& params, size_t n) noexcept;
    const float* valuesOf (const ParameterSignal& signal, SpelledValue& spelling, size_t n) noexcept;

    friend struct DoubleCompressorSteps;

    /** The most compressors one call of a step takes; runStages and applyGains split larger groups. */
    static constexpr int groupSize = 4;

    void computeCoefficients (Stage stage, const ParameterSignal& attack, const ParameterSignal& release, size_t n) noexcept;

    ScratchBuffers work;
    std::unique_ptr<SimpleDelay> lookAheadDelay;

    struct Deleter { void operator() (float* p) const noexcept; };
    std::unique_ptr<float, Deleter> spellingStorage;
    SpelledValue knee, belowThreshold, belowRatio, aboveThreshold, aboveRatio;
    Coefficients belowCoefficients, aboveCoefficients;
    Settings settings;
    HeldValues<5> heldLevels;       // knee, thresholds and ratios
    HeldValues<4> heldTimes;        // attack and release times: the smoothing coefficients

    /** What both groups hold in common, kept so that the usual block's check reads two fields. */
    struct Standing
    {
        size_t length = 0;              // the shorter of the two groups' lengths
        uint8_t belowStage = neither;   // their heldBelowStage, or neither when they differ

        static constexpr uint8_t neither = 2;
    };
    Standing standing;
    void takeStanding() noexcept;
    bool settingsConfirmed = false; // by the owner, for the next block (see confirmSettings)
};
