/*
 * Builds one BitFlagsContainer per bit of a single parameter, each with mask 1 << i and at most
 * its own label. On attach it binds to the host parameter so that a simple button can write the
 * whole value at once.
 */
#include "BitFlagsGroupContainer.h"

#include "BitFlagsContainer.h"
#include "HostParameter.h"

#include <cmath>

BitFlagsGroupContainer::BitFlagsGroupContainer (Parameter* p, std::string containerName, std::vector<std::string> labels)
    : OnOffGroupContainerBase ({ p }, containerName)
{
    // A null parameter gets no buttons.
    const int count = p != nullptr ? bitCountFor (p->maximum) : 0;

    for (int i = 0; i < count; ++i)
    {
        std::vector<std::string> buttonLabels;

        if ((size_t) i < labels.size())
            buttonLabels.push_back (labels[(size_t) i]);

        addButton (std::make_unique<BitFlagsContainer> (p, buttonLabels, 1 << i));
    }
}

BitFlagsGroupContainer::~BitFlagsGroupContainer() = default;

int BitFlagsGroupContainer::bitCountFor (float maximum) noexcept
{
    // A NaN maximum fails this test too. Maximum 7 gives log2 (8) = 3 bits; maximum 6 gives log2
    // (7) ≈ 2.81, truncated to 2.
    if (! (maximum >= 1.0f))
        return 0;

    // At most 30 bits: every mask stays a positive int.
    return juce::jlimit (0, 30, (int) std::log2 ((double) maximum + 1.0));
}

void BitFlagsGroupContainer::attachToState (juce::AudioProcessorValueTreeState& stateToUse)
{
    OnOffGroupContainerBase::attachToState (stateToUse);
    // Kept for the gesture that simpleButtonClicked writes.
    state = &stateToUse;
    boundParameter = findHostParameter (stateToUse, parameter);
}

void BitFlagsGroupContainer::simpleButtonClicked (SimpleButtonContainer*)
{
    if (boundParameter == nullptr)
        return;

    // With the plain value at the range end the click writes 0, otherwise it writes the end, as
    // one undo step and host gesture.
    const auto end = boundParameter->getNormalisableRange().end;
    HostParameter::assignAsGesture (state, boundParameter, HostParameter::getPlainValue (boundParameter) == end ? 0.0f : end);
}
