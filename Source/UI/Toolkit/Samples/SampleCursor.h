#pragma once

#include "SampleCursorDelegate.h"
#include "UIView.h"

/**
    One draggable bracket of the sample display. Kind 0 has its marker at its
    left edge (an opening bracket: start and loop start), kind 1 at its right
    edge (a closing bracket: end). A left-button drag moves it to the
    pointer's x in the parent, clamped to 0..1; the delegate hears of the
    press, every move and the release.
*/
class SampleCursor : public UIView
{
public:
    SampleCursor (int kind, int index, juce::Colour markerColour, SampleCursorDelegate* owner);
    ~SampleCursor() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    int cursorKind = 0;
    float position = 0.0f;
    int cursorIndex = 0;
    bool pressed = false;
    SampleCursorDelegate* delegate = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleCursor)
};
