#pragma once

#include "CommonLookAndFeel.h"

/**
    Draws every button of the design: text buttons as filled pills, toggle
    buttons as filled or outlined boxes with text, or as glyphs (a power icon,
    a record/stop icon, or one of the named vector glyphs chosen by the
    button's text). Sizes follow the design scale.

    Owners set the option fields directly.
*/
class ButtonLookAndFeel : public CommonLookAndFeel
{
public:
    ButtonLookAndFeel();
    ~ButtonLookAndFeel() override;

    //==============================================================================
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;

    //==============================================================================
    /** The names drawToggleButton draws as glyphs (exact, case-sensitive). */
    static juce::StringArray getGlyphNames();

    /** True when text names one of the glyphs. */
    static bool isGlyphName (const juce::String& text);

    /** The stroked and the filled parts of a named glyph in the box (x0, y0, bw, bh);
        both empty for a text that names no glyph. lineThickness is lt. */
    static void buildGlyph (const juce::String& name, float x0, float y0, float bw, float bh,
                            float lineThickness, juce::Path& stroked, juce::Path& filled);

    /** The text a toggle shows: its own, else onText / offText by state, cut to maxTextLength. */
    juce::String getToggleText (const juce::Button& button) const;

    /** The box a toggle is drawn in, for a button of w x h (centred square or the whole button). */
    juce::Rectangle<float> getToggleBox (float w, float h) const noexcept;

    //==============================================================================
    juce::String onText { "ON" };
    juce::String offText { "OFF" };
    /** Use the four colours below instead of the accent colour (the editor's page
        selector code knows them together as customColours, in this order). */
    bool useCustomColours = false;
    juce::Colour onTextColour { 0xff000000 };
    juce::Colour offTextColour { 0xff000000 };
    juce::Colour onFillColour { 0xff000000 };
    juce::Colour offFillColour { 0xff000000 };
    /** Draw the box as a centred square (the editor's code calls this squareToggle). */
    bool squareShape = false;
    bool powerIcon = false;
    bool recordIcon = false;
    bool drawGlyph = false;
    bool drawOutline = true;
    /** Fill the box with a gradient when off (the editor's code calls this drawGradient). */
    bool gradientFill = false;
    bool largeText = false;
    /** Toggle texts longer than this many characters are cut; <= 0 means no limit. */
    int maxTextLength = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLookAndFeel)
};
