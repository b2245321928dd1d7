#pragma once

#include "ParameterDescriptor.h"

#include <array>

/**
    The 38 descriptors the multiband compressor's parameters are built from:
    the 23 common ones (numbers 0 to 22), then the product's 15 (23 to 37).
    Index with the Number constants.
*/
class MultibandCompressorParameterDescriptors
{
public:
    enum Number : int
    {
        // common set
        booleanSmoothed = 0,        ///< 0..1 boolean
        booleanDiscrete,            ///< 0..1 boolean, discrete
        unit,                       ///< 0..1 number
        unitDiscrete,               ///< 0..1 number, discrete
        bipolar,                    ///< -1..1 number
        bipolarDiscrete,            ///< -1..1 number, discrete
        percent,                    ///< 0..100 %
        percentDiscrete,            ///< 0..100 %, discrete
        bipolarPercent,             ///< -100..100 %
        percentScaled,              ///< 0..100 %, scale 0.01
        bipolarPercentScaled,       ///< -100..100 %, scale 0.01
        bipolarPercentDiscrete,     ///< -100..100 %, discrete
        halfBipolar,                ///< -0.5..0.5 number
        octaveShift,                ///< -2..2 integer
        semitoneShift,              ///< -12..12 integer
        halfPercent,                ///< -50..50 %
        fraction,                   ///< 0.01..0.99 number
        phase,                      ///< -180..180 degrees
        linearFrequency,            ///< 20..20000 Hz, linearFrequency, cubic mapping
        filterResonance,            ///< -24..24 dB, publishPlain
        rate,                       ///< 0.0625..40 rate, cubic mapping
        logFrequency,               ///< 20..20000 Hz, publishPlain, log-frequency mapping
        time,                       ///< 0..16000 ms, cubic mapping

        // multiband compressor
        factor,                     ///< 23: -100..100 %, scale 0.01 (attack and release factors)
        crossoverFrequency,         ///< 24: 20..20000 Hz, linearFrequency, log-frequency mapping
        aboveThreshold,             ///< 25: -54..0 dB
        belowThreshold,             ///< 26: -60..-6 dB
        aboveRatio,                 ///< 27: 0.5..32 ratio, cubic mapping
        belowRatio,                 ///< 28: 0.5..16 ratio, cubic mapping
        knee,                       ///< 29: 0.01..12 dB
        lookAhead,                  ///< 30: 0..2 integer, discrete
        bandAttack,                 ///< 31: 0.1..50 ms, showOutputValue, cubic mapping
        bandRelease,                ///< 32: 1..1000 ms, showOutputValue, cubic mapping
        gain,                       ///< 33: -36..36 dB
        bandGain,                   ///< 34: -24..24 dB
        sidechainGain,              ///< 35: -24..36 dB
        bandSelector,               ///< 36: 0..2 integer, discrete, "Low" "Mid" "High"
        sidechainMode,              ///< 37: 0..2 integer, discrete, "Off" "Internal" "External"

        count                       ///< 38
    };

    MultibandCompressorParameterDescriptors();
    ~MultibandCompressorParameterDescriptors();

    const ParameterDescriptor& operator[] (int number) const  { return descriptors.at ((size_t) number); }

    /** A process-wide constant instance, for readers that need a descriptor's
        range or mappings without building the set (e.g. on the audio thread). */
    static const MultibandCompressorParameterDescriptors& shared();

    /** Value texts of the band selector ("Low", "Mid", "High") and the sidechain
        mode ("Off", "Internal", "External"); an empty text outside 0..2. */
    static std::string bandNameText (int32_t index);
    static std::string sidechainModeText (int32_t index);

    std::array<ParameterDescriptor, count> descriptors;
};
