/*
 * Draws the floor with GrainsComponent::project's mapping for a floor at Y = -4, where depth z
 * lands at height (0.5 + 2 / z) * h. The path is cached; resized empties it and paint rebuilds it.
 */
#include "GranulizerViewBackground.h"

GranulizerViewBackground::GranulizerViewBackground() = default;
GranulizerViewBackground::~GranulizerViewBackground() = default;

juce::Path GranulizerViewBackground::createGridPath (float w, float h)
{
    juce::Path path;

    for (int i = -8; i <= 8; ++i)
    {
        // These lines run at X = 3i (-24 to 24) from depth 0.1, far below the view, to depth 14.
        path.startNewSubPath (((float) (30 * i) + 1.0f) * 0.5f * w, 20.5f * h);
        path.lineTo (((float) (3 * i) / 14.0f + 1.0f) * 0.5f * w, 0.642857134f * h);
    }

    for (int k = 1; k <= 7; ++k)
    {
        const auto z = (float) (2 * k);
        // These lines run across from X -24 to 24. At k = 1 (z = 2) the line sits at 1.5 h, below
        // the visible area.
        path.startNewSubPath ((1.0f - 24.0f / z) * 0.5f * w, (0.5f + 2.0f / z) * h);
        path.lineTo ((1.0f + 24.0f / z) * 0.5f * w, (0.5f + 2.0f / z) * h);
    }

    return path;
}

void GranulizerViewBackground::resized()
{
    gridPath.clear();
}

void GranulizerViewBackground::paint (juce::Graphics& g)
{
    if (gridPath.isEmpty())
        gridPath = createGridPath ((float) getWidth(), (float) getHeight());

    const juce::Colour accent (0xff00b8f8);
    // 0.71428573 is 1 / 1.4; the colour channels are truncated and the alpha is kept.
    const auto darker = [] (juce::uint8 c) { return (juce::uint8) ((float) c * 0.71428573f); };
    g.setColour (juce::Colour (darker (accent.getRed()), darker (accent.getGreen()), darker (accent.getBlue()), accent.getAlpha()));
    g.strokePath (gridPath, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
