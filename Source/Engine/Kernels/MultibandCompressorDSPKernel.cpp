/*
 * A multiband compressor effect kernel. process cuts each host block into pieces of at most
 * maxBlockSize samples. For each piece, render fills the parameter ramps and refreshes only the
 * compressor inputs whose parameters were written. It builds a sidechain key (routed from an input
 * bus, gained, filtered, metered), runs the compressor in place on the host output or on a private
 * copy, may soft-clip, and publishes effective times and meter levels. handleDiscreteParameter
 * changes band state and switches that render reads, and sets parametersChanged so the next render
 * redoes all parameter work. Attack and release times are offset by the global factor parameters
 * in normalised space; per-choice latencies are stored for other threads.
 */
#include "MultibandCompressorDSPKernel.h"

#include "FastMath.h"
#include "Gain.h"
#include "MultibandCompressorParameterList.h"
#include "ParameterMapping.h"
#include "ScopedFlushDenormals.h"
#include "VectorOps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using Index = MultibandCompressorParameterList::Index;

namespace
{
    // Bands are 12 indices apart: band b's fields sit at bandBase[b] plus the offsets used below,
    // and (index - bandBase[0]) / 12 recovers the band.
    constexpr int32_t bandBase[3] = { 13, 25, 37 };      // index of each band's CompressorState
    // Order matters: time slots 0 to 2 are the bands' attacks and slots 3 to 5 their releases, in
    // timeChangeFlags, timeIsConstant, constantTime and effectiveTimes alike.
    constexpr int32_t attackIndices[3] = { Index::LowBandAttack, Index::MidBandAttack, Index::HighBandAttack };
    constexpr int32_t releaseIndices[3] = { Index::LowBandRelease, Index::MidBandRelease, Index::HighBandRelease };

    /** Rounds halves away from zero, limited to a safe integer range (NaN gives 0). */
    int32_t roundedValue (float value) noexcept
    {
        // NaN fails both comparisons and lands here as 0; +inf gives 1000000. Limiting the range
        // keeps the integer conversion defined; in range, 2.5 gives 3 and -2.5 gives -3.
        if (! (value > -1.0e6f && value < 1.0e6f))
            return value >= 1.0e6f ? 1000000 : (value <= -1.0e6f ? -1000000 : 0);

        return (int32_t) std::lround (value);
    }

    /** The look-ahead choice a value of LookAhead stands for. */
    size_t lookAheadChoiceOf (float value, size_t choices) noexcept
    {
        // For example, with three choices 1.6 gives 2, 7 gives 2 and -1 gives 0.
        return (size_t) std::clamp<int32_t> (roundedValue (value), 0, (int32_t) choices - 1);
    }

    bool isConstant (const float* values, size_t n) noexcept    { return FastMath::isConstant (values, n); }

    /** A bus's first two channels (null where it has none), with one look at its channel count. */
    struct ChannelPair
    {
        float* first;
        float* second;
    };

    inline ChannelPair firstTwoChannels (const BusChannelPointers& bus) noexcept
    {
        static_assert (BusChannelPointers::maxChannels >= 2, "a bus holds at least a stereo pair");
        const int32_t count = bus.numChannels;
        // The count is read once; pointers stored past it are ignored and come back null.
        return { count > 0 ? bus.channels[0] : nullptr, count > 1 ? bus.channels[1] : nullptr };
    }
}

// Buffers from VectorOps::allocate are handed back through VectorOps::release when their owning
// pointers go.
void MultibandCompressorDSPKernel::Deleter::operator() (float* p) const noexcept   { VectorOps::release (p); }

