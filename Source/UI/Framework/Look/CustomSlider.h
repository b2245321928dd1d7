#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The slider of the knob and fader containers.

    A right-button press never moves it nor opens the slider's own pop-up menu:
    it is left to the container, which opens the control editor. A left press
    starts a new undo step (when an undo manager is set), so that one drag is
    one undo step; the slider's parameter attachment makes the drag one host
    gesture.
*/
class CustomSlider : public juce::Slider
{
public:
    CustomSlider() = default;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The value-tree state's undo manager, set by the container when it attaches; may be null. */
    juce::UndoManager* undoManager = nullptr;

private:
    bool rightButtonPressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSlider)
};
