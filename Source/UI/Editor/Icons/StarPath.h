#pragma once

#include "IconPath.h"

/** A five-pointed star: the favourite mark. Sized by the box's height only. */
class StarPath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};
