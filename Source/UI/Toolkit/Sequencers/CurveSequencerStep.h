#pragma once

#include "CurveShape.h"
#include "CurveSequencerStepDelegate.h"
#include "CurveSequencerStepFooter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <string>

class Parameter;

/**
    One step of the curve sequencer: its level curve over the level area (a
    stroke, a fill fading downwards and a handle at the level) and its footer
    with the shape icon. The value-tree listener may run on any thread: it
    only stores the level or shape and raises the dirty flag, which the
    container's tick consumes.
*/
class CurveSequencerStep : public juce::Component,
                           public juce::AudioProcessorValueTreeState::Listener
{
public:
    CurveSequencerStep (int index, Parameter* level, Parameter* shape);
    ~CurveSequencerStep() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Finds the value-tree parameters, listens to them and reads their current values. */
    void attachToState (juce::AudioProcessorValueTreeState& state);

    /** The start and end levels of the curve for the current shape. */
    std::pair<float, float> getEndLevels() const noexcept;
    /** The level curve over a value area of w x j. */
    juce::Path buildCurve (float w, float j) const;

    /** The handle colour: brightened step colour at alpha 0xb2. */
    static juce::Colour handleColourFor (juce::Colour stepColour) noexcept;

    void setShape (int newShape);

    float valueAreaRatio = 0.88f;
    CurveSequencerStepDelegate* delegate = nullptr;
    juce::AudioProcessorValueTreeState* state = nullptr;
    std::string levelParameterId, shapeParameterId;
    juce::RangedAudioParameter* levelStateParameter = nullptr;
    juce::RangedAudioParameter* shapeStateParameter = nullptr;
    std::unique_ptr<CurveSequencerStepFooter> footer;
    std::atomic<float> value { 0.5f };
    float nextValue = 0.5f;
    std::atomic<int> shape { 0 };
    Parameter* levelParameter = nullptr;
    Parameter* shapeParameter = nullptr;
    float playPosition = -1.0f;
    float playLevel = -1.0f;
    std::atomic<bool> dirty { false };
    int index = 0;
    bool inactive = false;
    juce::Colour colour { 0xff00b8f8 };
    juce::Rectangle<float> valueArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerStep)
};
