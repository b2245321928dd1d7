/*
 * Reads and writes one bit of a whole-number host parameter. parameterChanged turns the listener's
 * new value into the on state, and toggle flips that state and writes the value with the bit
 * changed. Both mark the button dirty for its next refresh.
 */
#include "BitFlagsContainer.h"

#include "HostParameter.h"

#include <cmath>

BitFlagsContainer::BitFlagsContainer (Parameter* p, std::vector<std::string> labels, int mask)
    : OnOffContainer (p, std::string(), std::move (labels)), bitMask (mask)
{
}

BitFlagsContainer::~BitFlagsContainer() = default;

bool BitFlagsContainer::hasBit (float plainValue, int mask) noexcept
{
    if (! std::isfinite (plainValue))
        return false;

    return ((long) std::lround (plainValue) & (long) mask) != 0;
}

int BitFlagsContainer::withBit (float plainValue, int mask, bool set) noexcept
{
    // Truncated after clamping: withBit (5.6, 1, true) gives 5, while hasBit (5.6, 1) rounds to 6
    // and is false. A NaN or infinity starts from 0.
    const int v = std::isfinite (plainValue) ? (int) juce::jlimit (-1.0e9f, 1.0e9f, plainValue) : 0;
    return set ? (v | mask) : (v & ~mask);
}

void BitFlagsContainer::parameterChanged (const juce::String&, float newValue)
{
    isOn = hasBit (newValue, bitMask);
    dirty = true;
}

void BitFlagsContainer::toggle()
{
    const bool wasOn = isOn.load();
    isOn = ! wasOn;
    // The bit is changed in the host's current plain value, so every other bit keeps what it
    // holds.
    const auto value = withBit (HostParameter::getPlainValue (stateParameter), bitMask, ! wasOn);
    HostParameter::assignAsGesture (state, stateParameter, (float) value);
    dirty = true;
}
