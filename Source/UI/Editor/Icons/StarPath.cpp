/*
 * Builds a five-point star centred at half the height on both axes, with radii of 15% and 35% of
 * the height.
 */
#include "StarPath.h"

juce::Path StarPath::createPath (float, float, float, float height)
{
    juce::Path path;
    path.addStar ({ 0.5f * height, 0.5f * height }, 5, 0.15f * height, 0.35f * height, 0.0f);
    return path;
}