MultibandCompressorDSPKernel::MultibandCompressorDSPKernel()
    : parameterBuffers ((uint64_t) MultibandCompressorParameterList::numEntries),
      compressor (std::make_unique<MultibandCompressor>()),
      softClipper (std::make_unique<Waveshaper>()),
      sidechainHighPass (std::make_unique<BiquadFilter> (BiquadCoefficients::highPass, 1)),
      sidechainLowPass (std::make_unique<BiquadFilter> (BiquadCoefficients::lowPass, 1)),
      sidechainMeter (std::make_unique<PeakMeter> (true)),
      highPassCutoff (VectorOps::allocate (maxBlockSize)),
      lowPassCutoff (VectorOps::allocate (maxBlockSize)),
      gainFactors (VectorOps::allocate (maxBlockSize))
{
    for (int b = 0; b < bandCount; ++b)
    {
        // Scratch for the below stage's scaled attack and release, written by updateBandTimes when
        // a time moves within a block.
        belowAttack[(size_t) b].reset (VectorOps::allocate (maxBlockSize));
        belowRelease[(size_t) b].reset (VectorOps::allocate (maxBlockSize));
    }

    for (int c = 0; c < maxChannels; ++c)
    {
        // Per channel, the key and the main work buffer, each maxBlockSize samples long.
        sidechainBuffers[(size_t) c].reset (VectorOps::allocate (maxBlockSize));
        mainBuffers[(size_t) c].reset (VectorOps::allocate (maxBlockSize));
    }

    // Binding comes before the steps below: the private copies, the limits, the change flags and
    // the output slots all need the bound list.
    setParameterList (std::make_unique<MultibandCompressorParameterList>());

    // Private copies of the band times, which the factor combination rewrites per block.
    auto pairs = MultibandCompressorParameterList::bandAttackReleasePairs();
    std::sort (pairs.begin(), pairs.end(), [] (const auto& a, const auto& b) { return a.index < b.index; });
    for (const auto& p : pairs)
    {
        parameterBuffers.setUpCopies ((uint64_t) p.index);
        // An index marked here is fetched again on every buffer() call instead of being cached,
        // because applyFactor rewrites its copy in place.
        hasPrivateCopy[(size_t) p.index] = true;
    }

    // Only the low band's limits are read; applyFactor applies them to all three bands.
    if (auto* attack = parameterList->getParameter (Index::LowBandAttack))
    {
        attackMinimum = attack->minimum;
        attackMaximum = attack->maximum;
    }
    if (auto* release = parameterList->getParameter (Index::LowBandRelease))
    {
        releaseMinimum = release->minimum;
        releaseMaximum = release->maximum;
    }

    {
        auto& params = compressorParameters;
        size_t i = 0;
        // at() throws std::out_of_range if the 25 pairs recorded below ever exceed the array.
        auto add = [this, &i] (int32_t index, ParameterSignal& signal)   { recordSignals.at (i++) = { index, &signal }; };

        add (Index::LowBandFrequency, params.crossover.lowFrequency);
        add (Index::HighBandFrequency, params.crossover.highFrequency);

        for (int b = 0; b < bandCount; ++b)
        {
            const int32_t base = bandBase[b];
            auto& band = params.bands[(size_t) b];
            add (base + 1, band.aboveThreshold);
            add (base + 2, band.aboveRatio);
            add (base + 3, band.belowThreshold);
            add (base + 4, band.belowRatio);
            add (base + 7, band.inputGain);
            add (base + 8, band.outputGain);
        }

        add (Index::OutputGain, params.outputGain);
        add (Index::InputGain, params.inputGain);
        add (Index::DryGain, params.dryGain);
        add (Index::Knee, params.knee);
        add (Index::DryWet, params.dryWet);
    }

    for (int b = 0; b < bandCount; ++b)
    {
        // Any index without a flag leaves a null here, replaced just below.
        timeChangeFlags[(size_t) b] = getChangeFlag (attackIndices[b]);
        timeChangeFlags[(size_t) (bandCount + b)] = getChangeFlag (releaseIndices[b]);
    }

    for (auto*& flag : timeChangeFlags)
    {
        // Each of the six entries then points at a writable flag.
        if (flag == nullptr)
            flag = &unusedTimeFlag;
    }

    // The view's output slot may be null when its entry has none.
    compressor->meterOutput = getOutputSlot (Index::MultibandCompressorView);
    compressor->publishMeters();   // the band meters read silence, not 0 dBFS, until the first block

    // Discrete defaults reach handleDiscreteParameter here, so the compressor, the look-ahead and
    // the band state must already exist; this is also the first time parametersChanged is set.
    applyDefaults();

    softClipper->type = 12;

    // Everything exists from here on; a kernel that is never prepared still renders at the default rate.
    prepare();
}

MultibandCompressorDSPKernel::~MultibandCompressorDSPKernel() = default;

//==============================================================================
std::string MultibandCompressorDSPKernel::bandNameText (int32_t index)
{
    static const char* const names[] = { "Low", "Mid", "High" };
    return index >= 0 && index < 3 ? names[index] : "";
}

std::string MultibandCompressorDSPKernel::sidechainModeText (int32_t index)
{
    static const char* const names[] = { "Off", "Internal", "External" };
    return index >= 0 && index < 3 ? names[index] : "";
}

void MultibandCompressorDSPKernel::noteToFrequencyVector (float* values, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
        values[i] = 8.17579937f * std::exp (0.0577622652f * values[i]);
}

void MultibandCompressorDSPKernel::frequencyToNoteVector (float* values, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
        values[i] = 17.3123398f * std::log (0.122312203f * values[i]);
}

//==============================================================================
void MultibandCompressorDSPKernel::reset()
{
    compressor->reset();
    sidechainHighPass->reset();
    sidechainLowPass->reset();
}

