/*
 * Runs one band of the multiband compressor. A DoubleCompressor works on scratch buffers passed in
 * at construction, and the band owns two block-sized buffers of its own. process() runs
 * beginProcess, measures the input level, compresses (or only delays), measures the output level,
 * then runs endProcess. beginProcessInFull builds the compressor's parameters each block and keeps
 * the below threshold at or under the above threshold. restsOnSilence and meterSilence let a
 * silent block be skipped while the meters still take it in.
 */
#include "MultibandCompressorBand.h"

#include "FastMath.h"
#include "VectorOps.h"

#include <algorithm>

void MultibandCompressorBand::Deleter::operator() (float* p) const noexcept   { VectorOps::release (p); }

// Both owned buffers hold maxBlockSize samples, so the below-threshold buffer filled per sample
// can never be longer than a block.
MultibandCompressorBand::MultibandCompressorBand (const DoubleCompressor::ScratchBuffers& sharedScratch)
    : compressor (std::make_unique<DoubleCompressor> (sharedScratch)),
      belowThresholdBuffer (VectorOps::allocate (maxBlockSize)),
      gainBuffer (VectorOps::allocate (maxBlockSize))
{
}

MultibandCompressorBand::~MultibandCompressorBand() = default;

void MultibandCompressorBand::prepare (int32_t newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (std::clamp<int32_t> (newNumChannels, 1, maxChannels), newSampleRate);
    compressor->prepare (numChannels, sampleRate);
}

void MultibandCompressorBand::reset()
{
    compressor->reset();
}

void MultibandCompressorBand::process (float* const* samples, const float* const* detector, uint64_t numSamples,
                                       const MultibandCompressorBandParameters& params, const ParameterSignal& knee)
{
    // Samples past maxBlockSize are left untouched. A zero-length call returns before any meter or
    // compressor state changes.
    const size_t n = (size_t) std::min<uint64_t> (numSamples, maxBlockSize);
    if (n == 0)
        return;

    beginProcess (samples, n, params, knee);
    inputMeter.measureChannels (samples, (uint64_t) meteredChannels, n);

    // An inactive band still runs its audio through delayOnly with the same lookAheadSamples.
    if (compressorActive)
        compressor->process (detector, samples, n, compressorParams);
    else
        compressor->delayOnly (samples, n, lookAheadSamples);

    outputMeter.measureChannels (samples, (uint64_t) meteredChannels, n);
    endProcess (samples, n, params);
}

void MultibandCompressorBand::beginProcessInFull (float* const* samples, size_t n, const MultibandCompressorBandParameters& params,
                                                  const ParameterSignal& knee) noexcept
{
    auto& cp = compressorParams;
    cp.lookAheadSamples = lookAheadSamples;

    // The below threshold never exceeds the above threshold. Held over the block (the usual case),
    // the compressor is asked first whether its settings stand for these values: the parameters
    // are then not built at all.
    if (! (params.belowThreshold.isPerSample() || params.aboveThreshold.isPerSample()))
    {
        ParameterSignal belowThreshold = params.belowThreshold;
        // With a below threshold of -20 dB and an above threshold of -30 dB, the compressor gets
        // -30 dB below.
        belowThreshold.value = std::min (params.belowThreshold.value, params.aboveThreshold.value);

        // A band that is off skips confirmSettings and always has its parameters rebuilt. A band
        // that is on rebuilds them only when the compressor does not confirm them.
        if (! (on && compressor->confirmSettings (params, knee, belowThreshold, n)))
        {
            takeParameters (params, knee);
            cp.belowThreshold = belowThreshold;
        }
    }
    else
    {
        takeParameters (params, knee);

        float* const e = belowThresholdBuffer.get();
        // When both thresholds are buffers, the buffers are read directly. Otherwise at(i) is
        // used, which reads either a constant or a buffer per sample.
        if (params.belowThreshold.isPerSample() && params.aboveThreshold.isPerSample())
        {
            // the usual case, in vector lanes
            const float* const below = params.belowThreshold.perSample;
            const float* const above = params.aboveThreshold.perSample;
            for (size_t i = 0; i < n; ++i)
                e[i] = above[i] < below[i] ? above[i] : below[i];
        }
        else
        {
            for (size_t i = 0; i < n; ++i)
            {
                const float below = params.belowThreshold.at (i), above = params.aboveThreshold.at (i);
                e[i] = above < below ? above : below;
            }
        }
        // The compressor's below threshold points into belowThresholdBuffer, which the next
        // per-sample block overwrites.
        cp.belowThreshold = ParameterSignal::buffer (e);
    }

    finishBeginProcess (samples, n, params);
}

void MultibandCompressorBand::takeParameters (const MultibandCompressorBandParameters& params, const ParameterSignal& knee) noexcept
{
    // field by field (no temporary record on each block); the below threshold is the caller's
    auto& cp = compressorParams;
    cp.aboveThreshold = params.aboveThreshold;
    cp.aboveRatio = params.aboveRatio;
    cp.aboveAttack = params.aboveAttack;
    cp.aboveRelease = params.aboveRelease;
    cp.belowRatio = params.belowRatio;
    cp.belowAttack = params.belowAttack;
    cp.belowRelease = params.belowRelease;
    cp.knee = knee;
}

void MultibandCompressorBand::silence (float* const* samples, size_t n) noexcept
{
    for (int32_t c = 0; c < numChannels; ++c)
        VectorOps::zero (samples[c], n);
}

bool MultibandCompressorBand::restsOnSilence (const MultibandCompressorBandParameters& params, const ParameterSignal& knee,
                                              size_t n) const noexcept
{
    // An off band never compresses, so silence cannot change its state.
    if (! on)
        return true;    // only the look-ahead line runs

    // The below threshold the compressor would get (see beginProcess), when it holds one value.
    const bool moving = (params.belowThreshold.isPerSample() && ! FastMath::isConstant (params.belowThreshold.perSample, n))
                     || (params.aboveThreshold.isPerSample() && ! FastMath::isConstant (params.aboveThreshold.perSample, n));
    // A threshold that moves within the block forces processing, because the compressor's settings
    // could change over it.
    if (moving)
        return false;

    const float below = params.belowThreshold.first(), above = params.aboveThreshold.first();
    // These are the same clamped values beginProcessInFull would build, held as constants, so the
    // compressor is asked about exactly what it would run.
    const DoubleCompressorParameters silent { params.aboveThreshold, params.aboveRatio, params.aboveAttack, params.aboveRelease,
                                              ParameterSignal::constant (above < below ? above : below), params.belowRatio,
                                              params.belowAttack, params.belowRelease, knee, lookAheadSamples };
    return compressor->restsOnSilence (silent, n);
}

void MultibandCompressorBand::meterSilence (const float* zeros, size_t n) noexcept
{
    // The meters take at most PeakMeter::maxChannels channels, even if the band has more.
    meteredChannels = std::min<int32_t> (numChannels, PeakMeter::maxChannels);

    // One caller-supplied buffer of n zeros stands in for each channel.
    const float* const silence[] = { zeros, zeros };
    inputMeter.measureSilence (silence, (uint64_t) meteredChannels, n);
    outputMeter.measureSilence (silence, (uint64_t) meteredChannels, n);
}
