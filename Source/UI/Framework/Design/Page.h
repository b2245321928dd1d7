#pragma once

#include "PageEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

/**
    One page of the editor: lays its sections out in weighted rows.

    Each PageEntry places one section (or, with a null section, only takes part in
    the row sums). The width of a section is the page width times its widthWeight
    over the widest row's weight sum; its height is the page height times its
    heightWeight over the sum of the row heights, a row's height being the
    smallest heightWeight among its entries. A new row starts at the left edge of
    the entry named by its rowStart (also called `anchor`), directly
    below it. The sections belong to the design, not to the page.
*/
class Page : public juce::Component
{
public:
    Page (std::vector<PageEntry> entries, std::string name);
    ~Page() override;

    void resized() override;

    const std::string& getName() const noexcept             { return name; }
    const std::vector<PageEntry>& getEntries() const noexcept { return entries; }

    /** The sections of the page in entry order (null entries skipped). */
    std::vector<Section*> getSections() const;

    std::vector<PageEntry> entries;
    std::string name;
    float maxRowWidth = 0.0f;
    float totalRowHeight = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};
