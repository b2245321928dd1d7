/*
 * Backs a ListBox with a copied vector of PresetObject pointers it does not own. It paints each
 * row and reports selection changes to the delegate with the item and its row.
 */
#include "BrowserListBoxModel.h"

#include "DesignFonts.h"
#include "PresetObject.h"

#include <algorithm>

BrowserListBoxModel::BrowserListBoxModel() = default;
BrowserListBoxModel::~BrowserListBoxModel() = default;

void BrowserListBoxModel::setItems (const std::vector<PresetObject*>& newItems)
{
    items = newItems;
}

int BrowserListBoxModel::indexOf (const PresetObject* item) const
{
    // For duplicates the first match wins; an item not in the list gives -1.
    const auto found = std::find (items.begin(), items.end(), item);
    return found == items.end() ? -1 : (int) std::distance (items.begin(), found);
}

int BrowserListBoxModel::getNumRows()
{
    return (int) items.size();
}

void BrowserListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (row < 0 || row >= getNumRows())
        return;

    // Selected rows take the accent colour, and the others alternate by even and odd row. A
    // 1-pixel border is left unpainted.
    const juce::Colour fill (rowIsSelected ? 0xff00b8f8 : (row % 2 == 0 ? 0xff252525 : 0xff2d2d2d));
    g.setColour (fill);
    g.fillRect (1, 1, width - 2, height - 2);

    if (auto* item = items[(size_t) row])
    {
        // The text starts after a square as tall as the row minus 2, plus 6 px. A null item paints
        // only the background.
        const auto s = height - 2;
        g.setColour (juce::Colour (0xffffffff));
        g.setFont (DesignFonts::makeFont (DesignFonts::Face::light, (float) height * 0.75f));
        g.drawText (item->name, s + 6, 1, (width - 6) - s, height - 2, juce::Justification::left, true);
    }
}

void BrowserListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    // A cleared selection (-1) is not forwarded.
    if (delegate != nullptr && lastRowSelected >= 0 && lastRowSelected < getNumRows())
        delegate->rowSelected (this, items[(size_t) lastRowSelected], lastRowSelected);
}
