/*
 * Serves the preset browser's lists from a vector of PresetObject pointers it does not own: rows
 * are painted as striped fills under reusable BrowserListBoxItem components, and selections and
 * favourite clicks are passed on to the delegate.
 */
#include "BrowserListBoxModel.h"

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
    const auto found = std::find (items.begin(), items.end(), item);
    return found == items.end() ? -1 : (int) std::distance (items.begin(), found);
}

int BrowserListBoxModel::getNumRows()
{
    return (int) items.size();
}

juce::Colour BrowserListBoxModel::rowColour (int row, bool selected)
{
    return juce::Colour (selected ? 0xff00b8f8 : (row % 2 == 0 ? 0xff252525 : 0xff2d2d2d));
}

void BrowserListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (row < 0 || row >= getNumRows())
        return;

    g.setColour (rowColour (row, rowIsSelected));
    // The 1-pixel inset leaves a line of background between rows.
    g.fillRect (1, 1, width - 2, height - 2);
}

juce::Component* BrowserListBoxModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* rowComponent = dynamic_cast<BrowserListBoxItem*> (existing);

    // The list box hands back a row component to reuse; anything else is deleted and replaced, and
    // the new row reports its favourite clicks to this model.
    if (rowComponent == nullptr)
    {
        delete existing;
        rowComponent = new BrowserListBoxItem (this);   // owned by the list box from here on
    }

    // The list asks for enough rows to fill its visible height, which can go past the last item;
    // those rows get a null item and show empty.
    rowComponent->setItem (row >= 0 && row < getNumRows() ? items[(size_t) row] : nullptr);
    return rowComponent;
}

void BrowserListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    // A cleared selection arrives as -1 and is not reported.
    if (delegate != nullptr && lastRowSelected >= 0 && lastRowSelected < getNumRows())
        delegate->rowSelected (this, items[(size_t) lastRowSelected], lastRowSelected);
}

void BrowserListBoxModel::favouriteToggled (PresetObject* item)
{
    if (delegate != nullptr)
        delegate->favouriteToggled (item);
}
