#pragma once

#include "ParameterGesture.h"
#include "UIContainer.h"

#include <atomic>

/**
    One bar of the step sequencer: its parameter's normalised value as a
    filled column. A left click toggles between the range's minimum and
    maximum (a value at the minimum goes to the maximum, any other to the
    minimum); a vertical drag of more than 0.5 % of the height sets the value
    from the pointer height. Each click or drag is one undo step and one host
    gesture. A right click
    opens the control editor for the step's parameter.

    The value-tree listener may run on any thread: it only raises an atomic
    flag, and the container's tick repaints.
*/
class StepSequencerStep : public UIContainer,
                          public juce::AudioProcessorValueTreeState::Listener
{
public:
    StepSequencerStep (Parameter* parameter, std::string name);
    ~StepSequencerStep() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;
    void paint (juce::Graphics&) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Starts the fading white highlight (0.8, falling by 0.08 per tick). */
    void startHighlight();

    /** The parameter's value as a proportion 0..1 of its range (0 when unbound). */
    float getProportion() const;

    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* stateParameter = nullptr;
    juce::Colour colour { 0xff00b8f8 };
    bool dragged = false;
    bool wasAboveMinimum = true;
    bool highlighting = false;
    int highlightCount = 0;
    float highlightAlpha = 0.0f;
    std::atomic<bool> changed { false };
    ParameterGesture gesture;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSequencerStep)
};
