#pragma once

#include "IconPath.h"

/** A rounded square with five pips: the header's randomise icon. */
class DicePath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};
