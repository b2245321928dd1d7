/*
 * Builds the multiband compressor's parameter table. The constructor sizes the entry table and the
 * owned-parameter list, then registers 58 host parameters and 5 display entries. Each host
 * parameter gets a descriptor from a locally built MultibandCompressorParameterDescriptors set and
 * a default value. The other members answer fixed questions about that table: which indices are
 * output gains, which ones the randomiser leaves alone, and which band attack and release indices
 * form pairs. Each add call passes its Index constant explicitly, so the call order can differ
 * from the index order.
 */
#include "MultibandCompressorParameterList.h"

#include "MultibandCompressorParameterDescriptors.h"

MultibandCompressorParameterList::MultibandCompressorParameterList()
{
    // Sized to numEntries, so every Index constant from 0 to 62 is a valid position, display
    // entries included.
    entries.resize ((size_t) numEntries);
    // Room for numParameters, which matches the 58 addParameter calls below; the 5
    // addDisplayParameter calls are outside that count.
    ownParameters.reserve ((size_t) numParameters);

    using D = MultibandCompressorParameterDescriptors;
    // A descriptor set that lives only for this constructor; d[...] picks a descriptor by its
    // Number constant, and operator[] checks that number with at().
    const D d;

    // Declaration order: the order of the host parameters, of the defaults and
    // of randomisation.
    addParameter (DryWet, "DryWet", d[D::percent], 100.0f);
    addParameter (OutputGain, "OutputGain", d[D::gain], 0.0f);
    addParameter (InputGain, "InputGain", d[D::gain], 0.0f);
    addParameter (DryGain, "DryGain", d[D::gain], 0.0f);
    addParameter (AttackFactor, "AttackFactor", d[D::factor], 0.0f);
    addParameter (ReleaseFactor, "ReleaseFactor", d[D::factor], 0.0f);
    addParameter (LookAhead, "LookAhead", d[D::lookAhead], 0.0f);
    addParameter (BelowCompressorAttackExpander, "BelowCompressorAttackExpander", d[D::booleanDiscrete], 0.0f);
    addParameter (LimiterOnOff, "LimiterOnOff", d[D::booleanDiscrete], 0.0f);
    // Every default below lies inside its descriptor's range: the knee's 4 dB sits in 0.01..12 dB,
    // and both ratios default to 1, inside 0.5..32 (above) and 0.5..16 (below).
    addParameter (Knee, "Knee", d[D::knee], 4.0f);
    // The low crossover defaults below the high one (250 Hz against 2500 Hz), both within the
    // crossoverFrequency range of 20..20000 Hz.
    addParameter (LowBandFrequency, "LowBandFrequency", d[D::crossoverFrequency], 250.0f);
    addParameter (HighBandFrequency, "HighBandFrequency", d[D::crossoverFrequency], 2500.0f);
    // A display entry takes no descriptor or default, only its value count, here 6.
    addDisplayParameter (MultibandCompressorView, "MultibandCompressorView", 6);
    // Each band block repeats the same 11 parameters plus one display entry, so the low, mid and
    // high blocks start 12 indices apart, at 13, 25 and 37.
    addParameter (LowBandCompressorState, "LowBandCompressorState", d[D::booleanDiscrete], 1.0f);
    addParameter (LowBandAboveThreshold, "LowBandAboveThreshold", d[D::aboveThreshold], -12.0f);
    addParameter (LowBandBelowThreshold, "LowBandBelowThreshold", d[D::belowThreshold], -24.0f);
    addParameter (LowBandAboveRatio, "LowBandAboveRatio", d[D::aboveRatio], 1.0f);
    addParameter (LowBandBelowRatio, "LowBandBelowRatio", d[D::belowRatio], 1.0f);
    addParameter (LowBandInput, "LowBandInput", d[D::bandGain], 0.0f);
    addParameter (LowBandOutput, "LowBandOutput", d[D::bandGain], 0.0f);
    // The trailing 1 is an output value count; only the six attack and release parameters pass it,
    // and their descriptors are the ones flagged showOutputValue.
    addParameter (LowBandAttack, "LowBandAttack", d[D::bandAttack], 1.0f, 1);
    addParameter (LowBandRelease, "LowBandRelease", d[D::bandRelease], 50.0f, 1);
    addParameter (LowBandMute, "LowBandMute", d[D::booleanDiscrete], 0.0f);
    addParameter (LowBandSolo, "LowBandSolo", d[D::booleanDiscrete], 0.0f);
    addDisplayParameter (LowBandCompressorView, "LowBandCompressorView", 1);
    addParameter (MidBandCompressorState, "MidBandCompressorState", d[D::booleanDiscrete], 1.0f);
    addParameter (MidBandAboveThreshold, "MidBandAboveThreshold", d[D::aboveThreshold], -12.0f);
    addParameter (MidBandBelowThreshold, "MidBandBelowThreshold", d[D::belowThreshold], -24.0f);
    addParameter (MidBandAboveRatio, "MidBandAboveRatio", d[D::aboveRatio], 1.0f);
    addParameter (MidBandBelowRatio, "MidBandBelowRatio", d[D::belowRatio], 1.0f);
    addParameter (MidBandInput, "MidBandInput", d[D::bandGain], 0.0f);
    addParameter (MidBandOutput, "MidBandOutput", d[D::bandGain], 0.0f);
    addParameter (MidBandAttack, "MidBandAttack", d[D::bandAttack], 1.0f, 1);
    addParameter (MidBandRelease, "MidBandRelease", d[D::bandRelease], 50.0f, 1);
    addParameter (MidBandMute, "MidBandMute", d[D::booleanDiscrete], 0.0f);
    addParameter (MidBandSolo, "MidBandSolo", d[D::booleanDiscrete], 0.0f);
    addDisplayParameter (MidBandCompressorView, "MidBandCompressorView", 1);
    addParameter (HighBandCompressorState, "HighBandCompressorState", d[D::booleanDiscrete], 1.0f);
    addParameter (HighBandAboveThreshold, "HighBandAboveThreshold", d[D::aboveThreshold], -12.0f);
    addParameter (HighBandBelowThreshold, "HighBandBelowThreshold", d[D::belowThreshold], -24.0f);
    addParameter (HighBandAboveRatio, "HighBandAboveRatio", d[D::aboveRatio], 1.0f);
    addParameter (HighBandBelowRatio, "HighBandBelowRatio", d[D::belowRatio], 1.0f);
    addParameter (HighBandInput, "HighBandInput", d[D::bandGain], 0.0f);
    addParameter (HighBandOutput, "HighBandOutput", d[D::bandGain], 0.0f);
    addParameter (HighBandAttack, "HighBandAttack", d[D::bandAttack], 1.0f, 1);
    addParameter (HighBandRelease, "HighBandRelease", d[D::bandRelease], 50.0f, 1);
    addParameter (HighBandMute, "HighBandMute", d[D::booleanDiscrete], 0.0f);
    addParameter (HighBandSolo, "HighBandSolo", d[D::booleanDiscrete], 0.0f);
    addDisplayParameter (HighBandCompressorView, "HighBandCompressorView", 1);
    // The sidechain mode takes the discrete values 0..2 (Off, Internal, External) and starts at 0,
    // while each band's sidechain state starts at 1.
    addParameter (SidechainMode, "SidechainMode", d[D::sidechainMode], 0.0f);
    addParameter (LowBandSidechainState, "LowBandSidechainState", d[D::booleanDiscrete], 1.0f);
    addParameter (MidBandSidechainState, "MidBandSidechainState", d[D::booleanDiscrete], 1.0f);
    addParameter (HighBandSidechainState, "HighBandSidechainState", d[D::booleanDiscrete], 1.0f);
    addParameter (SidechainGain, "SidechainGain", d[D::sidechainGain], 0.0f);
    addParameter (SidechainListen, "SidechainListen", d[D::booleanDiscrete], 0.0f);
    addDisplayParameter (SidechainMeter, "SidechainMeter", 2);
    addParameter (SidechainHighPassState, "SidechainHighPassState", d[D::booleanDiscrete], 0.0f);
    addParameter (SidechainLowPassState, "SidechainLowPassState", d[D::booleanDiscrete], 0.0f);
    addParameter (SidechainHighPassFrequency, "SidechainHighPassFrequency", d[D::logFrequency], 25.0f);
    addParameter (SidechainHighPassResonance, "SidechainHighPassResonance", d[D::filterResonance], -3.0f);
    addParameter (SidechainLowPassFrequency, "SidechainLowPassFrequency", d[D::logFrequency], 12000.0f);
    addParameter (SidechainLowPassResonance, "SidechainLowPassResonance", d[D::filterResonance], -3.0f);
    // Added last and holding the highest index, 62, which is numEntries - 1.
    addParameter (BandSelector, "BandSelector", d[D::bandSelector], 0.0f);
}

