#pragma once

#include "CurveSequencerStep.h"
#include "ParameterGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

/** A level line of the curve sequencer's grid. */
struct GridLine
{
    float value = 0.0f;
    juce::String label;
    bool labelBelow = false;
    float opacity = 0.4f;
};

/**
    The curve sequencer's top layer: level lines with their labels, step and
    footer separators, and the left-button editing. A drag across the level
    area draws the levels of the steps it passes; a click in a footer cycles
    the step's shape (five clicks return it to the start); a drag that starts
    in a footer copies that step's shape to the steps it passes. Each press is
    one undo step, with one host gesture for every parameter it changes.
*/
class CurveSequencerGrid : public juce::Component
{
public:
    CurveSequencerGrid();
    ~CurveSequencerGrid() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The step under x (clamped to 0..numSteps - 1). */
    int stepAt (float x) const noexcept;
    /** A drawn level v replaced by the nearest line's shown level (snapToLines). */
    float snapLevel (float v) const noexcept;
    /** The y of a line in a level area of height j. */
    float lineY (const GridLine& line, float j) const noexcept;

    juce::AudioProcessorValueTreeState* state = nullptr;
    float valueAreaRatio = 0.88f;
    bool snapToLines = false;
    std::vector<CurveSequencerStep*> steps;
    float visibleTop = 1.0f;
    bool inactive = false;
    int numSteps = 16;
    float visibleRange = 1.0f;
    bool editingShape = false;
    int pressedStep = -1;
    std::vector<GridLine> lines;
    bool combineLines = false;
    std::vector<std::unique_ptr<juce::Label>> labels;
    juce::Font font;
    ParameterGesture gesture;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerGrid)
};
