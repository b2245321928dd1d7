/*
 * Builds a folder outline with 18% side margins and 25% top and bottom margins. The top steps down
 * by 8% of the height at mid-width, which leaves the tab on the left half.
 */
#include "PresetPackPath.h"

juce::Path PresetPackPath::createPath (float, float, float width, float height)
{
    const auto mx = 0.18f * width;
    const auto my = 0.25f * height;
    const auto tab = 0.08f * height;

    juce::Path path;
    path.startNewSubPath (mx, my);
    path.lineTo (mx, height - my);
    path.lineTo (width - mx, height - my);
    path.lineTo (width - mx, tab + my);
    path.lineTo (0.5f * width, tab + my);
    path.lineTo (0.5f * width, my);
    path.closeSubPath();
    return path;
}