MultibandCompressorParameterList::~MultibandCompressorParameterList() = default;

std::vector<int32_t> MultibandCompressorParameterList::getOutputParameterIndices() const
{
    // A new vector is built on every call, with the master output gain first and then the low, mid
    // and high band outputs.
    return { OutputGain, LowBandOutput, MidBandOutput, HighBandOutput };
}

std::vector<int32_t> MultibandCompressorParameterList::getNonRandomisedParameterIndices() const
{
    // 31 indices: the global controls except LimiterOnOff, every sidechain control, each band's
    // state, mute and solo, and BandSelector. That leaves 27 host parameters for the randomiser:
    // LimiterOnOff, both crossover frequencies and, per band, the two thresholds, two ratios,
    // input, output, attack and release.
    return { DryWet, InputGain, OutputGain, DryGain, AttackFactor, ReleaseFactor, Knee,
             BelowCompressorAttackExpander, LookAhead,
             SidechainMode, LowBandSidechainState, MidBandSidechainState, HighBandSidechainState,
             SidechainGain, SidechainListen, SidechainLowPassState, SidechainHighPassState,
             SidechainLowPassFrequency, SidechainHighPassFrequency,
             SidechainLowPassResonance, SidechainHighPassResonance,
             LowBandCompressorState, LowBandMute, LowBandSolo,
             MidBandCompressorState, MidBandMute, MidBandSolo,
             HighBandCompressorState, HighBandMute, HighBandSolo,
             BandSelector };
}

// Unconditional, so this table reports itself available in every case.
bool MultibandCompressorParameterList::isAvailable() const  { return true; }

const std::vector<ParameterIndexFlag>& MultibandCompressorParameterList::bandAttackReleasePairs()
{
    // A function-local static is built once on the first call, with thread-safe initialisation
    // guaranteed by C++, and the same vector is returned afterwards; every flag in it is true.
    static const std::vector<ParameterIndexFlag> pairs {
        { LowBandAttack, true }, { LowBandRelease, true },
        { MidBandAttack, true }, { MidBandRelease, true },
        { HighBandAttack, true }, { HighBandRelease, true }
    };
    return pairs;
}
