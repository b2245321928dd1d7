#include "UndoPath.h"

#include <cmath>

juce::Path UndoPath::createPath (float, float, float width, float height)
{
    // The shape is always placed relative to the origin of its box.
    const auto cx = 0.5f * width;
    const auto cy = 0.5f * height;
    const auto diameter = 0.4f * height;
    const auto r = 0.5f * diameter;
    const auto a = 0.3f * diameter;

    juce::Path path;

    // The arrow head.
    path.startNewSubPath (cx - r, cy - r);
    path.lineTo (cx - r + a, cy - r - 0.5f * a);
    path.lineTo (cx - r + a, cy - r + 0.5f * a);
    path.closeSubPath();

    // The body: a short line, half a circle through the right-hand side, and back.
    path.startNewSubPath (cx - r, cy - r);
    path.lineTo (cx, cy - r);
    path.addCentredArc (cx, cy, r, r, 0.0f, 0.0f, juce::MathConstants<float>::pi, false);
    path.lineTo (0.5f * a + (cx - r), r + cy);

    return path;
}
