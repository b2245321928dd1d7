#pragma once

#include "IconPath.h"

/** A curved arrow pointing left at its top: the header's undo icon (mirrored, its redo icon). */
class UndoPath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};