void MultibandCompressorDSPKernel::prepare()
{
    applyPendingParameterChanges();
    FilterDSPKernel::prepare();

    const int32_t channels = activeChannels();
    // An unset or broken rate falls back to 44100 rather than reaching the filters.
    const double rate = (std::isfinite (sampleRate) && sampleRate > 0.0) ? sampleRate : 44100.0;

    compressor->prepare (channels, rate);
    sidechainHighPass->prepare (channels, rate);
    sidechainLowPass->prepare (channels, rate);
    softClipper->prepare (channels, rate);

    // Starting the key buffers from silence keeps the previous run's key from being read.
    for (auto& b : sidechainBuffers)
        VectorOps::zero (b.get(), maxBlockSize);

    static_assert (std::tuple_size_v<decltype (lookAheadTimes)> == std::tuple_size_v<decltype (latencyPerChoice)>);

    for (size_t choice = 0; choice < lookAheadTimes.size(); ++choice)
        latencyPerChoice[choice].store (compressor->lookAheadSamplesFor (lookAheadTimes[choice]));

    applyLookAhead();
    parametersChanged = true;   // the key filters' upper limit follows the rate
}

void MultibandCompressorDSPKernel::applyLookAhead()
{
    // The clamp keeps a stray index inside the table; after the compressor takes the new time it
    // is reset, and the latency is read back from it.
    const auto choice = (size_t) std::clamp<int32_t> (lookAheadIndex, 0, (int32_t) lookAheadTimes.size() - 1);
    compressor->setLookAheadSeconds (lookAheadTimes[choice]);
    compressor->reset();
    latencySamples.store (compressor->lookAheadSamples);
}

int32_t MultibandCompressorDSPKernel::getLatencySamples()
{
    return latencySamples.load();
}

int32_t MultibandCompressorDSPKernel::getTargetLatencySamples()
{
    // The stored parameter value is used, not lookAheadIndex, so a new choice shows before the
    // audio thread drains the queue: a value of 1.4 reads choice 1's latency.
    return latencyPerChoice[lookAheadChoiceOf (getParameterValue (Index::LookAhead), latencyPerChoice.size())].load();
}

int32_t MultibandCompressorDSPKernel::getMaximumLatencySamples()
{
    int32_t longest = 0;

    for (const auto& latency : latencyPerChoice)
        longest = std::max (longest, latency.load());

    return longest;
}

void MultibandCompressorDSPKernel::updateBandDetectorSource (int band)
{
    if (band < 0 || band >= bandCount)
        return;

    // The below stage runs unless this band listens to the sidechain while one is active: band
    // flag on with mode 0 leaves it enabled, band flag on with mode 2 disables it.
    compressor->bands[(size_t) band]->compressor->belowStageEnabled
        = ! (bandSidechainFlags[(size_t) band] && sidechainMode != 0);
}

//==============================================================================
void MultibandCompressorDSPKernel::handleDiscreteParameter (int32_t index, float value)
{
    // value arrives unclamped in display units; rounding first means 0.4 counts as off and 0.6 as
    // on.
    const int32_t rounded = roundedValue (value);
    const bool on = rounded != 0;
    // Any discrete change forces the next render to rework every parameter signal and to redesign
    // the key filters.
    parametersChanged = true;

    switch (index)
    {
        case Index::BelowCompressorAttackExpander:
            // This multiplier scales the below stage's attack in updateBandTimes: an attack of 10
            // becomes 150 or 20.
            attackMultiplier = on ? 15.0f : 2.0f;
            break;

        case Index::LookAhead:
            lookAheadIndex = (int32_t) lookAheadChoiceOf (value, lookAheadTimes.size());
            // The new choice changes latency, and reset() also clears both key filters.
            applyLookAhead();
            reset();
            break;

        case Index::LimiterOnOff:
            softClipEnabled = on;
            break;

        case Index::LowBandCompressorState:
        case Index::MidBandCompressorState:
        case Index::HighBandCompressorState:
            // CompressorState indices 13, 25 and 37 give bands 0, 1 and 2.
            compressor->bands[(size_t) ((index - bandBase[0]) / 12)]->on = on;
            break;

        case Index::LowBandMute:
        case Index::MidBandMute:
        case Index::HighBandMute:
            compressor->bands[(size_t) ((index - Index::LowBandMute) / 12)]->mute = on;
            break;

        case Index::LowBandSolo:
        case Index::MidBandSolo:
        case Index::HighBandSolo:
            compressor->setBandSolo ((index - Index::LowBandSolo) / 12, on);
            break;

        case Index::SidechainMode:
            // 0 is off; 1 takes the key from inputBuses[0] and 2 from inputBuses[1] (see render).
            // Every band's detector source follows.
            sidechainMode = std::clamp<int32_t> (rounded, 0, 2);
            compressor->sidechainActive = sidechainMode != 0;
            for (int b = 0; b < bandCount; ++b)
                updateBandDetectorSource (b);
            break;

        case Index::LowBandSidechainState:
        case Index::MidBandSidechainState:
        case Index::HighBandSidechainState:
        {
            // The three SidechainState indices are taken as consecutive, so the offset is the band
            // itself.
            const int band = index - Index::LowBandSidechainState;
            compressor->bands[(size_t) band]->useSidechain = on ? 1 : 0;
            bandSidechainFlags[(size_t) band] = on;
            updateBandDetectorSource (band);
            break;
        }

        // These switches are read by render; keyFilteredAsItIs is rebuilt in the next block
        // because parametersChanged is set.
        case Index::SidechainListen:            listen = on; break;
        case Index::SidechainHighPassState:     highPassEnabled = on; break;
        case Index::SidechainLowPassState:      lowPassEnabled = on; break;
        default: break;
    }
}

