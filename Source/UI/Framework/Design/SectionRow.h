#pragma once

#include "SectionItem.h"

#include <vector>

/** One column (a vertical strip) of a section. */
struct SectionRow
{
    /** The controls of the column, top to bottom. */
    std::vector<SectionItem> items;
    /** Width of the column relative to the other columns of the section. */
    float widthWeight = 1.0f;   // also called weight
};
