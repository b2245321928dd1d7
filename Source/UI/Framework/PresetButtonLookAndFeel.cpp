/*
 * Fonts and drawing for preset buttons. Button backgrounds and toggle buttons are drawn exactly as
 * JUCE's LookAndFeel_V4 draws them. Text-button and label fonts are the plain design font, scaled
 * to the component's height.
 */
#include "PresetButtonLookAndFeel.h"

#include "DesignScale.h"

PresetButtonLookAndFeel::PresetButtonLookAndFeel() = default;
PresetButtonLookAndFeel::~PresetButtonLookAndFeel() = default;

void PresetButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& c, bool h, bool d)
{
    juce::LookAndFeel_V4::drawButtonBackground (g, b, c, h, d);
}

juce::Font PresetButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A 30 px button gets a 21 px font.
    return getPlainDesignFont().withHeight (0.7f * (float) buttonHeight);
}

void PresetButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& b, bool h, bool d)
{
    juce::LookAndFeel_V4::drawToggleButton (g, b, h, d);
}

juce::Font PresetButtonLookAndFeel::getLabelFont (juce::Label& label)
{
    return getPlainDesignFont().withHeight (0.8f * (float) label.getHeight());
}