float MultibandCompressorDSPKernel::adjustRandomValue (std::map<int32_t, float> chosenValues, int32_t index, float value)
{
    // uniform maps nextFloat() linearly: 0 gives a and 1 gives b.
    auto uniform = [this] (float a, float b) { return randomGenerator.nextFloat() * (b - a) + a; };

    // The indices listed get a fresh draw of their own, discarding the value passed in; every
    // other index keeps it.
    switch (index)
    {
        case Index::LowBandFrequency:   return uniform (50.0f, 500.0f);
        case Index::HighBandFrequency:  return uniform (1000.0f, 10000.0f);

        case Index::LowBandAboveThreshold:
        case Index::MidBandAboveThreshold:
        case Index::HighBandAboveThreshold:
            // Above thresholds are drawn from -30 up toward 0.
            return randomGenerator.nextFloat() * 30.0f - 30.0f;

        case Index::LowBandBelowThreshold:
        case Index::MidBandBelowThreshold:
        case Index::HighBandBelowThreshold:
        {
            // Two indices back is the same band's above threshold. The below threshold is drawn
            // between -60 and that value when it was drawn already, else between -60 and 0.
            const auto found = chosenValues.find (index - 2);
            return uniform (-60.0f, found != chosenValues.end() ? found->second : 0.0f);
        }

        case Index::LowBandInput:  case Index::LowBandOutput:
        case Index::MidBandInput:  case Index::MidBandOutput:
        case Index::HighBandInput: case Index::HighBandOutput:
            // Band input and output gains are drawn between -6 and 6.
            return randomGenerator.nextFloat() * 12.0f - 6.0f;

        default:
            return value;
    }
}

//==============================================================================
void MultibandCompressorDSPKernel::publishTimesWorkedOut()
{
    // Worked out again, the times mostly come out as they were: then too only the flags are renewed.
    if (timesPublished && effectiveTimes == publishedTimes)
    {
        timesWorkedOut = false;
        renewTimeFlags();
        return;
    }

    // Each band time's effective value is published into its own slot, attacks from slots 0 to 2
    // and releases from slots 3 to 5; the last effective times are kept, so a repeat with equal
    // values only renews the flags.
    for (const auto& pair : MultibandCompressorParameterList::bandAttackReleasePairs())
    {
        for (int b = 0; b < bandCount; ++b)
        {
            if (pair.index == attackIndices[b])
                publishParameterValue (pair.index, effectiveTimes[(size_t) b]);
            else if (pair.index == releaseIndices[b])
                publishParameterValue (pair.index, effectiveTimes[(size_t) (bandCount + b)]);
        }
    }

    flagLinkedParameters();
    publishedTimes = effectiveTimes;
    timesPublished = true;
    timesWorkedOut = false;
}

bool MultibandCompressorDSPKernel::isAtRest (int32_t index) const noexcept
{
    const auto* entry = parameterBuffers.findEntry ((uint64_t) index);
    // An index without a ramp entry counts as moving.
    return entry != nullptr && entry->atRest;
}

ParameterSignal MultibandCompressorDSPKernel::signalOf (int32_t index) noexcept
{
    // A ramp at rest holds one value for the whole block: the compressor takes it as a constant
    // (its constant paths give the same samples as a buffer holding that value throughout).
    if (const auto* entry = parameterBuffers.findEntry ((uint64_t) index); entry != nullptr && entry->atRest)
        return ParameterSignal::constant (entry->restingValue);

    // Otherwise the block's ramp buffer, through the cached lookup in buffer().
    return ParameterSignal::buffer (buffer (index));
}

