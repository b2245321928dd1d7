/*
 * Paints the dialog backdrop: first the whole component in the dim colour, then the panel
 * rectangle enlarged on every side. Both fills use a corner radius of 1.5% of the dialog height.
 */
#include "Dialog.h"

Dialog::Dialog() = default;
Dialog::~Dialog() = default;

void Dialog::paint (juce::Graphics& g)
{
    const auto corner = (float) getHeight() * 0.015f;

    g.setColour (juce::Colour (dimColour));
    g.fillRoundedRectangle (getBounds().toFloat(), corner);

    const auto growX = panelBounds.getWidth() * 0.1f;
    const auto growY = panelBounds.getHeight() * 0.1f;
    // A 200 by 100 panel grows by 20 and 10 on each side, giving 240 by 120. jmax stops a negative
    // size from reaching the fill.
    const juce::Rectangle<float> panel (panelBounds.getX() - growX, panelBounds.getY() - growY,
                                        juce::jmax (0.0f, panelBounds.getWidth() + 2.0f * growX),
                                        juce::jmax (0.0f, panelBounds.getHeight() + 2.0f * growY));

    g.setColour (juce::Colour (panelColour));
    g.fillRoundedRectangle (panel, corner);
}
