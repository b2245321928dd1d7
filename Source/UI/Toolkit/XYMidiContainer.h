#pragma once

#include "OnOffContainer.h"
#include "XYControlContainer.h"
#include "XYMidiView.h"

#include <memory>

/**
    A performance XY pad over two parameters that springs back to its centre
    when released, with an optional "HOLD" switch (bound to a third, on/off
    parameter) over its bottom-right corner that keeps the pad where it is let
    go.

    The HOLD parameter's state reaches the pad through the value-tree
    listener, which only stores it: opening the editor or a change by the
    host or a preset never writes the pad's parameters. The pad returns to its
    centre on the user's release while HOLD is off, and at once when the user
    switches HOLD off with the switch (in the same undo step as the switch).

    Built without a HOLD parameter the pad has no switch and keeps its
    position when released.
*/
class XYMidiContainer : public XYControlContainer<XYMidiView>
{
public:
    XYMidiContainer (Parameter* x, Parameter* y, Parameter* holdParameter, std::string containerName);
    ~XYMidiContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void refresh() override;
    void setAccentColour (juce::Colour colour) override;
    void setInactive (bool shouldBeInactive) override;
    void resized() override;

    /** The HOLD switch: an OnOffContainer whose click also re-centres the pad when it
        switches HOLD off. */
    class HoldSwitch : public OnOffContainer
    {
    public:
        HoldSwitch (Parameter* holdParameter, std::string switchName, XYMidiView& pad);
        void toggle() override;

    private:
        XYMidiView& pad;
    };

    /** The HOLD parameter, or null. */
    Parameter* holdParameter = nullptr;
    /** The HOLD switch, or null when built without a HOLD parameter. */
    std::unique_ptr<HoldSwitch> holdContainer;

private:
    juce::AudioProcessorValueTreeState* holdState = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYMidiContainer)
};
