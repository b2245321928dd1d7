#pragma once

#include "ParameterGesture.h"
#include "UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/**
    Draws the transfer curve of one curve-shape value s:
        f(u) = (u - u s) / (s - 2 |u| s + 1)
    (s = 0 is the diagonal, s > 0 bends below it, s < 0 above it), unipolar
    (0..1) or bipolar (-1..1); fainter, the curve of the shape the kernel uses
    at the moment; and a dot where a live value the kernel reports lies on the
    curve.

    Dragging toward the bottom right raises the shape (half the view's
    diagonal = 1), toward the top left lowers it; a double-click restores the
    default. A drag or double-click is one undo step and one host gesture.
*/
class SimpleCurveView : public UIView
{
public:
    SimpleCurveView();
    ~SimpleCurveView() override;

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** f(u) for a shape s (0 where the formula has no value, at |s| = 1). */
    static float curveOutput (float u, float s) noexcept;
    /** The input at which the curve of shape s reaches the output o. */
    static float inputForOutput (float o, float s) noexcept;
    /** The curve path of a shape in a W x H area. */
    juce::Path createCurvePath (float shape, float width, float height) const;
    /** The dot's centre for the shown display value and the current shape (no dot: nullopt-like empty). */
    bool getDotCentre (juce::Point<float>& centre) const;

    /** The shape's current plain value (0 without a parameter). */
    float getShape() const;

    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* boundParameter = nullptr;
    float defaultValue = 0.0f;
    const std::atomic<float>* outputValue = nullptr;
    const std::atomic<float>* displayValues = nullptr;
    float shownDisplayValue = 0.0f;
    float lastOutputValue = 0.0f;
    float outputShape = 0.0f;
    std::atomic<bool> bipolar { false };
    std::atomic<bool> needsRepaint { true };
    juce::Point<int> dragStartPosition;
    float dragStartValue = 0.0f;
    bool mouseOver = false;

private:
    ParameterGesture gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleCurveView)
};
