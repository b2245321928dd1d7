/*
 * Checks the weighted placement in DesignLayout. A page is a list of entries with width and height
 * weights arranged in rows. computePageSums finds the widest row and the total height, and
 * layoutPage scales both to the pixel size. A section is a set of weighted columns of stacked
 * items, placed inside a content area below a top offset. getSectionContentArea takes the margins
 * off a section's bounds.
 */
#include "UITestSupport.h"

#include "DesignLayout.h"
#include "DesignScale.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    PageEntry pageEntry (float width, int row = 0, float height = 1.0f, int rowStart = 0)
    {
        PageEntry e;
        e.widthWeight = width;
        e.row = row;
        e.heightWeight = height;
        e.rowStart = rowStart;
        return e;
    }

    SectionItem item (int key, float height, float gap = 0.0f, float widthInColumns = 1.0f, std::vector<int> linked = {})
    {
        SectionItem i;
        i.parameterIndex = key;
        i.height = height;
        i.gapAbove = gap;
        i.widthInColumns = widthInColumns;
        i.linkedParameterIndices = std::move (linked);
        return i;
    }

    SectionRow column (std::vector<SectionItem> items, float weight)
    {
        SectionRow row;
        row.items = std::move (items);
        row.widthWeight = weight;
        return row;
    }

    std::map<int, juce::Rectangle<int>> asMap (const std::vector<std::pair<int, juce::Rectangle<int>>>& placed)
    {
        return { placed.begin(), placed.end() };
    }
}

TEST (DesignLayout, ProductPageSectionsAt1120)
{
    // SIDECHAIN, GENERAL, COMPRESSOR, BAND, MASTER
    const std::vector<PageEntry> entries { pageEntry (0.2f), pageEntry (0.16f), pageEntry (0.43f),
                                           pageEntry (0.21f), pageEntry (0.12f) };

    const auto sums = DesignLayout::computePageSums (entries);
    // The weights sum to 1.12, so at 1120 pixels one weight unit is 1000 pixels: 0.2 gives 200 and
    // 0.43 gives 430.
    EXPECT_NEAR (sums.maxRowWidth, 1.12f, 1.0e-6f);
    EXPECT_FLOAT_EQ (sums.totalRowHeight, 1.0f);

    const auto bounds = DesignLayout::layoutPage (entries, 1120, 500);
    const int xs[] = { 0, 200, 360, 790, 1000 };
    // The last entry ends at 1119, one pixel short of the full width.
    const int widths[] = { 200, 160, 430, 210, 119 };
    ASSERT_EQ (bounds.size(), 5u);

    for (size_t i = 0; i < bounds.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (bounds[i].getX(), xs[i]);
        EXPECT_EQ (bounds[i].getWidth(), widths[i]);
        EXPECT_EQ (bounds[i].getY(), 0);
        EXPECT_EQ (bounds[i].getHeight(), 500);
    }
}

TEST (DesignLayout, RowsTakeTheirSmallestHeightAndStartBelowTheirAnchor)
{
    const std::vector<PageEntry> entries { pageEntry (0.5f, 0, 1.0f), pageEntry (0.25f, 0, 0.5f), pageEntry (0.25f, 0, 0.5f),
                                           pageEntry (0.25f, 1, 1.0f, 2) };

    const auto sums = DesignLayout::computePageSums (entries);
    EXPECT_FLOAT_EQ (sums.totalRowHeight, 1.5f);   // row 0 counts 0.5, row 1 counts 1.0

    // The width unit is 400 pixels and the height unit 300 / 1.5 = 200 pixels, so the full-height
    // entry is 200 tall and the half-height ones 100.
    const auto bounds = DesignLayout::layoutPage (entries, 400, 300);
    EXPECT_EQ (bounds[0], juce::Rectangle<int> (0, 0, 200, 200));
    EXPECT_EQ (bounds[1], juce::Rectangle<int> (200, 0, 100, 100));
    // rowStart 2 anchors row 1 on entry 2: at x 200 + 100 = 300, starting at y 100, which is that
    // entry's bottom.
    EXPECT_EQ (bounds[3], juce::Rectangle<int> (300, 100, 100, 200));   // below the third entry

    const std::vector<PageEntry> badAnchor { pageEntry (1.0f), pageEntry (1.0f, 1, 1.0f, 5) };
    // rowStart 5 names no entry of the two, so layoutPage throws std::out_of_range. An empty page
    // gives no bounds.
    EXPECT_THROW (DesignLayout::layoutPage (badAnchor, 400, 300), std::out_of_range);
    EXPECT_TRUE (DesignLayout::layoutPage ({}, 400, 300).empty());
}

