/*
 * Wraps a DoubleFilterView in a UIContainer and connects it to the value-tree state. attachToState
 * has the view resolve its host parameters first, then registers this container as a listener for
 * every bound identifier. parameterChanged forwards each change to the view, and the destructor
 * removes the same listeners before destroying the view. Colour and inactive changes are passed on
 * to the view's handles and switches and mark the view dirty, so the next refresh repaints it.
 */
#include "DoubleFilterContainer.h"

// The base container is tied to the first filter's frequency parameter, and the view gets both
// filter groups. The accent colour is applied once here so that the handle colours and switch
// colours are set before any attach.
DoubleFilterContainer::DoubleFilterContainer (const FilterGroup& first, const FilterGroup& second, std::string nameToUse)
    : UIContainer (first[DoubleFilterView::frequencySlot], nameToUse),
      view (std::make_unique<DoubleFilterView> (first, second))
{
    addAndMakeVisible (*view);
    hasOutput = true;
    setAccentColour (accentColour);
}

DoubleFilterContainer::~DoubleFilterContainer()
{
    // Listeners are removed by the same binding identifiers attachToState used. This runs only
    // once the view has a state, which means attach has run, and it happens before view.reset()
    // destroys the bindings.
    if (view->state != nullptr)
        for (auto& binding : view->bindings)
            if (binding != nullptr)
                view->state->removeParameterListener (binding->identifier, this);

    view.reset();
}

void DoubleFilterContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // The view attaches first, so its host parameters and enabled flags are set before any change
    // notification can reach it.
    view->attach (state);

    for (auto& binding : view->bindings)
        if (binding != nullptr)
            state.addParameterListener (binding->identifier, this);
}

void DoubleFilterContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    view->parameterValueChanged (parameterID, newValue);
}

void DoubleFilterContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    // The second handle and switch get the darker shade and the first get the brighter one, so the
    // two filters stay distinguishable under any accent colour.
    view->secondColour = colour.darker (0.2f);
    view->firstColour = colour.brighter (0.2f);

    if (view->secondSwitch != nullptr)
        view->secondSwitch->setAccentColour (colour.darker (0.2f));

    if (view->firstSwitch != nullptr)
        view->firstSwitch->setAccentColour (colour.brighter (0.2f));

    view->dirty = true;
}

void DoubleFilterContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);

    if (view->firstSwitch != nullptr)
        view->firstSwitch->setInactive (shouldBeInactive);

    if (view->secondSwitch != nullptr)
        view->secondSwitch->setInactive (shouldBeInactive);

    view->dirty = true;
}

void DoubleFilterContainer::refresh()
{
    view->refresh();
}

std::vector<ControlEditorEntry> DoubleFilterContainer::getControlEditorEntries (const juce::MouseEvent&)
{
    // The group offset plus frequencySlot picks slot 4 for the second filter and slot 0 for the
    // first. The list is built in that order, so the second filter's frequency comes first.
    const auto frequencyOf = [this] (int group)
    {
        return asParameter (view->parameters[(size_t) (group + DoubleFilterView::frequencySlot)]);
    };

    return entriesFor ({ frequencyOf (DoubleFilterView::secondGroup), frequencyOf (0) });
}
