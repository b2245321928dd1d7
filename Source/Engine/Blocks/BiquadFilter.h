#pragma once

#include "BiquadCoefficients.h"
#include "MultiChannelProcessBlock.h"
#include "ParameterSignal.h"
#include "ScopedFlushDenormals.h"

#include <vector>

/** Frequency in Hz, q as the quality factor in dB (linear Q = 10^(q/20)), gain in dB (peak type only;
    the shelves take their gain from q). */
struct BiquadFilterParameters
{
    ParameterSignal frequency;
    ParameterSignal q;
    ParameterSignal gain;
};

/**
    A cascade of identical second-order sections per channel.

    The coefficients are designed lazily, at most once per run: when both the
    frequency and q are per-sample, runs are blockSize samples long and each
    takes its parameters from its first sample; otherwise the whole sub-block
    uses the parameters at its first sample. Each section keeps two state
    values per channel (transposed direct form II), which survive coefficient
    changes and reset; only prepare clears them.

    State that becomes non-finite (after a NaN or infinite input) is cleared at
    the end of the block, so the output is finite again once the input is.
*/
class BiquadFilter : public MultiChannelProcessBlock<BiquadFilterParameters>
{
public:
    explicit BiquadFilter (int32_t type = BiquadCoefficients::lowPass, int32_t stages = 1);

    /** Stores the channel count and rate, and starts every channel from silence. */
    void prepare (int32_t numChannels, double sampleRate) override;

    /** Keeps the filter memory: a filter still rings after a reset. */
    void reset() override;

    void process (float* samples, uint64_t n, uint64_t channel, BiquadFilterParameters params) override;

    /** Processes the first numChannels channels of the array, two at a time side by side in vector
        lanes; gives the same result as calling process for each channel, in about half the time. */
    void processChannels (float* const* channels, uint64_t numChannelsToProcess, uint64_t n,
                          const BiquadFilterParameters& params);

    /**
        first.processChannels (channels, numChannels, n, firstParams), then the same with second, bit
        for bit. For a stereo pair through two one-section filters designed on the same runs, both
        filters run in one pass, the second one sample behind the first, so that the two recursions
        overlap instead of following each other.

        With sources set, the input is read from sources[c] (n samples each, apart from the
        channels) and the result written to channels[c]: the same as copying it there first.
    */
    static void processCascade (BiquadFilter& first, const BiquadFilterParameters& firstParams,
                                BiquadFilter& second, const BiquadFilterParameters& secondParams,
                                float* const* channels, uint64_t channelCount, uint64_t n,
                                const float* const* sources = nullptr)
    {
        // The usual call: a stereo key through two one-section filters, each designed once for the
        // sub-block (at most one design check each, and one run of both).
        if (channelCount == 2 && n > 0 && first.stages == 1 && second.stages == 1
             && first.numChannels >= 2 && second.numChannels >= 2
             && ! designsPerRun (firstParams) && ! designsPerRun (secondParams))
        {
            const ScopedFlushDenormals noDenormals;
            first.updateCoefficients (firstParams.frequency.at (0), firstParams.q.at (0), firstParams.gain.at (0));
            second.updateCoefficients (secondParams.frequency.at (0), secondParams.q.at (0), secondParams.gain.at (0));

            const float* const inLeft = sources != nullptr ? sources[0] : channels[0];
            const float* const inRight = sources != nullptr ? sources[1] : channels[1];

            if (! cascadePair (inLeft, inRight, channels[0], channels[1], (size_t) n, first.coefficients, second.coefficients,
                               first.states.data(), second.states.data()))
                clearPairsIfNotFinite (first, second);

            return;
        }

        processCascadeInRuns (first, firstParams, second, secondParams, channels, channelCount, n, sources);
    }

    /**
        For a stereo pair through two one-section filters whose parameters hold one value each (none
        per sample): designs both for them, unless they are designed for them already, and returns
        true. Otherwise does nothing and returns false.

        After a true, and while neither the parameters nor either filter's type or set-up change,
        processDesignedPair gives what processCascade with these parameters would, without looking
        at them again.
    */
    static bool designPair (BiquadFilter& first, const BiquadFilterParameters& firstParams,
                            BiquadFilter& second, const BiquadFilterParameters& secondParams) noexcept
    {
        if (! (first.stages == 1 && second.stages == 1 && first.numChannels >= 2 && second.numChannels >= 2
                && holdsOneValue (firstParams) && holdsOneValue (secondParams)))
            return false;

        const ScopedFlushDenormals noDenormals;
        first.updateCoefficients (firstParams.frequency.value, firstParams.q.value, firstParams.gain.value);
        second.updateCoefficients (secondParams.frequency.value, secondParams.q.value, secondParams.gain.value);
        return true;
    }

