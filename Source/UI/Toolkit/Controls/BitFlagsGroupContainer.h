#pragma once

#include "OnOffGroupContainerBase.h"
#include "SimpleButtonContainerDelegate.h"

/**
    One button per bit of a single whole-number parameter: button i stands
    for 2^i, and the value is the OR of the buttons that are on. The number of
    buttons is log2 (maximum + 1), truncated (maximum 7: three, 6: two, 0:
    none). Label i names button i; buttons without a label show "ON"/"OFF".

    As the delegate of a simple button it switches every bit on, or off when
    all are on.
*/
class BitFlagsGroupContainer : public OnOffGroupContainerBase,
                               public SimpleButtonContainerDelegate
{
public:
    BitFlagsGroupContainer (Parameter* parameter, std::string name, std::vector<std::string> labels);
    ~BitFlagsGroupContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void simpleButtonClicked (SimpleButtonContainer* button) override;

    /** The number of bit buttons for a range maximum (0 for a maximum below 1). */
    static int bitCountFor (float maximum) noexcept;

    juce::RangedAudioParameter* boundParameter = nullptr;

private:
    juce::AudioProcessorValueTreeState* state = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BitFlagsGroupContainer)
};
