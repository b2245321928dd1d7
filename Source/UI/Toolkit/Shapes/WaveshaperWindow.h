#pragma once

#include "ParameterGesture.h"
#include "UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

class Parameter;

/**
    A waveshaper's transfer curve (output against input, -1.6 .. 1.6 on both
    axes) over a grid of the unit square, from one of twelve built-in shapes.
    With both parameters bound, a drag sets them: up by one output unit
    raises the first by 100, right by w / 1.6 pixels raises the second by 1;
    each drag is one undo step and one host gesture. Without parameters the
    window draws no level line and ignores drags.
*/
class WaveshaperWindow : public UIView
{
public:
    WaveshaperWindow();
    ~WaveshaperWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Output of a shape for an input, fold included (shapes 0 to 9). */
    float shapeOutput (int shape, float x) const noexcept;
    /** The curve's points for the current shape, in drawing order, as (input, output) pairs. */
    std::vector<juce::Point<float>> curvePoints() const;

    juce::AudioProcessorValueTreeState* state = nullptr;
    bool curveInactive = false;
    juce::Colour curveColour { 0xff00b8f8 };
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;
    juce::RangedAudioParameter* firstRangedParameter = nullptr;
    juce::RangedAudioParameter* secondRangedParameter = nullptr;
    int shapeType = 0;
    float level = 0.0f;
    float drive = 1.0f;
    float foldAmount = 0.0f;
    float foldRate = 0.0f;
    float displayRange = 1.6f;
    float centreX = 0, centreY = 0, unitLeft = 0, unitRight = 0, unitBottom = 0, unitTop = 0;
    juce::Path gridPath, levelPath, curvePath;
    juce::Point<int> pressPosition;
    float pressFirstValue = 0.0f, pressSecondValue = 0.0f;
    ParameterGesture gesture;

    static constexpr int shapeCount = 12;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveshaperWindow)
};
