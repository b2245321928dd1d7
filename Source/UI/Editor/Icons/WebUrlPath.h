#pragma once

#include "IconPath.h"

/** An open box with an arrow leaving it at the top right: the link to a pack's web page. */
class WebUrlPath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};
