/*
 * Builds two open sub-paths meant for stroking, with 15% margins: a box open at its top right, and
 * an arrow from the centre to the top right corner whose head retraces its own legs.
 */
#include "WebUrlPath.h"

juce::Path WebUrlPath::createPath (float, float, float width, float height)
{
    const auto mx = 0.15f * width;
    const auto my = 0.15f * height;

    juce::Path path;

    // The open box.
    path.startNewSubPath (0.5f * width, my);
    path.lineTo (mx, my);
    path.lineTo (mx, height - my);
    path.lineTo (width - mx, height - my);
    path.lineTo (width - mx, 0.5f * height);

    // The arrow leaving it.
    path.startNewSubPath (0.5f * width, 0.5f * height);
    path.lineTo (width - mx, my);
    path.lineTo (width - 2.5f * mx, my);
    path.lineTo (width - mx, my);
    path.lineTo (width - mx, 2.5f * my);

    return path;
}
