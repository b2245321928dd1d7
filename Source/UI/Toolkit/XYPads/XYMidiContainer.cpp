#include "XYMidiContainer.h"

#include "HostParameter.h"

XYMidiContainer::HoldSwitch::HoldSwitch (Parameter* p, std::string switchName, XYMidiView& padToCentre)
    : OnOffContainer (p, std::move (switchName), { "HOLD", "HOLD" }),
      pad (padToCentre)
{
}

void XYMidiContainer::HoldSwitch::toggle()
{
    OnOffContainer::toggle();   // begins the undo step and assigns the switch

    // The user switched HOLD off: the pad returns to its centre in the same step.
    pad.hold = isOn.load();

    if (! isOn)
        pad.setHold (false);
}

//==============================================================================
XYMidiContainer::XYMidiContainer (Parameter* x, Parameter* y, Parameter* holdParameterToUse, std::string containerName)
    : XYControlContainer<XYMidiView> (x, y, std::move (containerName)),
      holdParameter (holdParameterToUse)
{
    if (holdParameter != nullptr)
    {
        holdContainer = std::make_unique<HoldSwitch> (holdParameter, name, *view);
        holdContainer->hideTitle();
        addAndMakeVisible (*holdContainer);
    }
}

XYMidiContainer::~XYMidiContainer()
{
    if (holdState != nullptr && holdParameter != nullptr)
        holdState->removeParameterListener (juce::String (holdParameter->identifier), this);

    holdContainer.reset();
}

void XYMidiContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    XYControlContainer<XYMidiView>::attachToState (state);

    if (holdContainer == nullptr)
        return;

    holdContainer->attachToState (state);

    const juce::String holdID (holdParameter->identifier);
    state.addParameterListener (holdID, this);
    holdState = &state;

    // Only the flag: opening the editor never moves the pad or writes its parameters.
    if (auto* holdStateParameter = state.getParameter (holdID))
        view->hold = OnOffContainer::isOnValue (HostParameter::getPlainValue (holdStateParameter));
}

void XYMidiContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: store the flag; a change to off re-centres the pad at the next tick.
    if (holdParameter != nullptr && parameterID == juce::String (holdParameter->identifier))
    {
        const bool on = OnOffContainer::isOnValue (newValue);

        if (view->hold.exchange (on) && ! on)
            recentrePending = true;
    }

    XYControlContainer<XYMidiView>::parameterChanged (parameterID, newValue);
}

void XYMidiContainer::refresh()
{
    // HOLD went off since the last tick. A drag in progress springs back on its release
    // instead; HOLD back on in the meantime keeps the pad where it is.
    if (recentrePending.exchange (false) && ! view->hold.load() && ! view->dragging)
        view->setHold (false);

    XYControlContainer<XYMidiView>::refresh();

    if (holdContainer != nullptr)
        holdContainer->refresh();
}

void XYMidiContainer::setAccentColour (juce::Colour colour)
{
    XYControlContainer<XYMidiView>::setAccentColour (colour);

    if (holdContainer != nullptr)
        holdContainer->setAccentColour (colour);
}

void XYMidiContainer::setInactive (bool shouldBeInactive)
{
    XYControlContainer<XYMidiView>::setInactive (shouldBeInactive);

    if (holdContainer != nullptr)
        holdContainer->setInactive (shouldBeInactive);
}

void XYMidiContainer::resized()
{
    XYControlContainer<XYMidiView>::resized();

    if (holdContainer == nullptr)
        return;

    const auto content = getContentBounds();
    const auto cx = content.getX(), cy = content.getY(), cw = content.getWidth(), ch = content.getHeight();
    holdContainer->setBounds ((int) (cx + cw - 0.1f * cw), (int) (cy + ch - 0.15f * ch),
                              (int) (0.1f * cw), (int) (0.15f * ch));
}
