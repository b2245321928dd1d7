/*
 * Runs a three-band compressor on one block. The input is split into low, mid and high bands, each
 * band is compressed by its own MultibandCompressorBand, and the bands are summed and mixed with a
 * dry signal. The dry signal goes through its own crossover and a delay line of lookAheadSamples,
 * so it stays aligned with the compressed path. Working buffers are allocated once at maxBlockSize
 * samples, and prepare sizes the dry line for the sample rate. The three bands share one set of
 * scratch buffers and run one after another.
 */
#include "MultibandCompressor.h"

#include "FastMath.h"
#include "VectorOps.h"

#include <algorithm>
#include <cmath>

// Frees buffers that VectorOps::allocate made.
void MultibandCompressor::Deleter::operator() (float* p) const noexcept   { VectorOps::release (p); }

MultibandCompressor::MultibandCompressor()
    : gainBuffer (VectorOps::allocate (maxBlockSize)),
      splitter (std::make_unique<ThreeBandsEqualizer>()),
      dryCrossover (std::make_unique<ThreeBandsEqualizer>()),
      dryWet (std::make_unique<KalvorDSP::DryWet>())
{
    // The same scratch pointers go to all three bands, so they share one set of buffers instead of
    // owning one set each.
    DoubleCompressor::ScratchBuffers shared {};
    for (size_t i = 0; i < scratch.size(); ++i)
    {
        scratch[i].reset (VectorOps::allocate (maxBlockSize));
        shared[i] = scratch[i].get();
    }

    for (auto& b : bands)
        b = std::make_unique<MultibandCompressorBand> (shared);

    for (auto& w : workBuffers)
        w.reset (VectorOps::allocate (maxBlockSize));

    for (auto& band : bandBuffers)
        for (auto& w : band)
            w.reset (VectorOps::allocate (maxBlockSize));

    // The wet splitter keeps the bands apart so getBand can read each one, while the dry
    // crossover's result is read back out of work by delayDry.
    splitter->sumBands = false;
    dryCrossover->sumBands = true;
    dryWet->fullAtCentre = false;

    // Prepares with the member channel count and rate, so the object can process before any
    // outside call to prepare.
    prepare (numChannels, sampleRate);
}

MultibandCompressor::~MultibandCompressor() = default;

void MultibandCompressor::prepare (int32_t newNumChannels, double newSampleRate)
{
    // The clamped count and the rate are read back below through numChannels and sampleRate.
    ProcessBlock::prepare (std::clamp<int32_t> (newNumChannels, 1, maxChannels), newSampleRate);

    // The dry line holds the longest look-ahead plus one block.
    const auto longest = (size_t) std::ceil (maxLookAheadSeconds * std::max (sampleRate, 1.0)) + 1;
    for (auto& d : dryBuffers)
        d.assign (longest + maxBlockSize, 0.0f);
    dryReadPositions.fill (0);

    // Recomputes lookAheadSamples for the new rate before the bands receive it.
    setLookAheadSeconds (lookAheadSeconds);
    reset();

    splitter->prepare (numChannels, sampleRate);
    dryCrossover->prepare (numChannels, sampleRate);
    dryWet->prepare (numChannels, sampleRate);

    for (auto& b : bands)
    {
        b->prepare (numChannels, sampleRate);
        // Assigned after the band's own prepare, so the band ends up holding the current value.
        b->lookAheadSamples = lookAheadSamples;
    }
}

void MultibandCompressor::reset()
{
    dryCrossover->reset();
    splitter->reset();

    for (auto& b : bands)
        b->reset();
}

void MultibandCompressor::setLookAheadSeconds (float seconds) noexcept
{
    // NaN or infinite input becomes 0, and the sample count truncates, e.g. 0.005 s at 44100 Hz is
    // 220.5 and is stored as 220.
    lookAheadSeconds = std::isfinite (seconds) ? std::clamp (seconds, 0.0f, (float) maxLookAheadSeconds) : 0.0f;
    lookAheadSamples = (int32_t) ((double) lookAheadSeconds * sampleRate);

    for (auto& b : bands)
        b->lookAheadSamples = lookAheadSamples;
}

void MultibandCompressor::setBandSolo (int band, bool soloOn) noexcept
{
    if (band < 0 || band >= bandCount)
        return;

    auto& flags = soloFlags[(size_t) band];
    // A band keeps its order while its solo stays on; only switching it on takes a new, higher
    // number.
    if (soloOn && ! flags.solo)
        flags.order = ++soloCounter;
    flags.solo = soloOn;

    // The most recently soloed band wins: with low soloed and then high, only high plays, and
    // turning high off brings low back alone.
    int soloed = -1;
    for (int b = 0; b < bandCount; ++b)
        if (soloFlags[(size_t) b].solo && (soloed < 0 || soloFlags[(size_t) b].order > soloFlags[(size_t) soloed].order))
            soloed = b;

    anySolo = soloed >= 0;
    for (int b = 0; b < bandCount; ++b)
        bands[(size_t) b]->silencedBySolo = anySolo && b != soloed;
}