void MultibandCompressorDSPKernel::updateParameters (size_t n, uint64_t written) noexcept
{
    constexpr auto bit = ParameterBufferList::entryBit;

    // written has one bit per entry; only recorded signals whose bit is set are refreshed.
    for (const auto& r : recordSignals)
        if ((written & bit ((uint64_t) r.index)) != 0)
            *r.signal = signalOf (r.index);

    // Each effective time depends on its own time and on a factor, so a write to any band time or
    // to either factor redoes all six.
    uint64_t timeBits = bit (Index::AttackFactor) | bit (Index::ReleaseFactor);
    for (int b = 0; b < bandCount; ++b)
        timeBits |= bit ((uint64_t) attackIndices[b]) | bit ((uint64_t) releaseIndices[b]);

    if ((written & timeBits) != 0)
        updateBandTimes (n);

    // keyGain must be refreshed before the unity test just below reads it.
    if ((written & bit (Index::SidechainGain)) != 0)
        keyGain = signalOf (Index::SidechainGain);

    // (the filters' switches are discrete: a change of either brings a block that redoes it all)
    keyFilteredAsItIs = highPassEnabled && lowPassEnabled && Gain::isUnity (keyGain);

    // A changed cutoff or resonance makes the next active key recompute its filter designs.
    if ((written & (bit (Index::SidechainHighPassFrequency) | bit (Index::SidechainHighPassResonance)
                     | bit (Index::SidechainLowPassFrequency) | bit (Index::SidechainLowPassResonance))) != 0)
        keyFiltersReady = false;
}

void MultibandCompressorDSPKernel::updateBandTimes (size_t n) noexcept
{
    // The factors run first: they rewrite the private copies and set timeIsConstant and
    // constantTime, which the loop below reads.
    applyReleaseFactor (n);
    applyAttackFactor (n);

    // A time at rest (the usual case) reaches the compressor as one value.
    for (int b = 0; b < bandCount; ++b)
    {
        auto& band = compressorParameters.bands[(size_t) b];
        const auto attackSlot = (size_t) b, releaseSlot = (size_t) (bandCount + b);
        const float multiplier = attackMultiplier;
        float* const ba = belowAttack[(size_t) b].get();
        float* const br = belowRelease[(size_t) b].get();

        if (timeIsConstant[attackSlot])
        {
            band.aboveAttack = ParameterSignal::constant (constantTime[attackSlot]);
            band.belowAttack = ParameterSignal::constant (constantTime[attackSlot] * multiplier);
        }
        else
        {
            const float* const attack = buffer (attackIndices[b]);
            if (attack != nullptr)
                for (size_t i = 0; i < n; ++i)
                    ba[i] = attack[i] * multiplier;
            band.aboveAttack = ParameterSignal::buffer (attack);
            band.belowAttack = ParameterSignal::buffer (ba);
        }

        if (timeIsConstant[releaseSlot])
        {
            band.aboveRelease = ParameterSignal::constant (constantTime[releaseSlot]);
            // The below stage releases ten times faster: a release of 200 becomes 20.
            band.belowRelease = ParameterSignal::constant (constantTime[releaseSlot] * 0.1f);
        }
        else
        {
            const float* const release = buffer (releaseIndices[b]);
            if (release != nullptr)
                for (size_t i = 0; i < n; ++i)
                    br[i] = release[i] * 0.1f;
            band.aboveRelease = ParameterSignal::buffer (release);
            band.belowRelease = ParameterSignal::buffer (br);
        }
    }
}

const float* MultibandCompressorDSPKernel::buffer (int32_t index) noexcept
{
    // An index past the cache or with a private copy is asked for every time. Any other pointer,
    // once fetched, is kept and never fetched again here.
    if (index < 0 || (size_t) index >= stableBuffers.size() || hasPrivateCopy[(size_t) index])
        return parameterBuffers.getBuffer (0, (uint64_t) index);

    auto& known = stableBuffers[(size_t) index];
    if (known == nullptr)
        known = parameterBuffers.getBuffer (0, (uint64_t) index);

    return known;
}

void MultibandCompressorDSPKernel::applyFactor (const int32_t (&indices)[bandCount], int32_t factorIndex, size_t n) noexcept
{
    // The call is an attack call only when it was given the attack table; that choice picks the
    // limits and the slot range.
    const bool isAttack = indices[0] == attackIndices[0];
    const float minimum = isAttack ? attackMinimum : releaseMinimum;
    const float maximum = isAttack ? attackMaximum : releaseMaximum;
    const float* const factor = buffer (factorIndex);
    // Without a factor buffer nothing is touched, and the previous block's constants stay in
    // force.
    if (factor == nullptr)
        return;

    const bool factorConstant = isAtRest (factorIndex) || isConstant (factor, n);
    // Set on every pass that gets this far, so the effective times are published again.
    timesWorkedOut = true;

    for (int b = 0; b < bandCount; ++b)
    {
        const int32_t index = indices[b];
        const auto slot = (size_t) (isAttack ? b : bandCount + b);
        timeIsConstant[slot] = false;

        // At rest (the usual case) one conversion serves the whole block, and the same
        // conversion serves the following blocks. A time whose ramp rests is read straight
        // from the entry; its private copy is neither refreshed nor written.
        auto convertConstant = [&] (float time)
        {
            auto& cache = factorCache[slot];
            // The cache is keyed on the time and the factor's first sample; a block with the same
            // pair skips both conversions.
            if (cache.time != time || cache.factor != factor[0])
            {
                float t = time;
                cubicToNormalised (minimum, maximum, &t, 1);
                // The factor is added in normalised space and the sum clamped: normalised 0.6 plus
                // a factor of 0.5 gives 1.0, the maximum, and 0.5 plus -0.2 gives 0.3.
                t = std::clamp (t + factor[0], 0.0f, 1.0f);
                cubicFromNormalised (minimum, maximum, &t, 1);
                cache = { time, factor[0], t };
            }
            timeIsConstant[slot] = true;
            constantTime[slot] = cache.result;
            effectiveTimes[slot] = cache.result;
            return cache.result;
        };

        if (factorConstant)
            if (const auto* entry = parameterBuffers.findEntry ((uint64_t) index); entry != nullptr && entry->atRest)
            {
                convertConstant (entry->restingValue);
                continue;
            }

        auto* const times = parameterBuffers.getBuffer (0, (uint64_t) index);
        if (times == nullptr)
            continue;

        if (factorConstant && isConstant (times, n))
        {
            // Only the first sample is rewritten; timeIsConstant now sends the compressor
            // constantTime, so the rest of the buffer is never read.
            times[0] = convertConstant (times[0]);
            continue;
        }

        cubicToNormalised (minimum, maximum, times, (int32_t) n);
        for (size_t i = 0; i < n; ++i)
            times[i] = std::clamp (times[i] + factor[i], 0.0f, 1.0f);
        cubicFromNormalised (minimum, maximum, times, (int32_t) n);
        // A moving time publishes its first sample as the effective time.
        effectiveTimes[slot] = times[0];
    }
}

