/*
 * Draws the download bar: a fill as wide as progress times the width, a white outline, and
 * textFor's label clipped into the middle half of the bar.
 */
#include "StatusBar.h"

#include "DesignFonts.h"
#include "DesignScale.h"

#include <cmath>

StatusBar::StatusBar() = default;
StatusBar::~StatusBar() = default;

juce::String StatusBar::textFor (float value)
{
    // Zero or below reads as queued. A progress of 0.456 gives "DOWNLOADING ... 46%".
    if (value <= 0.0f)
        return "DOWNLOAD QUEUED ... ";

    // std::round takes halves away from zero.
    return "DOWNLOADING ... " + juce::String ((int) std::round (value * 100.0f)) + "%";
}

void StatusBar::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (0xff00b8f8));
    g.fillRect (0.0f, 0.0f, w * progress, h);

    g.setColour (juce::Colour (0xffffffff));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), getHalfLineThickness());

    g.setFont (DesignFonts::makeFont (DesignFonts::Face::regular, 14.0f));
    g.drawText (textFor (progress), juce::Rectangle<float> (0.25f * w, 0.0f, 0.5f * w, h),
                juce::Justification::centred, true);
}