void MultibandCompressor::applyGain (float* const* samples, size_t n, const ParameterSignal& gainDb) noexcept
{
    // Uses per-sample decibels when the signal carries them, otherwise the single value;
    // gainBuffer is the maxBlockSize scratch buffer.
    FastMath::applyDecibelGain (samples, numChannels, n, gainDb.isPerSample() ? gainDb.perSample : nullptr,
                                gainDb.value, gainBuffer.get());
}

void MultibandCompressor::delayDry (int channel, size_t n) noexcept
{
    auto& line = dryBuffers[(size_t) channel];
    const float* const processed = workBuffers[(size_t) channel].get();
    // Limited so that d samples plus a whole block always fit in the line.
    const auto d = (size_t) std::clamp<int64_t> (lookAheadSamples, 0, (int64_t) (line.size() - maxBlockSize));

    if (d > 0)
    {
        // Keep the d samples that follow the previous block's, then append this block:
        // positions 0 .. n-1 then hold the dry signal d samples late.
        const auto start = (size_t) std::min<uint64_t> (dryReadPositions[(size_t) channel], line.size() - d);
        // With d = 3 and n = 4, the last three samples of the previous block move to positions
        // 0..2 and the new block fills 3..6, so positions 0..3 read the signal three samples late.
        VectorOps::copy (line.data() + start, line.data(), d);
        VectorOps::copy (processed, line.data() + d, n);
        dryReadPositions[(size_t) channel] = n;
    }
    else
    {
        // With no look-ahead, the dry line holds just this block's dry signal.
        VectorOps::copy (processed, line.data(), n);
    }
}

void MultibandCompressor::process (float* const* channels, const float* const* sidechain, uint64_t numSamples,
                                   uint64_t offset, const MultibandCompressorParameters& params)
{
    // Samples past maxBlockSize are left untouched, and an empty block returns at once.
    const size_t n = (size_t) std::min<uint64_t> (numSamples, maxBlockSize);
    if (n == 0)
        return;

    const int32_t channelCount = numChannels;
    float* work[maxChannels] = { workBuffers[0].get(), workBuffers[1].get() };

    // Dry path: dry gain, split and summed back, delayed like the compressors.
    for (int32_t c = 0; c < channelCount; ++c)
        VectorOps::copy (channels[c] + offset, work[c], n);

    applyGain (work, n, params.dryGain);

    dryCrossover->processChannels (work, (uint64_t) channelCount, n, params.crossover);
    for (int32_t c = 0; c < channelCount; ++c)
        delayDry (c, n);

    // Wet path: input gain, then the three bands.
    for (int32_t c = 0; c < channelCount; ++c)
        VectorOps::copy (channels[c] + offset, work[c], n);

    // work now receives the input again; this is only done after the dry copy is already stored in
    // dryBuffers, so the two paths must keep this order.
    applyGain (work, n, params.inputGain);

    splitter->processChannels (work, (uint64_t) channelCount, n, params.crossover);
    for (int b = 0; b < bandCount; ++b)
        for (int32_t c = 0; c < channelCount; ++c)
            VectorOps::copy (splitter->getBand (b, (uint64_t) c), bandBuffers[(size_t) b][(size_t) c].get(), n);

    for (int b = 0; b < bandCount; ++b)
    {
        auto& band = *bands[(size_t) b];
        float* bandChannels[maxChannels] = { bandBuffers[(size_t) b][0].get(), bandBuffers[(size_t) b][1].get() };
        // The sidechain drives a band only when it is active overall, the band opts in with 1 and
        // a sidechain buffer was supplied; otherwise the band detects on its own signal.
        const bool keyed = sidechainActive && band.useSidechain == 1 && sidechain != nullptr;
        const float* const* detector = keyed ? sidechain : bandChannels;

        // Processes the band buffers in place; the bands run in turn, as the shared scratch
        // buffers require.
        band.process (bandChannels, detector, n, params.bands[(size_t) b], params.knee);
    }

    // Sum, output gain, dry/wet.
    for (int32_t c = 0; c < channelCount; ++c)
    {
        const float* const low = bandBuffers[0][(size_t) c].get();
        const float* const mid = bandBuffers[1][(size_t) c].get();
        const float* const high = bandBuffers[2][(size_t) c].get();
        float* const sum = work[c];
        for (size_t i = 0; i < n; ++i)
            sum[i] = (low[i] + mid[i]) + high[i];
    }

    applyGain (work, n, params.outputGain);

    for (int32_t c = 0; c < channelCount; ++c)
    {
        float* const out = channels[c] + offset;
        // The first n samples of each dry line hold the delayed dry signal written by delayDry.
        if (params.dryWet.isPerSample())
            dryWet->mix (dryBuffers[(size_t) c].data(), work[c], out, n, params.dryWet.perSample);
        else
            dryWet->mix (dryBuffers[(size_t) c].data(), work[c], out, n, params.dryWet.value);
    }

    if (meterOutput != nullptr)
    {
        for (int b = 0; b < bandCount; ++b)
        {
            // Six meter values: the input level and then the output level for low, mid and high in
            // turn.
            meterOutput[2 * b] = bands[(size_t) b]->getInputLevel();
            meterOutput[2 * b + 1] = bands[(size_t) b]->getOutputLevel();
        }
    }
}
