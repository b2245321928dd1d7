#pragma once

#include "OnOffContainer.h"

/**
    The button of one bit of a shared whole-number parameter: on while the
    value (rounded to the nearest whole number) has the bit set; a click sets
    or clears the bit in the value (truncated), as one undo step and one host
    gesture.
*/
class BitFlagsContainer : public OnOffContainer
{
public:
    BitFlagsContainer (Parameter* parameter, std::vector<std::string> labels, int bitMask);
    ~BitFlagsContainer() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void toggle() override;

    /** Whether a plain value has a bit set (the value rounded, halves away from zero). */
    static bool hasBit (float plainValue, int mask) noexcept;
    /** The value with a bit set or cleared (the value truncated). */
    static int withBit (float plainValue, int mask, bool set) noexcept;

    const int bitMask;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BitFlagsContainer)
};
