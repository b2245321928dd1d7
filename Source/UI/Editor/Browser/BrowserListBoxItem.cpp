/*
 * Binds one browser row to a PresetObject: setItem sets the icon button up for a folder or a
 * preset, a click on a preset's star sets the preset's favourite flag and tells the delegate, and
 * paint draws the name to the right of the button.
 */
#include "BrowserListBoxItem.h"

#include "DesignFonts.h"
#include "Preset.h"

BrowserListBoxItem::BrowserListBoxItem (BrowserListBoxItemDelegate* d)
    : delegate (d),
      button (std::make_unique<BrowserItemButton>())
{
    addAndMakeVisible (*button);
    setInterceptsMouseClicks (false, true);
}

BrowserListBoxItem::~BrowserListBoxItem() = default;

void BrowserListBoxItem::setItem (PresetObject* newItem)
{
    item = newItem;
    button->item = newItem;

    // A row past the list's end keeps its button but has no item, so paint draws nothing and
    // toggleFavourite ignores a click.
    if (newItem == nullptr)
        return;

    if (newItem->objectType == PresetObject::directoryObject)
    {
        button->setEnabled (false);
        button->setInterceptsMouseClicks (false, false);
        button->onClick = nullptr;
    }
    else
    {
        button->setEnabled (true);
        button->setInterceptsMouseClicks (true, true);

        if (auto* preset = dynamic_cast<Preset*> (newItem))
            button->setToggleState (preset->favourite, juce::dontSendNotification);

        button->onClick = [this] { toggleFavourite(); };
    }

    button->repaint();
}

void BrowserListBoxItem::toggleFavourite()
{
    auto* preset = dynamic_cast<Preset*> (item);

    if (preset == nullptr)
        return;

    // ToggleButton flips its state before onClick, so the state read here is the new mark.
    preset->setFavourite (button->getToggleState());

    if (delegate != nullptr)
        delegate->favouriteToggled (item);
}

void BrowserListBoxItem::paint (juce::Graphics& g)
{
    if (item == nullptr)
        return;

    const auto s = getHeight() - 2;     // the button's side (see resized)

    g.setColour (juce::Colour (0xffffffff));
    g.setFont (DesignFonts::makeFont (DesignFonts::Face::light, (float) getHeight() * 0.75f));
    // Example: a 30-pixel row has a 28-pixel button, so the name starts at x = 34 and fills the
    // width that is left.
    g.drawText (item->name, s + 6, 1, (getWidth() - 6) - s, getHeight() - 2, juce::Justification::left, true);
}

void BrowserListBoxItem::resized()
{
    const auto s = juce::jmax (0, getHeight() - 2);
    button->setBounds (1, 1, s, s);
}