void MultibandCompressorDSPKernel::applyAttackFactor (uint64_t numSamples)
{
    // The limit keeps n within the scratch buffers even if this is called with a longer block.
    applyFactor (attackIndices, Index::AttackFactor, (size_t) std::min<uint64_t> (numSamples, maxBlockSize));
}

void MultibandCompressorDSPKernel::applyReleaseFactor (uint64_t numSamples)
{
    applyFactor (releaseIndices, Index::ReleaseFactor, (size_t) std::min<uint64_t> (numSamples, maxBlockSize));
}

void MultibandCompressorDSPKernel::routeSidechain (size_t n, const float* const* sources, int32_t channels) noexcept
{
    for (int32_t c = 0; c < channels; ++c)
    {
        float* const key = sidechainBuffers[(size_t) c].get();

        // A missing source channel becomes silence, so the key buffers never hold the last block's
        // samples.
        if (sources[c] != nullptr)
            VectorOps::copy (sources[c], key, n);
        else
            VectorOps::zero (key, n);
    }
}

__attribute__ ((always_inline)) inline bool MultibandCompressorDSPKernel::takeInputIntoOutput (float** main, size_t n, uint64_t offset, int32_t channels) noexcept
{
    static_assert (maxChannels == 2, "the layout check below is written out for two channels");

    // Returning false makes render work on its own buffers and copy the result out.
    if (outputBuses.empty())
        return false;

    const ChannelPair out = firstTwoChannels (outputBuses[0]);
    const ChannelPair in = inputBuses.empty() ? ChannelPair { nullptr, nullptr } : firstTwoChannels (inputBuses[0]);

    float* const destination[maxChannels] = { out.first, out.second };
    const float* const source[maxChannels] = { in.first, in.second };

    // The blocks of n samples at two channels' offsets lie apart. A missing channel (null) lies
    // apart from all: no block of samples starts within maxBlockSize floats of address zero, and
    // a missing destination never gets this far.
    const size_t bytes = n * sizeof (float);
    const auto apart = [bytes] (const float* a, const float* b)
    {
        // Both pointers would shift by the same offset, so comparing channel bases gives the same
        // distance. With n = 64, 256 bytes apart passes and 252 fails.
        const auto x = reinterpret_cast<uintptr_t> (a), y = reinterpret_cast<uintptr_t> (b);
        return (x > y ? x - y : y - x) >= bytes;
    };

    // Each output channel must be free to work in: it may be its own input channel (a host that
    // processes in place), but must not overlap the other channel's input or output.
    if (destination[0] == nullptr
        || (channels > 1 && (destination[1] == nullptr || ! apart (destination[0], destination[1])
                             || ! apart (destination[0], source[1]) || ! apart (destination[1], source[0]))))
        return false;

    for (int32_t c = 0; c < channels; ++c)
    {
        // On success main points into the host output at offset. When input and output share
        // memory, the copy below lands on itself.
        main[c] = destination[c] + offset;

        if (source[c] != nullptr)
            VectorOps::copy (source[c] + offset, main[c], n);
        else
            VectorOps::zero (main[c], n);
    }

    return true;
}

