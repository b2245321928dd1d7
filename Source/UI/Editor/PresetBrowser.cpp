/*
 * Sets up the two list boxes and forwards row selections and favourite toggles from their models
 * to browserDelegate. The owner replaces the listed folders and presets through setPackItems and
 * setPresetItems. The browser is the delegate of both models, and rowSelected tells them apart by
 * pointer. paint replaces the base overlay's fill with this class's own panel colour over the
 * whole area.
 */
#include "PresetBrowser.h"

#include "Preset.h"
#include "PresetDirectory.h"

PresetBrowser::PresetBrowser (std::vector<juce::String> names, bool showPack)
    : showPackInfo (showPack),
      categoryNames (std::move (names)),
      packsList (std::make_unique<juce::ListBox>()),
      presetsList (std::make_unique<juce::ListBox>()),
      packsModel (std::make_unique<BrowserListBoxModel>()),
      presetsModel (std::make_unique<BrowserListBoxModel>())
{
    opacity = 0.85f;

    for (auto* list : { packsList.get(), presetsList.get() })
    {
        addAndMakeVisible (*list);
        list->setColour (juce::ListBox::backgroundColourId, juce::Colour (0xb21d1d1d));
        list->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff00b8f8));
    }

    // The delegates are set before the models are attached, so no selection callback can arrive
    // without one.
    packsModel->delegate = this;
    presetsModel->delegate = this;
    packsList->setModel (packsModel.get());
    presetsList->setModel (presetsModel.get());
}

PresetBrowser::~PresetBrowser()
{
    // The models are destroyed before the lists, because the members are destroyed in reverse
    // order. Detaching them here stops the lists from keeping pointers to freed models.
    packsList->setModel (nullptr);
    presetsList->setModel (nullptr);
}

void PresetBrowser::setPackItems (const std::vector<PresetDirectory*>& directories)
{
    // The pointers are copied into the model's item type. The objects stay with the caller and
    // must outlive the lists.
    packsModel->setItems ({ directories.begin(), directories.end() });
    // Both lists are refreshed even when only one of them changed.
    refreshLists();
}

void PresetBrowser::setPresetItems (const std::vector<Preset*>& presets)
{
    presetsModel->setItems ({ presets.begin(), presets.end() });
    refreshLists();
}

void PresetBrowser::refreshLists()
{
    packsList->updateContent();
    presetsList->updateContent();
    presetsList->repaint();
}

void PresetBrowser::selectPreset (Preset* preset)
{
    // A negative row means the preset is not among the filtered items.
    const auto row = presetsModel->indexOf (preset);

    // Acting only on a change keeps the same row from being reported again. selectRow scrolls to
    // the row and deselects the others.
    if (row != presetsList->getSelectedRow())
    {
        if (row < 0)
            presetsList->deselectAllRows();
        else
            presetsList->selectRow (row, false, true);
    }
}

void PresetBrowser::refreshDownloadProgress()
{
}

void PresetBrowser::rowSelected (BrowserListBoxModel* model, PresetObject* item, int)
{
    if (model == packsModel.get())
    {
        // A folder change clears the preset selection without reporting it.
        const juce::ScopedValueSetter<BrowserListBoxModelDelegate*> silence (presetsModel->delegate, nullptr);
        presetsList->deselectAllRows();

        if (browserDelegate != nullptr)
            browserDelegate->directorySelected (dynamic_cast<PresetDirectory*> (item));
    }
    else if (model == presetsModel.get() && browserDelegate != nullptr)
    {
        browserDelegate->presetSelected (dynamic_cast<Preset*> (item));
    }
}

void PresetBrowser::favouriteToggled (PresetObject* item)
{
    if (browserDelegate != nullptr)
        browserDelegate->favouritesChanged (dynamic_cast<Preset*> (item));
}

void PresetBrowser::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (panelColour));
    g.fillRoundedRectangle (contentBounds.toFloat(), (float) contentBounds.getHeight() * 0.015f);
}

// For an 800 by 500 browser: m is 15, h is 445 and s is about 49. The lists start about 56 down
// and are about 388 high. The folders list is at x 7 and is 265 wide; the presets list is at x 287
// and is 505 wide; rows are 44 high.
void PresetBrowser::resized()
{
    contentBounds = getLocalBounds();

    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    const auto m = H * 0.03f;
    const auto hm = m * 0.5f;
    const auto h = H * 0.89f;
    const auto s = h * 0.11f;
    const auto presetsW = W * 0.65f;
    const auto leftW = W - presetsW - m;

    packsList->setBounds ((int) hm, (int) (s + hm), (int) leftW, (int) (h - s - hm));
    presetsList->setBounds ((int) (W - presetsW + hm), (int) (s + hm), (int) (presetsW - m), (int) (h - s - hm));

    // jmax keeps the row height at least 1 for very small heights.
    const auto rowHeight = juce::jmax (1, (int) (h * 0.1f));
    packsList->setRowHeight (rowHeight);
    presetsList->setRowHeight (rowHeight);
}
