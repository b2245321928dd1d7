#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The strip under a curve sequencer step: its colour and a small icon of the step's shape. */
class CurveSequencerStepFooter : public juce::Component
{
public:
    CurveSequencerStepFooter();
    ~CurveSequencerStepFooter() override;

    void paint (juce::Graphics&) override;

    /** The icon of a shape in a footer of w x h (empty for an unknown shape). */
    static juce::Path buildIcon (int shape, float w, float h);

    int shape = 0;
    juce::Colour colour { 0xff00b8f8 };
    bool inactive = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerStepFooter)
};
