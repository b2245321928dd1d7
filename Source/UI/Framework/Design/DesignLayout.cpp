/*
 * Turns design weights into pixel rectangles. computePageSums reduces a page's entries to two
 * divisors, and layoutPage uses them to scale each entry's weights to the page size while walking
 * rows left to right. getSectionContentArea and getSectionTitleFontHeight give a section its inner
 * area and title band. layoutSection then scales column weights and item heights into that area,
 * stacking items down each column.
 */
#include "DesignLayout.h"

#include "DesignScale.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace DesignLayout
{
    PageSums computePageSums (const std::vector<PageEntry>& entries)
    {
        std::map<int, float> rowWidths, rowHeights;

        for (const auto& entry : entries)
        {
            rowWidths[entry.row] += entry.widthWeight;

            auto found = rowHeights.find (entry.row);

            // A row's height weight is the smallest among its entries: weights 2, 1 and 3 in one
            // row give 1.
            if (found == rowHeights.end())
                rowHeights[entry.row] = entry.heightWeight;
            else
                found->second = std::min (found->second, entry.heightWeight);
        }

        PageSums sums;

        for (const auto& row : rowWidths)
            sums.maxRowWidth = std::max (sums.maxRowWidth, row.second);

        for (const auto& row : rowHeights)
            sums.totalRowHeight += row.second;

        return sums;
    }

    std::vector<juce::Rectangle<int>> layoutPage (const std::vector<PageEntry>& entries, int width, int height)
    {
        const auto sums = computePageSums (entries);
        std::vector<juce::Rectangle<int>> bounds;
        std::vector<float> lefts, bottoms;
        float x = 0.0f, y = 0.0f;
        int currentRow = 0;

        for (const auto& entry : entries)
        {
            // Entries of one row must be consecutive, and currentRow starts at 0. Each change of
            // row moves x to the left edge and y to the bottom of the rowStart entry, so a second
            // row with rowStart 0 begins under entry 0.
            if (entry.row != currentRow)
            {
                // rowStart names an earlier entry; .at raises std::out_of_range otherwise
                x = lefts.at ((size_t) entry.rowStart);
                y = bottoms.at ((size_t) entry.rowStart);
                currentRow = entry.row;
            }

            // Width 1000, widthWeight 2 and maxRowWidth 5 give w = 400. x and y stay floats and
            // are truncated only when stored, so truncation does not add up along a row.
            const auto w = (float) width * entry.widthWeight / sums.maxRowWidth;
            const auto h = (float) height * entry.heightWeight / sums.totalRowHeight;
            bounds.emplace_back ((int) x, (int) y, (int) w, (int) h);
            lefts.push_back (x);
            bottoms.push_back (y + h);
            x += w;
        }

        return bounds;
    }

    juce::Rectangle<int> getSectionContentArea (juce::Rectangle<int> localBounds)
    {
        const auto m = DesignScale::getMarginUnit();
        // With a margin step m of 5.5, side is 11 and top is 5, so a 200x100 section yields a
        // 178x90 area offset by (11, 5).
        const auto side = (int) (2.0f * m);
        const auto top = (int) m;
        return { localBounds.getX() + side, localBounds.getY() + top,
                 std::max (0, localBounds.getWidth() - 2 * side),
                 std::max (0, localBounds.getHeight() - 2 * top) };
    }

    float getSectionTitleFontHeight()
    {
        return juce::jlimit (0.1f, 10000.0f, 1.5f * getDesignFont().getHeight());
    }

    std::vector<std::pair<int, juce::Rectangle<int>>> layoutSection (const std::vector<SectionRow>& columns,
                                                                      juce::Rectangle<int> contentArea,
                                                                      float titleHeight)
    {
        float weightSum = 0.0f, tallest = 0.0f;

        for (const auto& column : columns)
        {
            weightSum += column.widthWeight;
            float columnHeight = 0.0f;

            // A column's height is the sum of its items' gaps and heights; the tallest column sets
            // the vertical unit, so it fills the area below the title exactly.
            for (const auto& item : column.items)
                columnHeight += item.gapAbove + item.height;

            tallest = std::max (tallest, columnHeight);
        }

        std::vector<std::pair<int, juce::Rectangle<int>>> placed;

        if (columns.empty())
            return placed;

        const auto hu = (float) contentArea.getWidth() / weightSum;
        // Content height 300, titleHeight 20 and a tallest column of 7 give vu = 40 pixels per
        // height unit.
        const auto vu = ((float) contentArea.getHeight() - titleHeight) / tallest;
        float weightBefore = 0.0f;

        for (const auto& column : columns)
        {
            const auto columnX = hu * weightBefore;
            float offset = 0.0f;

            for (const auto& item : column.items)
            {
                offset += item.gapAbove;
                // The +1 before truncation lets neighbouring items overlap by up to a pixel
                // instead of leaving gaps. widthInColumns multiplies the column's own weight, so 2
                // in a column of weight 1 spans two such columns.
                const juce::Rectangle<int> itemBounds ((int) ((float) contentArea.getX() + columnX),
                                                       (int) ((float) contentArea.getY() + titleHeight + offset * vu),
                                                       (int) (item.widthInColumns * column.widthWeight * hu + 1.0f),
                                                       (int) (item.height * vu + 1.0f));
                placed.emplace_back (item.parameterIndex, itemBounds);

                // Linked keys get the same rectangle as their item, so several controls can share
                // one place.
                for (auto linked : item.linkedParameterIndices)
                    placed.emplace_back (linked, itemBounds);

                offset += item.height;
            }

            weightBefore += column.widthWeight;
        }

        return placed;
    }
}
