/*
 * Holds the page's sections as children and places them on every resize from the weights in
 * entries. The row sums are computed once here, so maxRowWidth and totalRowHeight reflect the
 * entries as they were first given.
 */
#include "Page.h"

#include "DesignLayout.h"
#include "Section.h"

Page::Page (std::vector<PageEntry> entriesToUse, std::string pageName)
    : entries (std::move (entriesToUse)), name (std::move (pageName))
{
    for (const auto& entry : entries)
        if (entry.section != nullptr)
            addAndMakeVisible (entry.section);

    const auto sums = DesignLayout::computePageSums (entries);
    maxRowWidth = sums.maxRowWidth;
    totalRowHeight = sums.totalRowHeight;
}

Page::~Page() = default;

std::vector<Section*> Page::getSections() const
{
    std::vector<Section*> sections;

    for (const auto& entry : entries)
        if (entry.section != nullptr)
            sections.push_back (entry.section);

    return sections;
}

void Page::resized()
{
    if (entries.empty())
        return;

    const auto bounds = DesignLayout::layoutPage (entries, getWidth(), getHeight());

    // Bounds are matched to entries by position; the loop stops at the shorter list and skips
    // entries whose section is null.
    for (size_t i = 0; i < entries.size() && i < bounds.size(); ++i)
        if (auto* section = entries[i].section)
            section->setBounds (bounds[i]);
}