TEST (DesignLayout, SectionColumnsSpanAndStack)
{
    const juce::Rectangle<int> content (10, 20, 600, 330);

    // Six columns of weight 1; an item six columns wide spans all of them.
    std::vector<SectionRow> columns { column ({ item (1, 1.0f, 0.0f, 6.0f) }, 1.0f) };

    for (int i = 0; i < 5; ++i)
        columns.push_back (column ({ item (10 + i, 1.0f) }, 1.0f));

    // The third argument moves items down from the content top: 20 + 30 = 50, which leaves 300
    // pixels. Each of the six columns is 100 wide, so key 10 sits at x 10 + 100.
    auto placed = asMap (DesignLayout::layoutSection (columns, content, 30.0f));
    // Width and height come out one pixel larger than the area covered: 601 by 301.
    EXPECT_EQ (placed.at (1), juce::Rectangle<int> (10, 50, 601, 301));
    EXPECT_EQ (placed.at (10).getX(), 110);

    // In a column of weight 0.15, widthInColumns 6.6666665 spans exactly one unit of weight.
    const std::vector<SectionRow> narrow { column ({ item (2, 1.0f, 0.0f, 6.6666665f) }, 0.15f), column ({}, 0.85f) };
    placed = asMap (DesignLayout::layoutSection (narrow, content, 0.0f));
    EXPECT_EQ (placed.at (2).getWidth(), 601);

    // Two items in a column stack; the linked key gets the same bounds.
    const std::vector<SectionRow> stacked { column ({ item (3, 2.0f, 0.5f, 1.0f, { 33 }), item (4, 1.0f, 0.5f) }, 1.0f) };
    placed = asMap (DesignLayout::layoutSection (stacked, content, 30.0f));
    // Heights and gaps in the column sum to 0.5 + 2 + 0.5 + 1 = 4, so one vertical unit is 300 / 4
    // = 75 pixels. Key 3 then starts at y 87 and key 4 at y 275.
    const auto vu = 300.0f / 4.0f;
    EXPECT_EQ (placed.at (3).getY(), (int) (20.0f + 30.0f + 0.5f * vu));
    EXPECT_EQ (placed.at (4).getY(), (int) (20.0f + 30.0f + (0.5f + 2.0f + 0.5f) * vu));
    EXPECT_EQ (placed.at (3).getHeight(), (int) (2.0f * vu + 1.0f));
    EXPECT_EQ (placed.at (33), placed.at (3));
}

TEST (DesignLayout, SectionContentAreaLeavesTheMargins)
{
    UITest::setDesignScale (500.0f, 500.0f);
    const auto m = DesignScale::getMarginUnit();   // 2.7584877 at the design size
    const auto area = DesignLayout::getSectionContentArea ({ 0, 0, 200, 500 });
    // Two margins come off the left and right, and one off the top and bottom, each truncated.
    // With m about 2.76, the area is 5, 2, 190, 496.
    EXPECT_EQ (area, juce::Rectangle<int> ((int) (2.0f * m), (int) m, 200 - 2 * (int) (2.0f * m), 500 - 2 * (int) m));

    // A section smaller than its margins yields zero width and zero height, not negative ones.
    EXPECT_EQ (DesignLayout::getSectionContentArea ({ 0, 0, 3, 1 }).getWidth(), 0);
    EXPECT_EQ (DesignLayout::getSectionContentArea ({ 0, 0, 3, 1 }).getHeight(), 0);
}
