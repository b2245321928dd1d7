#include "Overlay.h"

Overlay::Overlay() = default;
Overlay::~Overlay() = default;

void Overlay::resized()
{
    contentBounds = getLocalBounds();
}

juce::Colour Overlay::getPanelColour (float panelOpacity)
{
    juce::uint8 alpha = 0;

    if (panelOpacity >= 1.0f)
        alpha = 255;
    else if (panelOpacity > 0.0f)
        alpha = (juce::uint8) juce::roundToInt (panelOpacity * 255.0f);

    return juce::Colour (backgroundColour).withAlpha (alpha);
}

void Overlay::paint (juce::Graphics& g)
{
    g.setColour (panelFill.value_or (getPanelColour (opacity)));
    g.fillRoundedRectangle (contentBounds.toFloat(), (float) contentBounds.getHeight() * 0.015f);
}

void Overlay::mouseDown (const juce::MouseEvent& event)
{
    // The event may come from a child this overlay listens to: test it in the overlay's own space.
    const auto position = event.getEventRelativeTo (this).getPosition();

    if (! contentBounds.contains (position))
        setVisible (false);
}
