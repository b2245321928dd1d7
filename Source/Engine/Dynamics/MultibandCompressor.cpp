#include "MultibandCompressor.h"

#include "FastMath.h"
#include "ScopedFlushDenormals.h"
#include "VectorLanes.h"
#include "VectorOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined (__GNUC__)     // GCC and clang
 #pragma GCC diagnostic ignored "-Wpsabi"     // eight-lane vectors only live inside the AVX2 build below
#endif

namespace
{
    /** sum = (low + mid) + high. */
    struct SumBandsStep
    {
        const float *low, *mid, *high;
        float* sum;

        template <typename L>
        KALVOR_ALWAYS_INLINE void lanes (size_t i) const noexcept
        {
            L::store (sum + i, (L::load (low + i) + L::load (mid + i)) + L::load (high + i));
        }

        KALVOR_ALWAYS_INLINE void single (size_t i) const noexcept    { sum[i] = (low[i] + mid[i]) + high[i]; }
    };

    /** out = dry x dryGain + ((low + mid) + high) x wetGain: the bands' sum and the dry/wet mix
        with held gains in one pass. */
    struct SumAndMixStep
    {
        const float *low, *mid, *high, *dry;
        KalvorDSP::DryWet::Gains gains;
        float* out;

        template <typename L>
        KALVOR_ALWAYS_INLINE void lanes (size_t i) const noexcept
        {
            const auto wetPart = ((L::load (low + i) + L::load (mid + i)) + L::load (high + i)) * L::splat (gains.wet);
            L::store (out + i, L::load (dry + i) * L::splat (gains.dry) + wetPart);
        }

        KALVOR_ALWAYS_INLINE void single (size_t i) const noexcept
        {
            const float wetPart = ((low[i] + mid[i]) + high[i]) * gains.wet;
            out[i] = dry[i] * gains.dry + wetPart;
        }
    };

    /** The bands of each channel (bands[band][channel]) summed into sums[channel]. */
    using BandTable = float* const (&)[3][2];

    struct SumChannels
    {
        template <int N>
        static KALVOR_ALWAYS_INLINE void run (BandTable bands, float* const* sums, int32_t channels, size_t n) noexcept
        {
            LaneWalk::runChannels<N> ([&] (int32_t c) { return SumBandsStep { bands[0][c], bands[1][c], bands[2][c], sums[c] }; },
                                      channels, n);
        }
    };

    /** The sum and mix for each channel: the bands of channel c and dry[c] into out[c] + offset. */
    struct SumAndMixChannels
    {
        template <int N>
        static KALVOR_ALWAYS_INLINE void run (BandTable bands, const float* const* dry, KalvorDSP::DryWet::Gains gains,
                                              float* const* out, uint64_t offset, int32_t channels, size_t n) noexcept
        {
            LaneWalk::runChannels<N> ([&] (int32_t c)
                                      {
                                          return SumAndMixStep { bands[0][c], bands[1][c], bands[2][c], dry[c], gains, out[c] + offset };
                                      },
                                      channels, n);
        }
    };

    using SumChannelsBuilds = LaneBuilds<SumChannels, void (BandTable, float* const*, int32_t, size_t)>;
    using SumAndMixBuilds = LaneBuilds<SumAndMixChannels, void (BandTable, const float* const*, KalvorDSP::DryWet::Gains,
                                                                 float* const*, uint64_t, int32_t, size_t)>;
}

void MultibandCompressor::Deleter::operator() (float* p) const noexcept   { VectorOps::release (p); }

MultibandCompressor::MultibandCompressor()
    : gainBuffer (VectorOps::allocate (maxBlockSize)),
      splitter (std::make_unique<ThreeBandsEqualizer>()),
      dryCrossover (std::make_unique<ThreeBandsEqualizer>()),
      dryWet (std::make_unique<KalvorDSP::DryWet>()),
      lookAheadLines (std::make_unique<SimpleDelay> (maxLookAheadSeconds))
{
    for (size_t b = 0; b < bands.size(); ++b)
    {
        DoubleCompressor::ScratchBuffers own {};
        for (size_t i = 0; i < own.size(); ++i)
        {
            scratch[b][i].reset (VectorOps::allocate (maxBlockSize));
            own[i] = scratch[b][i].get();
        }
        bands[b] = std::make_unique<MultibandCompressorBand> (own);
    }

    for (auto& w : workBuffers)
        w.reset (VectorOps::allocate (maxBlockSize));

    for (auto& d : dryBuffers)
        d.reset (VectorOps::allocate (maxBlockSize));

    for (auto& band : bandBuffers)
        for (auto& w : band)
            w.reset (VectorOps::allocate (maxBlockSize));

    // The splitter writes its bands straight into the band buffers, where the bands work on them.
    for (size_t b = 0; b < bandCount; ++b)
        for (size_t c = 0; c < maxChannels; ++c)
            bandChannels[b][c] = bandBuffers[b][c].get();

    meterTables.build (bands, bandChannels);

    for (size_t c = 0; c < maxChannels; ++c)
        splitter->setBandBuffers (c, bandChannels[0][c], bandChannels[1][c], bandChannels[2][c]);

    splitter->sumBands = false;
    dryCrossover->sumBands = true;
    dryWet->fullAtCentre = false;

    prepare (numChannels, sampleRate);
}

