/*
 * Paints the lamp as a centred circle whose diameter is the smaller of 0.6 of the width and the
 * height, in the view colour at the level's alpha.
 */
#include "LEDView.h"

LEDView::LEDView() = default;
LEDView::~LEDView() = default;

juce::uint8 LEDView::alphaForLevel (float levelToShow) noexcept
{
    // Level 0 gives 102 (0x66), and level 1 or above gives 255.
    return (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, levelToShow * 0.6f + 0.4f) * 255.0f);
}

void LEDView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto d = juce::jmin (0.6f * w, h);

    g.setColour (colour.withAlpha (alphaForLevel (level)));
    g.fillEllipse ((w - d) * 0.5f, (h - d) * 0.5f, d, d);
}