    /** processCascade for a stereo pair designed by designPair for these parameters (see there).
        A pair prepared for another rate since is handed to processCascade. The caller holds a
        ScopedFlushDenormals (as every kernel's process does): the pair runs in the mode it finds. */
    static void processDesignedPair (BiquadFilter& first, const BiquadFilterParameters& firstParams,
                                     BiquadFilter& second, const BiquadFilterParameters& secondParams,
                                     float* const* channels, uint64_t n, const float* const* sources = nullptr)
    {
        if (first.dirty || second.dirty)
        {
            processCascade (first, firstParams, second, secondParams, channels, 2, n, sources);
            return;
        }

        const float* const inLeft = sources != nullptr ? sources[0] : channels[0];
        const float* const inRight = sources != nullptr ? sources[1] : channels[1];

        if (! cascadePair (inLeft, inRight, channels[0], channels[1], (size_t) n, first.coefficients, second.coefficients,
                           first.states.data(), second.states.data()))
            clearPairsIfNotFinite (first, second);
    }

    /** Clears the memory of every channel. */
    void clearState() noexcept;

    /** True when the memory of every channel is +0.0 exactly: silence in then gives silence out and
        leaves the memory as it is (low- and high-pass designs have b2 >= 0, so no -0.0 appears). */
    bool isAtRest() const noexcept;

    int32_t type;
    const int32_t stages;

    const BiquadCoefficients& getCoefficients() const noexcept    { return coefficients; }

    /** One section's state as stored (s1, s2 per section and channel). */
    struct SectionState { float s1 = 0.0f, s2 = 0.0f; };
    SectionState getState (int32_t section, uint64_t channel) const noexcept;

private:
    /** Designs the coefficients unless they are those of these parameters already. */
    void updateCoefficients (float frequency, float q, float gain) noexcept
    {
        if (dirty || frequency != lastFrequency || q != lastQ || gain != lastGain || type != lastType)
            design (frequency, q, gain);
    }

    /** True when both frequency and q change per sample: then each run of blockSize samples has a design of its own. */
    static bool designsPerRun (const BiquadFilterParameters& params) noexcept
    {
        return params.frequency.isPerSample() && params.q.isPerSample();
    }

    static bool holdsOneValue (const BiquadFilterParameters& params) noexcept
    {
        return ! params.frequency.isPerSample() && ! params.q.isPerSample() && ! params.gain.isPerSample();
    }

    /** Samples per design: blockSize when both frequency and q change per sample, else the whole sub-block. */
    uint64_t runLengthFor (const BiquadFilterParameters& params, uint64_t n) const noexcept
    {
        return designsPerRun (params) ? (blockSize > 0 ? blockSize : 1) : n;
    }

    void design (float frequency, float q, float gain) noexcept;
    void filterRun (float* samples, size_t n, SectionState* channelStates) const noexcept;

    // The pair kernels return false when the memory they leave may hold a value that is not finite
    // (then clearIfNotFinite decides per channel).
    bool filterPair (float* left, float* right, size_t n, SectionState* leftStates, SectionState* rightStates) const noexcept;
    void clearIfNotFinite (uint64_t channel) noexcept;
    static void clearPairsIfNotFinite (BiquadFilter& first, BiquadFilter& second) noexcept;
    static void processCascadeInRuns (BiquadFilter& first, const BiquadFilterParameters& firstParams,
                                      BiquadFilter& second, const BiquadFilterParameters& secondParams,
                                      float* const* channels, uint64_t channelCount, uint64_t n,
                                      const float* const* sources);
    static bool cascadePair (const float* inLeft, const float* inRight, float* left, float* right, size_t n,
                             const BiquadCoefficients& first, const BiquadCoefficients& second,
                             SectionState* firstStates, SectionState* secondStates) noexcept;

    std::vector<SectionState> states;    // index = channel x stages + section
    float lastFrequency = 0.0f, lastQ = 0.0f, lastGain = 0.0f;
    int32_t lastType = 0;
    bool dirty = true;
    BiquadCoefficients coefficients;
};
