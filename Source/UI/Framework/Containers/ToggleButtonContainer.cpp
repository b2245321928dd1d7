/*
 * Shared base for toggle-button containers. It keeps the buttons' look-and-feel in step with the
 * accent colour and inactive state, and it registers and removes the listener on the parameter in
 * the value-tree state.
 */
#include "ToggleButtonContainer.h"

#include "HostParameter.h"
#include "Parameter.h"

ToggleButtonContainer::ToggleButtonContainer (Parameter* parameterToUse, std::string nameToUse)
    : UIContainer (parameterToUse, std::move (nameToUse))
{
    // Marks the container for a refresh call on every editor tick.
    hasOutput = true;
    lookAndFeel.accentColour = accentColour;
    lookAndFeel.inactive = inactive;
}

ToggleButtonContainer::~ToggleButtonContainer()
{
    stopListening();
}

void ToggleButtonContainer::stopListening()
{
    if (state != nullptr && parameter != nullptr)
        state->removeParameterListener (parameter->identifier, this);

    state = nullptr;
}

void ToggleButtonContainer::attachToState (juce::AudioProcessorValueTreeState& newState)
{
    if (parameter == nullptr)
        return;

    stateParameter = HostParameter::attachListener (newState, parameter->identifier, *this);

    // state is kept only when registration found the parameter, so stopListening never removes
    // what was never added.
    if (stateParameter != nullptr)
        state = &newState;
}

void ToggleButtonContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    lookAndFeel.accentColour = colour;
}

void ToggleButtonContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    lookAndFeel.inactive = shouldBeInactive;
    // Also repaints at once here, while the title colour itself waits for updateTitleColour.
    titleColourDirty = true;
    repaint();
}
