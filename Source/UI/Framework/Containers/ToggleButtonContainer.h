#pragma once

#include "ButtonLookAndFeel.h"
#include "UIContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <string>

/**
    Base of the containers whose toggle buttons show one parameter (the on/off
    switch and the radio group): the buttons' shared look-and-feel, which
    follows the container's accent colour and inactive state, and the link to
    the parameter in the value-tree state.

    attachToState registers the container as the parameter's listener and hands
    it the current value at once; the listener (on whichever thread changed the
    parameter) only stores and sets `dirty`, and refresh shows it on the next
    editor tick. A derived destructor calls stopListening first, so that no
    change reaches a half-destroyed container.
*/
class ToggleButtonContainer : public UIContainer,
                              public juce::AudioProcessorValueTreeState::Listener
{
public:
    ToggleButtonContainer (Parameter* parameter, std::string name);
    ~ToggleButtonContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    /** Dims the look-and-feel and the title, and repaints. */
    void setInactive (bool shouldBeInactive) override;

    ButtonLookAndFeel lookAndFeel;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* stateParameter = nullptr;
    std::atomic<bool> dirty { false };

protected:
    /** Removes the listener (once; nothing when not attached). */
    void stopListening();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButtonContainer)
};
