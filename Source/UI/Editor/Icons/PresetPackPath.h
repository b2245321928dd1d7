#pragma once

#include "IconPath.h"

/** A folder with a tab on its left half: the icon of a preset pack. */
class PresetPackPath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};
