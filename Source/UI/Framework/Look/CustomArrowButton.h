#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The small "previous"/"next" arrow beside a drop-down list: a filled
    triangle with a soft shadow. arrowDirection is a fraction of a full turn
    (0 points right, 0.5 left). Owners may set arrowColour and repaint.
*/
class CustomArrowButton : public juce::ArrowButton
{
public:
    CustomArrowButton (const juce::String& name, float arrowDirection, juce::Colour arrowColour);
    ~CustomArrowButton() override;

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    juce::Colour arrowColour;
    juce::Path arrowPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomArrowButton)
};
