#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Styles the buttons and labels of the header, the preset browser, the
    overlays and the dialogs: rounded text buttons with a thin outline and
    pill-shaped toggles with white text. Every colour is read from the
    component (TextButton::buttonColourId, buttonOnColourId, textColourOffId,
    textColourOnId); the look-and-feel keeps no state of its own.
*/
class PresetButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PresetButtonLookAndFeel();
    ~PresetButtonLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    juce::Font getLabelFont (juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetButtonLookAndFeel)
};
