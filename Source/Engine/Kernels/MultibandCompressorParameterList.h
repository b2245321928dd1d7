#pragma once

#include "ParameterIndexFlag.h"
#include "ParameterList.h"

#include <vector>

/**
    The multiband compressor's parameter table: 63 entries, of which 58 are
    host parameters (in declaration order, see ownParameters) and 5 are display
    entries. Refer to entries by the Index constants, e.g.
    MultibandCompressorParameterList::LowBandAttack.
*/
class MultibandCompressorParameterList : public ParameterList
{
public:
    enum Index : int32_t
    {
        DryWet = 0,
        InputGain = 1,
        OutputGain = 2,
        DryGain = 3,
        AttackFactor = 4,
        ReleaseFactor = 5,
        Knee = 6,
        BelowCompressorAttackExpander = 7,
        LookAhead = 8,
        LimiterOnOff = 9,
        LowBandFrequency = 10,
        HighBandFrequency = 11,
        MultibandCompressorView = 12, // display, 6 values
        LowBandCompressorState = 13,
        LowBandAboveThreshold = 14,
        LowBandAboveRatio = 15,
        LowBandBelowThreshold = 16,
        LowBandBelowRatio = 17,
        LowBandAttack = 18,
        LowBandRelease = 19,
        LowBandInput = 20,
        LowBandOutput = 21,
        LowBandMute = 22,
        LowBandSolo = 23,
        LowBandCompressorView = 24, // display, 1 value
        MidBandCompressorState = 25,
        MidBandAboveThreshold = 26,
        MidBandAboveRatio = 27,
        MidBandBelowThreshold = 28,
        MidBandBelowRatio = 29,
        MidBandAttack = 30,
        MidBandRelease = 31,
        MidBandInput = 32,
        MidBandOutput = 33,
        MidBandMute = 34,
        MidBandSolo = 35,
        MidBandCompressorView = 36, // display, 1 value
        HighBandCompressorState = 37,
        HighBandAboveThreshold = 38,
        HighBandAboveRatio = 39,
        HighBandBelowThreshold = 40,
        HighBandBelowRatio = 41,
        HighBandAttack = 42,
        HighBandRelease = 43,
        HighBandInput = 44,
        HighBandOutput = 45,
        HighBandMute = 46,
        HighBandSolo = 47,
        HighBandCompressorView = 48, // display, 1 value
        SidechainMode = 49,
        LowBandSidechainState = 50,
        MidBandSidechainState = 51,
        HighBandSidechainState = 52,
        SidechainGain = 53,
        SidechainListen = 54,
        SidechainMeter = 55, // display, 2 values
        SidechainHighPassState = 56,
        SidechainLowPassState = 57,
        SidechainHighPassFrequency = 58,
        SidechainHighPassResonance = 59,
        SidechainLowPassFrequency = 60,
        SidechainLowPassResonance = 61,
        BandSelector = 62,
    };

    static constexpr int32_t numEntries = 63;
    static constexpr int32_t numParameters = 58;

    MultibandCompressorParameterList();
    ~MultibandCompressorParameterList() override;

    /** OutputGain and the three band output gains: 2, 21, 33, 45. */
    std::vector<int32_t> getOutputParameterIndices() const override;

    /** The 31 indices the randomiser skips; it draws the other 27 parameters. */
    std::vector<int32_t> getNonRandomisedParameterIndices() const override;

    bool isAvailable() const override;

    /** The six band attack and release pairs (18, 19, 30, 31, 42, 43), each
        with the flag set: a process-wide constant. */
    static const std::vector<ParameterIndexFlag>& bandAttackReleasePairs();
};
