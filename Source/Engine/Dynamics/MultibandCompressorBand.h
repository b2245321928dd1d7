#pragma once

#include "DoubleCompressor.h"
#include "FastMath.h"
#include "Gain.h"
#include "ParameterSignal.h"
#include "PeakMeter.h"
#include "ProcessBlock.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

/** Per-sample inputs of one band (levels and gains in dB, times in ms). */
struct MultibandCompressorBandParameters
{
    ParameterSignal aboveThreshold;
    ParameterSignal aboveRatio;
    ParameterSignal aboveAttack;
    ParameterSignal aboveRelease;
    ParameterSignal belowThreshold;
    ParameterSignal belowRatio;
    ParameterSignal belowAttack;
    ParameterSignal belowRelease;
    ParameterSignal outputGain;
    ParameterSignal inputGain;
};

/**
    One band of the multiband compressor: input gain, input meter, the band's
    DoubleCompressor, output meter, output gain, then mute and solo.

    A band that is off is still metered and still gets its gains; its audio
    still goes through the compressor's look-ahead line so that it stays in
    line with the other bands and the dry path.
*/
class MultibandCompressorBand : public ProcessBlock
{
public:
    static constexpr int maxChannels = 2;

    explicit MultibandCompressorBand (const DoubleCompressor::ScratchBuffers& sharedScratch);
    ~MultibandCompressorBand() override;

    void prepare (int32_t newNumChannels, double newSampleRate) override;
    void reset() override;

    /**
        Processes n samples (at most maxBlockSize) of every channel in place;
        `detector` is the key signal (the band's own samples or the sidechain).
    */
    virtual void process (float* const* samples, const float* const* detector, uint64_t n,
                          const MultibandCompressorBandParameters& params, const ParameterSignal& knee);

    /**
        The two halves of process around the compressor, for an owner that runs several bands'
        compressors side by side: beginProcess applies the input gain and takes the compressor's
        parameters; the owner then meters the bands' inputs (meterInputs), runs the compressors
        (DoubleCompressor::runStages and applyGains with getCompressorParameters(), when
        compressorRunning()) and meters the outputs (meterOutputs, which first runs the look-ahead
        line of a band whose compressor is off); endProcess applies the output gain, mute and solo.
    */
    void beginProcess (float* const* samples, size_t n, const MultibandCompressorBandParameters& params,
                       const ParameterSignal& knee) noexcept
    {
        // The usual block: a running band whose thresholds hold one value each and whose compressor
        // confirms that its settings stand for them. Anything else takes the full path.
        if (on && ! (params.belowThreshold.isPerSample() || params.aboveThreshold.isPerSample()))
        {
            ParameterSignal belowThreshold = params.belowThreshold;
            belowThreshold.value = std::min (params.belowThreshold.value, params.aboveThreshold.value);

            if (compressor->confirmSettings (params, knee, belowThreshold, n))
            {
                compressorParams.lookAheadSamples = lookAheadSamples;
                finishBeginProcess (samples, n, params);
                return;
            }
        }

        beginProcessInFull (samples, n, params, knee);
    }

    void endProcess (float* const* samples, size_t n, const MultibandCompressorBandParameters& params) noexcept
    {
        applyGain (samples, n, params.outputGain);

        if (mute || silencedBySolo)
            silence (samples, n);
    }

    /** The meters of a set of bands and the bands' audio, as the tables PeakMeter::measureMeters
        takes: built once by an owner whose bands and band buffers stay where they are. */
    template <size_t count>
    struct MeterTables
    {
        PeakMeter* inputs[count] {};
        PeakMeter* outputs[count] {};
        float* const* audio[count] {};

        void build (const std::array<std::unique_ptr<MultibandCompressorBand>, count>& bands,
                    float* (&samples)[count][maxChannels]) noexcept
        {
            for (size_t b = 0; b < count; ++b)
            {
                inputs[b] = &bands[b]->inputMeter;
                outputs[b] = &bands[b]->outputMeter;
                audio[b] = samples[b];
            }
        }
    };

    /** Meters the inputs of a set of bands (prepared with the same number of channels), each
        after its beginProcess, the tables holding their meters and audio: their meters take the
        block in together (see PeakMeter::measureMeters). */
    template <size_t count>
    static void meterInputs (const std::array<std::unique_ptr<MultibandCompressorBand>, count>& bands,
                             const MeterTables<count>& tables, size_t n) noexcept
    {
        PeakMeter::measureMeters (tables.inputs, tables.audio, count, (uint64_t) bands[0]->meteredChannels, n);
    }

