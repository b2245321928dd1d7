#pragma once

#include "OnOffContainer.h"
#include "XYControlContainer.h"
#include "XYMidiView.h"

#include <atomic>
#include <memory>

/**
    A performance XY pad over two parameters that springs back to its centre
    when released, with an optional "HOLD" switch (bound to a third, on/off
    parameter) over its bottom-right corner that keeps the pad where it is let
    go.

    The pad returns to its centre on the user's release while HOLD is off, and
    whenever HOLD is switched off: at once when the user clicks the switch (in
    the same undo step as the switch), and at the next editor tick when the
    host or a preset switches it off. The value-tree listener only stores the
    flag and marks the pad for re-centring; the move and the writes to the
    pad's parameters happen on the message thread in refresh. Opening the
    editor takes the flag as it is and writes nothing.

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
    /** Set by the listener when HOLD goes off; the next refresh re-centres the pad. */
    std::atomic<bool> recentrePending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYMidiContainer)
};