BiquadFilterParameters MultibandCompressorDSPKernel::keyFilter (int32_t frequencyIndex, int32_t resonanceIndex,
                                                                  float* hz, size_t n) noexcept
{
    // At 48000 the cutoff is limited to about 22857 Hz, with a floor of 20 Hz.
    const auto upper = (float) (sampleRate / 2.1);

    auto toHz = [upper] (float note)
    {
        // Note 69 gives about 440 Hz, as in noteToFrequencyVector.
        const float f = 8.17579937f * FastMath::expClamped (0.0577622652f * note);
        return std::min (std::max (f, 20.0f), upper);
    };

    // Cutoff and resonance at rest: one design for the whole block (and the blocks after it).
    const ParameterSignal note = signalOf (frequencyIndex), resonance = signalOf (resonanceIndex);
    if (! note.isPerSample() && ! resonance.isPerSample())
        return { ParameterSignal::constant (toHz (note.value)), resonance, ParameterSignal::constant (0.0f) };

    // Either moves: both per sample, the cutoff converted to Hz sample by sample.
    if (const float* notes = buffer (frequencyIndex))
    {
        if (isConstant (notes, n))
            std::fill (hz, hz + n, toHz (notes[0]));
        else
            for (size_t i = 0; i < n; ++i)
                hz[i] = toHz (notes[i]);
    }

    return { ParameterSignal::buffer (hz), ParameterSignal::buffer (buffer (resonanceIndex)), ParameterSignal::constant (0.0f) };
}

void MultibandCompressorDSPKernel::computeKeyFilters (size_t n) noexcept
{
    highPassParameters = keyFilter (Index::SidechainHighPassFrequency, Index::SidechainHighPassResonance, highPassCutoff.get(), n);
    lowPassParameters = keyFilter (Index::SidechainLowPassFrequency, Index::SidechainLowPassResonance, lowPassCutoff.get(), n);
    keyFiltersReady = true;

    // A stereo key through both filters at rest (the usual set-up) keeps its two designs until
    // the filters' settings, the channel count or the rate change (each of which brings us here).
    keyPairDesigned = highPassEnabled && lowPassEnabled && activeChannels() == 2
                   && BiquadFilter::designPair (*sidechainHighPass, highPassParameters, *sidechainLowPass, lowPassParameters);
}