    /** Runs the look-ahead line of each band of the set whose compressor is off, then meters the
        outputs of all of them (before their endProcess). */
    template <size_t count>
    static void meterOutputs (const std::array<std::unique_ptr<MultibandCompressorBand>, count>& bands,
                              const MeterTables<count>& tables, size_t n) noexcept
    {
        for (size_t b = 0; b < count; ++b)
            if (! bands[b]->compressorActive)
                bands[b]->compressor->delayOnly (tables.audio[b], n, bands[b]->lookAheadSamples);

        PeakMeter::measureMeters (tables.outputs, tables.audio, count, (uint64_t) bands[0]->meteredChannels, n);
    }

    /** The input and output levels of a set of bands metered together (see meterInputs), band b's
        at levels[2 b] and levels[2 b + 1]: the same as getInputLevel and getOutputLevel of each,
        the bands sharing their channel count. */
    template <size_t count>
    static void getLevels (const std::array<std::unique_ptr<MultibandCompressorBand>, count>& bands,
                           const MeterTables<count>& tables, float* levels) noexcept
    {
        const int32_t channels = bands[0]->meteredChannels;
        for (size_t b = 0; b < count; ++b)
        {
            levels[2 * b] = channels > 0 ? tables.inputs[b]->maxLevel (channels) : -120.0f;
            levels[2 * b + 1] = channels > 0 ? tables.outputs[b]->maxLevel (channels) : -120.0f;
        }
    }

    bool compressorRunning() const noexcept         { return compressorActive; }
    const DoubleCompressorParameters& getCompressorParameters() const noexcept   { return compressorParams; }

    /**
        True when n samples of digital silence would leave the band exactly as it is and come out
        as silence, apart from its look-ahead line and meters (see DoubleCompressor::restsOnSilence).
    */
    bool restsOnSilence (const MultibandCompressorBandParameters& params, const ParameterSignal& knee, size_t n) const noexcept;

    /** In place of process for such silence: only the meters take it in. `zeros` holds n zeros. */
    void meterSilence (const float* zeros, size_t n) noexcept;

    /** The largest input / output meter level over the channels of the last block, in dB. */
    float getInputLevel() const noexcept    { return meteredChannels > 0 ? inputMeter.maxLevel (meteredChannels) : -120.0f; }
    float getOutputLevel() const noexcept   { return meteredChannels > 0 ? outputMeter.maxLevel (meteredChannels) : -120.0f; }

    int32_t useSidechain = 0;
    bool on = true;
    bool mute = false;
    bool silencedBySolo = false;
    /** The look-ahead delay of the band's audio; an owner that delays the audio itself (the
        multiband compressor, with all its lines in one call) leaves it at 0. */
    int32_t lookAheadSamples = 0;

    const std::unique_ptr<DoubleCompressor> compressor;
    PeakMeter inputMeter { false };
    PeakMeter outputMeter { false };

private:
    /** Applies a gain in dB to every channel; +0 dB held over the block (the usual case) is a
        factor of exactly 1. */
    void applyGain (float* const* samples, size_t n, const ParameterSignal& gainDb) noexcept
    {
        Gain::applyDecibels (samples, numChannels, n, gainDb, gainBuffer.get());
    }
    /** beginProcess when the compressor's settings were not confirmed on the way in. */
    void beginProcessInFull (float* const* samples, size_t n, const MultibandCompressorBandParameters& params,
                             const ParameterSignal& knee) noexcept;

    /** What every beginProcess ends with: the input gain, and the band's state for this block. */
    void finishBeginProcess (float* const* samples, size_t n, const MultibandCompressorBandParameters& params) noexcept
    {
        applyGain (samples, n, params.inputGain);

        meteredChannels = std::min<int32_t> (numChannels, PeakMeter::maxChannels);
        compressorActive = on;
    }

    /** Zeroes every channel (a muted or solo-silenced band). */
    void silence (float* const* samples, size_t n) noexcept;
    /** Copies the compressor's parameters but the below threshold from the band's. */
    void takeParameters (const MultibandCompressorBandParameters& params, const ParameterSignal& knee) noexcept;

    struct Deleter { void operator() (float* p) const noexcept; };
    std::unique_ptr<float, Deleter> belowThresholdBuffer;
    std::unique_ptr<float, Deleter> gainBuffer;
    int32_t meteredChannels = 0;
    bool compressorActive = false;
    DoubleCompressorParameters compressorParams;
};
