/*
 * Builds a die outline: a rounded square whose side is 64% of the height, centred in the box from
 * its origin (x and y are unused), with five pips in an X pattern.
 */
#include "DicePath.h"

juce::Path DicePath::createPath (float, float, float width, float height)
{
    const auto cx = 0.5f * width;
    const auto cy = 0.5f * height;
    const auto side = 0.64f * height;
    const auto pipRadius = 0.02f * height;
    // For a height of 100: the side is 64 and the corner radius 6.4, and the pips sit at the
    // centre and 16 units diagonally off it, each with radius 2.
    const auto offset = 0.25f * side;

    juce::Path path;
    path.addRoundedRectangle ((width - side) * 0.5f, (height - side) * 0.5f, side, side, 0.1f * side, 0.1f * side);

    const juce::Point<float> pips[] = { { cx, cy },
                                        { cx - offset, cy - offset },
                                        { cx - offset, cy + offset },
                                        { cx + offset, cy - offset },
                                        { cx + offset, cy + offset } };

    for (const auto& pip : pips)
    {
        // Each pip continues a sub-path started at its centre, so it carries a radius line.
        path.startNewSubPath (pip);
        path.addCentredArc (pip.x, pip.y, pipRadius, pipRadius, 0.0f, 0.0f,
                            juce::MathConstants<float>::twoPi, false);
    }

    return path;
}
