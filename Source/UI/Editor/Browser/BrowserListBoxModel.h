#pragma once

#include "BrowserListBoxItem.h"
#include "BrowserListBoxModelDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class PresetObject;

//==============================================================================
/**
    The model of the preset browser's two lists (folders and presets) over a
    vector of preset-tree objects the preset manager owns. Rows are
    BrowserListBoxItem components (name and icon button); every selection
    change with a row, and every favourite click, is reported to the delegate.
*/
class BrowserListBoxModel : public juce::ListBoxModel,
                            public BrowserListBoxItemDelegate
{
public:
    BrowserListBoxModel();
    ~BrowserListBoxModel() override;

    /** Replaces the items; the owner then has the list box update its content. */
    void setItems (const std::vector<PresetObject*>& newItems);

    /** The row of the first identical pointer, or -1. */
    int indexOf (const PresetObject* item) const;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;

    // BrowserListBoxItemDelegate
    void favouriteToggled (PresetObject* item) override;

    /** The fill of a row: 0xff252525 even, 0xff2d2d2d odd, the accent when selected. */
    static juce::Colour rowColour (int row, bool selected);

    BrowserListBoxModelDelegate* delegate = nullptr;
    std::vector<PresetObject*> items;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListBoxModel)
};