MultibandCompressor::~MultibandCompressor() = default;

void MultibandCompressor::prepare (int32_t newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (std::clamp<int32_t> (newNumChannels, 1, maxChannels), newSampleRate);

    // The dry lines are cleared here only: reset leaves them alone.
    lookAheadLines->prepare ((bandCount + 1) * numChannels, sampleRate);
    dryLinesOwed = false;

    setLookAheadSeconds (lookAheadSeconds);
    reset();

    splitter->prepare (numChannels, sampleRate);
    dryCrossover->prepare (numChannels, sampleRate);
    dryWet->prepare (numChannels, sampleRate);

    // The buffers of the look-ahead lines, in the lines' order.
    size_t line = 0;
    for (int32_t c = 0; c < numChannels; ++c)
        lineChannels[line++] = dryBuffers[(size_t) c].get();
    for (size_t b = 0; b < bandCount; ++b)
        for (int32_t c = 0; c < numChannels; ++c)
            lineChannels[line++] = bandChannels[b][c];

    silenceMemory = lookAheadLines->getMaximumDelaySamples();
    for (auto& b : bands)
    {
        b->prepare (numChannels, sampleRate);
        b->lookAheadSamples = 0;        // their audio is delayed here, with the dry path
        silenceMemory = std::max (silenceMemory, b->compressor->getMaximumLookAheadSamples());
    }
    quietRun = 0;
}

void MultibandCompressor::reset()
{
    takeOwedDryMemory();
    dryCrossover->reset();
    splitter->reset();
    crossoverMemoriesAlike = false;     // compared again on the next block
    restoreDryLines();                  // from the band lines, before they are cleared
    bandSumRun = 0;
    lookAheadLines->resetLines ((uint64_t) numChannels, (uint64_t) (bandCount * numChannels));

    for (auto& b : bands)
        b->reset();
}

void MultibandCompressor::setLookAheadSeconds (float seconds) noexcept
{
    lookAheadSeconds = limitedLookAheadSeconds (seconds);
    lookAheadSamples = lookAheadSamplesFor (lookAheadSeconds);

    for (auto& b : bands)
        b->lookAheadSamples = 0;        // their audio is delayed here, with the dry path
}

int32_t MultibandCompressor::lookAheadSamplesFor (float seconds) const noexcept
{
    return (int32_t) ((double) limitedLookAheadSeconds (seconds) * sampleRate);
}

float MultibandCompressor::limitedLookAheadSeconds (float seconds) noexcept
{
    return std::isfinite (seconds) ? std::clamp (seconds, 0.0f, (float) maxLookAheadSeconds) : 0.0f;
}

void MultibandCompressor::setBandSolo (int band, bool soloOn) noexcept
{
    if (band < 0 || band >= bandCount)
        return;

    auto& flags = soloFlags[(size_t) band];
    if (soloOn && ! flags.solo)
        flags.order = ++soloCounter;
    flags.solo = soloOn;

    int soloed = -1;
    for (int b = 0; b < bandCount; ++b)
        if (soloFlags[(size_t) b].solo && (soloed < 0 || soloFlags[(size_t) b].order > soloFlags[(size_t) soloed].order))
            soloed = b;

    anySolo = soloed >= 0;
    for (int b = 0; b < bandCount; ++b)
        bands[(size_t) b]->silencedBySolo = anySolo && b != soloed;
}

void MultibandCompressor::takeOwedDryMemory() noexcept
{
    if (crossoverMemoriesAlike)
        dryCrossover->copyMemoryFrom (*splitter);
}

void MultibandCompressor::restoreDryLines() noexcept
{
    if (! dryLinesOwed)
        return;

    dryLinesOwed = false;

    const ScopedFlushDenormals noDenormals;     // the sum as the dry path takes it
    const uint64_t count = lookAheadLines->getMaximumDelaySamples();

    auto at = [] (const SimpleDelay::History& h, uint64_t i) -> float&
    {
        return i < h.firstCount ? h.first[i] : h.second[i - h.firstCount];
    };

    for (int32_t c = 0; c < numChannels; ++c)
    {
        const auto dry = lookAheadLines->history ((uint64_t) c, count);
        SimpleDelay::History band[bandCount];
        for (int b = 0; b < bandCount; ++b)
            band[b] = lookAheadLines->history ((uint64_t) (numChannels * (1 + b) + c), count);

        const uint64_t length = dry.firstCount + dry.secondCount;
        for (uint64_t i = 0; i < length; ++i)
            at (dry, i) = (at (band[0], i) + at (band[1], i)) + at (band[2], i);
    }
}