__attribute__ ((always_inline)) inline void MultibandCompressorDSPKernel::render (size_t n, uint64_t offset) noexcept
{
    // The ramps are filled first, so the buffers and writtenEntries describe this piece.
    parameterList->fillRampBuffers (n, parameterBuffers);

    // Only what the written parameters feed is worked out again; a changed setting redoes it all.
    const uint64_t written = (parametersChanged || ! reuseParameterWork) ? ~(uint64_t) 0
                           : parameterBuffers.writtenEntries;
    // A piece with no parameter written leaves every signal as the last one set.
    if (written != 0)
    {
        updateParameters (n, written);
        parametersChanged = false;
    }

    const int32_t channels = activeChannels();

    // Sidechain key: routed, gained, filtered, metered. Where it comes from (a channel the
    // routed bus lacks, or any channel with the sidechain off, is silence):
    const bool keyOn = sidechainMode != 0;
    // With mode 2 and no sidechain bus, keyBus is null and the key is silence.
    const BusChannelPointers* const keyBus = keyOn && (size_t) sidechainMode <= inputBuses.size()
                                               ? &inputBuses[(size_t) sidechainMode - 1] : nullptr;
    const float* keySources[maxChannels] {};
    if (keyBus != nullptr)
    {
        const ChannelPair key = firstTwoChannels (*keyBus);
        keySources[0] = key.first != nullptr ? key.first + offset : nullptr;
        // The second key channel is used only for a stereo layout.
        keySources[1] = channels > 1 && key.second != nullptr ? key.second + offset : nullptr;
    }

    float* keys[maxChannels] = { sidechainBuffers[0].get(), sidechainBuffers[1].get() };

    // With the sidechain off the key is silence: gain and filters would only keep it so. The same
    // holds for a silent key while the filters' memory is +0.0. A key seldom begins or ends a block
    // on +0.0 exactly, which settles it without a scan.
    bool keyResting = keyOn && skipSilence;
    for (int32_t c = 0; c < channels && keyResting; ++c)
        keyResting = keySources[c] == nullptr
                  || (FastMath::bitsOf (keySources[c][0]) == 0 && FastMath::bitsOf (keySources[c][n - 1]) == 0);

    keyResting = keyResting
              && (! highPassEnabled || sidechainHighPass->isAtRest())
              && (! lowPassEnabled || sidechainLowPass->isAtRest());
    for (int32_t c = 0; c < channels && keyResting; ++c)
        keyResting = keySources[c] == nullptr || VectorOps::isSilent (keySources[c], n);

    // An inactive key skips gain and filters, and the meter is told of silence.
    const bool keyActive = keyOn && ! keyResting;

    // A stereo key at +0 dB through both filters (the usual set-up) is filtered from where it is
    // into the key buffers; any other key is copied there first.
    const bool filteredFromSource = keyActive && keyFilteredAsItIs && channels == 2
                                 && keySources[0] != nullptr && keySources[1] != nullptr;

    // Unless the filters read the host's key directly, the key buffers get the routed key or
    // silence.
    if (! filteredFromSource)
        routeSidechain (n, keySources, channels);

    // The gain is skipped on the direct path, because keyFilteredAsItIs requires unity gain.
    if (keyActive && ! filteredFromSource)
        Gain::applyDecibels (keys, channels, n, keyGain, gainFactors.get());

    if (keyActive && (highPassEnabled || lowPassEnabled))
    {
        if (! keyFiltersReady)
            computeKeyFilters (n);

        const BiquadFilterParameters& highPass = highPassParameters;
        const BiquadFilterParameters& lowPass = lowPassParameters;

        // Four cases: both filters as a pre-designed stereo pair, both cascaded, high-pass alone,
        // or low-pass alone; filteredFromSource makes the first filter read the host channels.
        if (keyPairDesigned && highPassEnabled && lowPassEnabled && channels == 2)
            BiquadFilter::processDesignedPair (*sidechainHighPass, highPass, *sidechainLowPass, lowPass, keys, n,
                                               filteredFromSource ? keySources : nullptr);
        else if (highPassEnabled && lowPassEnabled)
            BiquadFilter::processCascade (*sidechainHighPass, highPass, *sidechainLowPass, lowPass, keys, (uint64_t) channels, n,
                                          filteredFromSource ? keySources : nullptr);
        else if (highPassEnabled)
            sidechainHighPass->processChannels (keys, (uint64_t) channels, n, highPass);
        else
            sidechainLowPass->processChannels (keys, (uint64_t) channels, n, lowPass);
    }

    if (keyActive)
        sidechainMeter->measureChannels (keys, (uint64_t) channels, n);
    else
        sidechainMeter->measureSilence (keys, (uint64_t) channels, n);

    const MultibandCompressorParameters& params = compressorParameters;

    // Main path: the compressor works in place, on the host's output where it can (the input is
    // taken over there, or is there already), else on a copy of the input that is written out at
    // the end. A missing input channel counts as silence.
    const bool listening = keyOn && listen;
    float* main[maxChannels] = { mainBuffers[0].get(), mainBuffers[1].get() };
    const bool inOutput = ! listening && takeInputIntoOutput (main, n, offset, channels);

    if (! inOutput)
    {
        const BusChannelPointers* const mainInput = inputBuses.empty() ? nullptr : &inputBuses[0];

        for (int32_t c = 0; c < channels; ++c)
        {
            // A channel the main input lacks is compressed as silence.
            const float* const source = mainInput != nullptr ? mainInput->getChannel (c) : nullptr;
            if (source != nullptr)
                VectorOps::copy (source + offset, main[c], n);
            else
                VectorOps::zero (main[c], n);
        }
    }

    compressor->skipSilence = skipSilence;
    // If the skipped-sample count changed, the compressor passed over a silent piece, and the soft
    // clipper is spared.
    const uint64_t skippedBefore = compressor->skippedSamples;
    compressor->process (main, keys, n, 0, params);
    const bool passedOver = compressor->skippedSamples != skippedBefore;     // the block is +0.0

    if (softClipEnabled && ! passedOver)
        softClipper->softClipChannels (main, (uint64_t) channels, n, 1.0f);

    // Only the private work buffers need copying out; output channels the bus lacks are skipped.
    if (! inOutput && ! outputBuses.empty())
    {
        const auto& out = outputBuses[0];

        for (int32_t c = 0; c < channels; ++c)
            if (float* const dst = out.getChannel (c))
                VectorOps::copy (listening ? keys[c] : main[c], dst + offset, n);
    }

    // Meter levels are stored relaxed and raise no change flag.
    if (publishing.load (std::memory_order_relaxed))
    {
        publishEffectiveTimes();

        if (auto* const slot = getOutputSlot (Index::SidechainMeter))
            for (int32_t c = 0; c < channels; ++c)
                slot[c].store (sidechainMeter->levels[c], std::memory_order_relaxed);
    }
}

void MultibandCompressorDSPKernel::process (uint64_t numSamples, uint64_t offset, int32_t busIndex)
{
    // The base step is called directly, not MidiKernel's, so no output channel table is cleared
    // and no MIDI hooks run; queued discrete changes and a pending reset apply before rendering.
    DSPKernel::process (numSamples, offset, busIndex);

    // Denormal flushing covers every piece of this call.
    const ScopedFlushDenormals noDenormals;

    // If maxBlockSize were 512, a block of 1000 samples would render 512 at offset and then 488 at
    // offset + 512.
    for (uint64_t done = 0; done < numSamples;)
    {
        const auto n = (size_t) std::min<uint64_t> (numSamples - done, maxBlockSize);
        render (n, offset + done);
        done += n;
    }
}
