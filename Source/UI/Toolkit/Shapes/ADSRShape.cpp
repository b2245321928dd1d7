/*
 * Paints the envelope outline that buildPath computes from the four proportions, as a translucent
 * fill under a rounded stroke. The component takes no clicks.
 */
#include "ADSRShape.h"

#include "DesignScale.h"

ADSRShape::ADSRShape()
{
    setInterceptsMouseClicks (false, false);
}

ADSRShape::~ADSRShape() = default;

juce::Path ADSRShape::buildPath (float w, float h) const
{
    // With w = 200, h = 100, attack 0.5, decay 0.5, sustain 0.6 and release 0.5: the peak is at x
    // 25, the decay ends at x 50 on y 40, the plateau runs to x 100, and the release reaches the
    // bottom at x 150.
    const auto q = 0.25f * w;
    const auto xd = q * attack + q * decay;
    const auto xs = xd + q;
    const auto level = (1.0f - sustain) * h;

    juce::Path path;
    path.startNewSubPath (0.0f, h);
    path.lineTo (q * attack, 0.0f);
    path.lineTo (xd, level);
    path.lineTo (xs, level);
    path.lineTo (xs + (w - xs) * release, h);
    // Closing the path back along the bottom edge gives the region that paint fills.
    path.closeSubPath();
    return path;
}

void ADSRShape::paint (juce::Graphics& g)
{
    const auto path = buildPath ((float) getWidth(), (float) getHeight());

    g.setColour (juce::Colour (0x33eee2df));
    g.fillPath (path);

    g.setColour (juce::Colour (0xffb7adab));   // 0xffeee2df with red, green and blue divided by 1.3
    g.strokePath (path, juce::PathStrokeType (getLineThickness(), juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));
}
