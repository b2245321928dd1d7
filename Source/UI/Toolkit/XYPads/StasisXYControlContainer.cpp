/*
 * Adds an engage parameter to the standard XY pad: the constructor gives the view the parameter
 * and its range binding, and attachToState finds its host parameter and registers this container
 * as its listener.
 */
#include "StasisXYControlContainer.h"

StasisXYControlContainer::StasisXYControlContainer (Parameter* x, Parameter* y, Parameter* engage, std::string containerName)
    : XYControlContainer<StasisXYControlView> (x, y, std::move (containerName))
{
    view->engageParameter = engage;
    view->engageRange = std::make_unique<ParameterRangeBinding> (ParameterRangeBinding::of (engage));
}

StasisXYControlContainer::~StasisXYControlContainer()
{
    // engageState is set only when the listener was registered, so removal matches registration.
    if (engageState != nullptr)
        engageState->removeParameterListener (juce::String (view->engageRange->identifier), this);
}

void StasisXYControlContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    XYControlContainer<StasisXYControlView>::attachToState (state);

    if (view->engageParameter == nullptr)
        return;

    // Changes of the engage parameter only mark the pad for a repaint (no axis matches).
    const juce::String engageID (view->engageRange->identifier);
    view->engageStateParameter = state.getParameter (engageID);
    state.addParameterListener (engageID, this);
    engageState = &state;
}