bool MultibandCompressor::restsOnSilence (const float* const* channels, const float* const* sidechain, size_t n,
                                          uint64_t offset, const MultibandCompressorParameters& params) const noexcept
{
    // A signal seldom begins or ends a block on +0.0 exactly: then there is nothing to scan.
    for (int32_t c = 0; c < numChannels; ++c)
    {
        const float* const samples = channels[c] + offset;
        if (FastMath::bitsOf (samples[0]) != 0 || FastMath::bitsOf (samples[n - 1]) != 0 || ! VectorOps::isSilent (samples, n))
            return false;
    }

    if (! splitter->isAtRest() || (! crossoverMemoriesAlike && ! dryCrossover->isAtRest()))
        return false;

    bool keyed = false;
    for (int b = 0; b < bandCount; ++b)
    {
        const auto& band = *bands[(size_t) b];
        if (! band.restsOnSilence (params.bands[(size_t) b], params.knee, n))
            return false;
        keyed = keyed || (band.on && sidechainActive && band.useSidechain == 1 && sidechain != nullptr);
    }

    if (keyed)
        for (int32_t c = 0; c < numChannels; ++c)
            if (! VectorOps::isSilent (sidechain[c], n))
                return false;

    return true;
}

void MultibandCompressor::publishMeters() noexcept
{
    if (meterOutput == nullptr)
        return;

    constexpr size_t numLevels = 2 * (size_t) bandCount;
    float levels[numLevels];
    MultibandCompressorBand::getLevels (bands, meterTables, levels);

    for (size_t i = 0; i < numLevels; ++i)
        meterOutput[i].store (levels[i], std::memory_order_relaxed);
}

