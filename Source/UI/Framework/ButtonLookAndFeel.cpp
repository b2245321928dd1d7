/*
 * Button look-and-feel that forwards background, text and toggle drawing to JUCE's LookAndFeel_V4
 * and gives text buttons the design font. Its glyph table is empty, so no text counts as a glyph
 * name and buildGlyph adds nothing.
 */
#include "ButtonLookAndFeel.h"

#include "DesignScale.h"

ButtonLookAndFeel::ButtonLookAndFeel() = default;
ButtonLookAndFeel::~ButtonLookAndFeel() = default;

void ButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& c, bool h, bool d)
{
    juce::LookAndFeel_V4::drawButtonBackground (g, b, c, h, d);
}

// The height hint is ignored; every text button gets the same design font.
juce::Font ButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return getDesignFont(); }

void ButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool h, bool d)
{
    juce::LookAndFeel_V4::drawButtonText (g, b, h, d);
}

void ButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& b, bool h, bool d)
{
    juce::LookAndFeel_V4::drawToggleButton (g, b, h, d);
}

const juce::StringArray& ButtonLookAndFeel::getGlyphNames()
{
    // The static list is empty, so isGlyphName returns false for every string.
    static const juce::StringArray names;
    return names;
}

bool ButtonLookAndFeel::isGlyphName (const juce::String& text) { return getGlyphNames().contains (text); }

// Leaves both output paths untouched, whatever name and sizes are passed.
void ButtonLookAndFeel::buildGlyph (const juce::String&, float, float, float, float, float, juce::Path&, juce::Path&) {}

// The toggle box spans the whole given size from the origin, e.g. (20, 12) gives the rectangle 0,
// 0, 20, 12.
juce::Rectangle<float> ButtonLookAndFeel::getToggleBox (float w, float h) const noexcept { return { 0, 0, w, h }; }
