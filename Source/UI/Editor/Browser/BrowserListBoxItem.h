#pragma once

#include "BrowserItemButton.h"
#include "BrowserListBoxItemDelegate.h"

#include <memory>

//==============================================================================
/**
    One row of a browser list: the item's name and its icon button. A folder's
    icon takes no clicks (a click anywhere selects the folder); a preset's star
    toggles its favourite mark without selecting the row. The row itself lets
    clicks through to its children and to the list below.
*/
class BrowserListBoxItem : public juce::Component
{
public:
    explicit BrowserListBoxItem (BrowserListBoxItemDelegate* delegate);
    ~BrowserListBoxItem() override;

    /** Binds an item (null for a row beyond the list's end). */
    void setItem (PresetObject* newItem);

    void paint (juce::Graphics&) override;

    /** Places the icon as paint does, so it takes clicks before the first paint. */
    void resized() override;

    BrowserListBoxItemDelegate* delegate = nullptr;
    PresetObject* item = nullptr;
    std::unique_ptr<BrowserItemButton> button;

private:
    void toggleFavourite();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListBoxItem)
};
