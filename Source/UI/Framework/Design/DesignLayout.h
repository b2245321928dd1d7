#pragma once

#include "PageEntry.h"
#include "SectionRow.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

/**
    The arithmetic that lays a design's pages and sections out, as pure
    functions (Page and Section call them; tests call them directly).
*/
namespace DesignLayout
{
    /** The row sums of a page: the largest sum of widthWeight over one row (width
        divisor) and the sum over the rows of the row's smallest heightWeight
        (height divisor); both 0 without entries. */
    struct PageSums
    {
        float maxRowWidth = 0.0f;
        float totalRowHeight = 0.0f;
    };

    PageSums computePageSums (const std::vector<PageEntry>& entries);

    /** The bounds of every entry of a page of width x height, in entry order. A new
        row starts at the left edge and the bottom of the entry its first entry's
        rowStart names; throws std::out_of_range when that is not an earlier entry. */
    std::vector<juce::Rectangle<int>> layoutPage (const std::vector<PageEntry>& entries, int width, int height);

    /** The content area of a section: its bounds less (int) (2 m) left and right and
        (int) m top and bottom, m being the design margin step; never negative. */
    juce::Rectangle<int> getSectionContentArea (juce::Rectangle<int> localBounds);

    /** A section title's font height: 1.5 x the design font's height (clamped 0.1 .. 10000). */
    float getSectionTitleFontHeight();

    /** The bounds of every item key and linked key of a section's columns inside the
        content area below a title band of titleHeight: (key, bounds) pairs in column
        and item order, each linked key right after its item with the same bounds. */
    std::vector<std::pair<int, juce::Rectangle<int>>> layoutSection (const std::vector<SectionRow>& columns,
                                                                      juce::Rectangle<int> contentArea,
                                                                      float titleHeight);
}
