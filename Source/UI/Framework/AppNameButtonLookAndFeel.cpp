/*
 * Defaulted construction and destruction, with button text drawn exactly as
 * PresetButtonLookAndFeel draws it.
 */
#include "AppNameButtonLookAndFeel.h"

AppNameButtonLookAndFeel::AppNameButtonLookAndFeel() = default;
AppNameButtonLookAndFeel::~AppNameButtonLookAndFeel() = default;

void AppNameButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool h, bool d)
{
    PresetButtonLookAndFeel::drawButtonText (g, b, h, d);
}