void MultibandCompressor::process (float* const* channels, const float* const* sidechain, uint64_t numSamples,
                                   uint64_t offset, const MultibandCompressorParameters& params)
{
    const size_t n = (size_t) std::min<uint64_t> (numSamples, maxBlockSize);
    if (n == 0)
        return;

    // Silence that would change nothing: the samples stay as they are (+0.0), the meters take it in.
    // (A signal seldom begins a block on +0.0 exactly: that settles it without a call.)
    const bool quiet = skipSilence && FastMath::bitsOf (channels[0][offset]) == 0
                    && restsOnSilence (channels, sidechain, n, offset, params);
    if (quiet && quietRun >= silenceMemory)
    {
        for (auto& band : bands)
            band->meterSilence (channels[0] + offset, n);

        skippedSamples += n;
        publishMeters();
        return;
    }

    // A silent block processed while everything rests leaves +0.0 in the look-ahead lines.
    quietRun = quiet ? std::min<uint64_t> (quietRun + n, silenceMemory) : 0;

    const int32_t channelCount = numChannels;
    float* work[maxChannels] = { workBuffers[0].get(), workBuffers[1].get() };

    // With the same gain on both paths (the usual case) the two crossovers see the same samples and,
    // having always done so, hold the same memory: the dry sum is then the sum of the wet bands.
    // When both gains are one and the same signal, the samples are known to be the same.
    const bool sameGains = isSameSignal (params.dryGain, params.inputGain);
    const bool sameMemory = crossoverMemoriesAlike || dryCrossover->hasSameMemoryAs (*splitter);

    // Dry path: dry gain, split and summed back, delayed like the compressors.
    float* dry[maxChannels] = { dryBuffers[0].get(), dryBuffers[1].get() };
    if (! (sameGains && sameMemory))
    {
        for (int32_t c = 0; c < channelCount; ++c)
            VectorOps::copy (channels[c] + offset, dry[c], n);

        applyGain (dry, n, params.dryGain);
    }

    // Wet path: input gain, then the three bands. At +0 dB the crossover reads the input where it
    // is: nothing reads those samples after it, and the output is written there at the end.
    float* wet[maxChannels] = { work[0], work[1] };
    if (Gain::isUnity (params.inputGain))
    {
        for (int32_t c = 0; c < channelCount; ++c)
            wet[c] = channels[c] + offset;
    }
    else
    {
        for (int32_t c = 0; c < channelCount; ++c)
            VectorOps::copy (channels[c] + offset, work[c], n);

        applyGain (work, n, params.inputGain);
    }

    bool sameInput = sameMemory;
    for (int32_t c = 0; c < channelCount && sameInput && ! sameGains; ++c)
        sameInput = std::memcmp (dry[c], wet[c], n * sizeof (float)) == 0;

    if (! sameInput)
    {
        takeOwedDryMemory();
        dryCrossover->processChannels (dry, (uint64_t) channelCount, n, params.crossover);
    }

    splitter->processChannels (wet, (uint64_t) channelCount, n, params.crossover);

    // The dry path's look-ahead lines may be passed over while the bands reach theirs as split
    // and the dry path is their sum (see dryFromBandLines); otherwise they are made whole first.
    bool bandsAsSplit = true;
    for (const auto& band : params.bands)
        bandsAsSplit = bandsAsSplit && Gain::isUnity (band.inputGain);

    const bool lookAhead = lookAheadSamples > 0;
    const bool dryFromBands = dryFromBandLines && lookAhead && sameInput && bandsAsSplit;
    if (! dryFromBands)
        restoreDryLines();
    const bool skipDryLines = dryFromBands && dryLinesOwed;

    // The bands are in the band buffers already; the dry path, when its crossover was passed
    // over, is their sum (and the splitter's memory is the dry crossover's, owed to it until it
    // runs on its own). With the dry lines passed over, it is the sum of the delayed bands.
    crossoverMemoriesAlike = sameInput;
    if (sameInput && ! skipDryLines)
    {
        const ScopedFlushDenormals noDenormals;     // the sum as inside the crossover

        SumChannelsBuilds::run (bandChannels, dry, channelCount, n);
    }

    // Bands: each band's input stage, then the compressors of all running bands side by side.
    DoubleCompressor* running[bandCount];
    const float* const* detectors[bandCount];
    float* const* runningAudio[bandCount];
    const DoubleCompressorParameters* runningParams[bandCount];
    int runningCount = 0;

    for (int b = 0; b < bandCount; ++b)
    {
        auto& band = *bands[(size_t) b];

        band.beginProcess (bandChannels[b], n, params.bands[(size_t) b], params.knee);
        if (band.compressorRunning())
        {
            const bool keyed = sidechainActive && band.useSidechain == 1 && sidechain != nullptr;
            running[runningCount] = band.compressor.get();
            detectors[runningCount] = keyed ? sidechain : bandChannels[b];
            runningAudio[runningCount] = bandChannels[b];
            runningParams[runningCount] = &band.getCompressorParameters();
            ++runningCount;
        }
    }

    MultibandCompressorBand::meterInputs (bands, meterTables, n);

    DoubleCompressor::runStages (running, detectors, runningParams, runningCount, n);

    // Every look-ahead line in one call: the dry path and the bands' audio, which their gains now lead.
    if (lookAhead)
    {
        const SimpleDelayParameters delay { (int64_t) lookAheadSamples };
        if (skipDryLines)
        {
            lookAheadLines->processLinesFrom ((uint64_t) channelCount, lineChannels + channelCount, n, delay);

            const ScopedFlushDenormals noDenormals;     // the sum as inside the crossover
            SumChannelsBuilds::run (bandChannels, dry, channelCount, n);
        }
        else
        {
            lookAheadLines->processChannels (lineChannels, (uint64_t) ((bandCount + 1) * channelCount), n, delay);

            // Once the band lines have taken the dry path's bands for the longest look-ahead, the
            // dry lines hold their sum (and stay owed while the dry path comes from the bands).
            const uint64_t longest = lookAheadLines->getMaximumDelaySamples();
            bandSumRun = dryFromBands ? std::min<uint64_t> (bandSumRun + n, longest) : 0;
            dryLinesOwed = dryFromBands && bandSumRun >= longest;
        }
    }

    DoubleCompressor::applyGains (running, runningAudio, runningParams, runningCount, n);
    MultibandCompressorBand::meterOutputs (bands, meterTables, n);

    for (int b = 0; b < bandCount; ++b)
        bands[(size_t) b]->endProcess (bandChannels[b], n, params.bands[(size_t) b]);

    // Sum, output gain, dry/wet: in one pass when the output gain is +0 dB and the mix holds one amount.
    if (Gain::isUnity (params.outputGain) && ! params.dryWet.isPerSample())
    {
        SumAndMixBuilds::run (bandChannels, dry, dryWet->gainsFor (params.dryWet.value), channels, offset, channelCount, n);

        publishMeters();
        return;
    }

    SumChannelsBuilds::run (bandChannels, work, channelCount, n);

    applyGain (work, n, params.outputGain);

    for (int32_t c = 0; c < channelCount; ++c)
    {
        float* const out = channels[c] + offset;
        if (params.dryWet.isPerSample())
            dryWet->mix (dry[c], work[c], out, n, params.dryWet.perSample);
        else
            dryWet->mix (dry[c], work[c], out, n, params.dryWet.value);
    }

    publishMeters();
}
