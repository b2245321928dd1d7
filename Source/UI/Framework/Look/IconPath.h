#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Base of the vector icons: builds a path for a box of the given size whose
    top-left corner is at the origin (x and y are passed along but the shapes
    place themselves relative to (0, 0)).
*/
class IconPath
{
public:
    virtual ~IconPath() = default;

    virtual juce::Path createPath (float x, float y, float width, float height) = 0;
};
