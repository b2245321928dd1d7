/*
 * Lays out and wires the preset browser panel: an optional pack-info view, a category selector, a
 * search field, the folder and preset lists, four action buttons and two hidden dialogs.
 * Selections, edits and clicks become calls on browserDelegate, which does the work. The owner
 * fills the lists through setPackItems and setPresetItems and marks the current preset with
 * selectPreset. Save and delete are enabled only through updatePresetButtons, and the dialogs ask
 * before either acts.
 */
#include "PresetBrowser.h"

#include "DesignFonts.h"
#include "DesignScale.h"
#include "Preset.h"
#include "PresetDirectory.h"

#include <algorithm>

namespace
{
    constexpr juce::uint32 fieldColour = 0xff252525;
    constexpr juce::uint32 accentColour = 0xff00b8f8;
    constexpr juce::uint32 greyColour = 0xff808080;
    constexpr juce::uint32 redColour = 0xffff6759;
}

PresetBrowser::PresetBrowser (std::vector<juce::String> names, bool showPack)
    : categoriesSelector (std::make_unique<CategoriesSelector>()),
      showPackInfo (showPack),
      categoryNames (std::move (names)),
      packInfoView (std::make_unique<PresetPackInfoView>()),
      packsList (std::make_unique<juce::ListBox>()),
      presetsList (std::make_unique<juce::ListBox>()),
      packsModel (std::make_unique<BrowserListBoxModel>()),
      presetsModel (std::make_unique<BrowserListBoxModel>()),
      searchField (std::make_unique<juce::TextEditor>()),
      saveButton (std::make_unique<juce::TextButton>()),
      saveAsButton (std::make_unique<juce::TextButton>()),
      deleteButton (std::make_unique<juce::TextButton>()),
      doneButton (std::make_unique<juce::TextButton>()),
      confirmDialog (std::make_unique<ConfirmDialog> (this)),
      saveAsDialog (std::make_unique<SaveAsDialog> (this))
{
    opacity = 0.85f;
    panelFill = juce::Colour (panelColour);

    if (showPackInfo)
    {
        addAndMakeVisible (*packInfoView);
        packInfoView->delegate = this;
    }

    // Without names the selector stays hidden and resized gives it no rows; the save-as dialog
    // gets the same names as the filter.
    if (! categoryNames.empty())
    {
        categoriesSelector->delegate = this;
        categoriesSelector->setCategories (categoryNames);
        saveAsDialog->categoriesSelector->setCategories (categoryNames);
        addAndMakeVisible (*categoriesSelector);
    }

    addAndMakeVisible (*searchField);
    searchField->setColour (juce::TextEditor::backgroundColourId, juce::Colour (fieldColour));
    searchField->setColour (juce::TextEditor::outlineColourId, juce::Colour (backgroundColour));
    searchField->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (accentColour));
    searchField->setTextToShowWhenEmpty ("SEARCH...", juce::Colour (greyColour));
    searchField->setSelectAllWhenFocused (true);
    searchField->setMultiLine (false);
    // Every edit reports the whole current text.
    searchField->onTextChange = [this]
    {
        if (browserDelegate != nullptr)
            browserDelegate->searchTextChanged (searchField->getText());
    };

    for (auto* list : { packsList.get(), presetsList.get() })
    {
        addAndMakeVisible (*list);
        list->setColour (juce::ListBox::backgroundColourId, juce::Colour (0xb21d1d1d));
        list->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (accentColour));
    }

    packsModel->delegate = this;
    presetsModel->delegate = this;
    // Both models report to this browser; rowSelected tells them apart by pointer.
    packsList->setModel (packsModel.get());
    presetsList->setModel (presetsModel.get());

    const std::initializer_list<std::pair<juce::TextButton*, const char*>> buttons {
        { saveButton.get(), "SAVE" }, { saveAsButton.get(), "SAVE AS..." },
        { deleteButton.get(), "DELETE" }, { doneButton.get(), "DONE" } };

    for (const auto& [button, text] : buttons)
    {
        addAndMakeVisible (*button);
        // The shared look and feel must be detached before it is destroyed; the destructor does
        // this.
        button->setLookAndFeel (&buttonLookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (fieldColour));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (backgroundColour));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (accentColour));
        button->setButtonText (text);
    }

    // Overrides the accent set in the loop: red for delete, grey for done.
    deleteButton->setColour (juce::TextButton::textColourOnId, juce::Colour (redColour));
    doneButton->setColour (juce::TextButton::textColourOnId, juce::Colour (greyColour));

    saveButton->onClick = [this]
    {
        confirmDialog->setMode (ConfirmDialog::overwriteMode);
        confirmDialog->setVisible (true);
    };
    saveAsButton->onClick = [this] { saveAsDialog->setVisible (true); };
    deleteButton->onClick = [this]
    {
        confirmDialog->setMode (ConfirmDialog::deleteMode);
        confirmDialog->setVisible (true);
    };
    // DONE only hides the browser; nothing is saved or discarded.
    doneButton->onClick = [this] { setVisible (false); };

    // Both stay off until updatePresetButtons sees a user preset.
    saveButton->setEnabled (false);
    deleteButton->setEnabled (false);

    // Added hidden; the buttons show them, and visibilityChanged keeps them above the lists.
    addChildComponent (*confirmDialog);
    addChildComponent (*saveAsDialog);
}

PresetBrowser::~PresetBrowser()
{
    // Detaches the shared look and feel so no button still uses it when it is destroyed, and
    // unhooks the models so the lists no longer call them.
    for (auto* button : { saveButton.get(), saveAsButton.get(), deleteButton.get(), doneButton.get() })
        button->setLookAndFeel (nullptr);

    packsList->setModel (nullptr);
    presetsList->setModel (nullptr);
}

//==============================================================================
void PresetBrowser::setPackItems (const std::vector<PresetDirectory*>& directories)
{
    // Builds a vector of base pointers from the directory pointers; the items themselves are not
    // copied.
    packsModel->setItems ({ directories.begin(), directories.end() });
    refreshLists();
}

void PresetBrowser::setPresetItems (const std::vector<Preset*>& presets)
{
    presetsModel->setItems ({ presets.begin(), presets.end() });
    refreshLists();
    // A new preset list can leave the scroll offset away from the selected row.
    showCurrentPresetRow();
}

void PresetBrowser::refreshLists()
{
    packsList->updateContent();
    presetsList->updateContent();
    presetsList->repaint();
}

void PresetBrowser::selectPreset (Preset* preset)
{
    // -1 for null, or for a preset not in the current list, which clears the selection.
    const auto row = presetsModel->indexOf (preset);

    // Skips reselecting the row that is already selected; a change goes through the model's
    // selectedRowsChanged to rowSelected.
    if (row != presetsList->getSelectedRow())
    {
        if (row < 0)
            presetsList->deselectAllRows();
        else
            presetsList->selectRow (row, false, true);
    }

    showCurrentPresetRow();

    if (preset == nullptr)
        return;

    updatePresetButtons (preset);

    const auto& categories = preset->categories;

    for (auto& button : categoriesSelector->buttons)
    {
        // Matched in lower case against the preset's categories; a marked category gets white
        // text, and an unmarked one a fully transparent text colour.
        const auto text = button->getButtonText().toLowerCase();
        const auto marked = std::find (categories.begin(), categories.end(), text) != categories.end();
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (marked ? 0xffffffff : 0x00000000));
    }

    // Kept for packActionRequested; when the preset has no folder, the view keeps the pack it
    // showed before and the pack action does nothing.
    shownPack = preset->directory;

    if (shownPack != nullptr)
        packInfoView->showPack (shownPack);

    // The save-as dialog starts from the current preset's name and categories, except for the
    // default state, which leaves the dialog as it was.
    if (preset->source != Preset::defaultState)
    {
        saveAsDialog->nameEditor->setText (preset->name, true);
        saveAsDialog->categoriesSelector->setSelectedCategories (preset->categories);
    }
}

void PresetBrowser::updatePresetButtons (const Preset* currentPreset)
{
    // Only presets read from a user file can be overwritten or deleted; null counts as none.
    const auto isUserPreset = currentPreset != nullptr && currentPreset->source == Preset::userFile;
    saveButton->setEnabled (isUserPreset);
    deleteButton->setEnabled (isUserPreset);
}

void PresetBrowser::refreshDownloadProgress()
{
    packInfoView->refreshState();
}

void PresetBrowser::showCurrentPresetRow()
{
    // The list scrolls by pixels: a new row height or a new list would otherwise leave
    // the offset of before and show rows far from the current preset.
    if (const auto row = presetsList->getSelectedRow(); row >= 0)
        presetsList->scrollToEnsureRowIsOnscreen (row);
}

//==============================================================================
void PresetBrowser::rowSelected (BrowserListBoxModel* model, PresetObject* item, int)
{
    if (model == packsModel.get())
    {
        // A folder change clears the preset selection without reporting it.
        {
            // Takes the delegate away while the preset selection is cleared and puts it back at
            // scope end, so nothing from the preset list reaches it meanwhile.
            const juce::ScopedValueSetter<BrowserListBoxModelDelegate*> silence (presetsModel->delegate, nullptr);
            presetsList->deselectAllRows();
        }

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

void PresetBrowser::confirmDialogAccepted (int mode)
{
    // The current preset may have stopped being a user preset while the question
    // was open: then there is nothing to overwrite or delete.
    if (mode == ConfirmDialog::deleteMode)
    {
        // Clears the selection before deleting, so no row is left on the preset that is about to
        // go.
        presetsList->deselectAllRows();

        if (browserDelegate != nullptr && deleteButton->isEnabled())
            browserDelegate->deleteCurrentPreset();
    }
    else if (browserDelegate != nullptr && saveButton->isEnabled())
    {
        browserDelegate->savePreset();
    }

    // Gives the list the keyboard focus back after the dialog.
    presetsList->toFront (true);
}

void PresetBrowser::saveAsConfirmed (juce::String presetName, std::vector<juce::String> categories)
{
    if (browserDelegate != nullptr)
        browserDelegate->savePresetAs (presetName, categories);
}

void PresetBrowser::categoriesChanged (std::vector<juce::String> selectedCategories)
{
    if (browserDelegate != nullptr)
        browserDelegate->categoryFilterChanged (selectedCategories);
}

void PresetBrowser::packActionRequested()
{
    if (shownPack != nullptr)
    {
        // Hands the browser's downloadQueue to the shown pack, then refreshes the view so its new
        // state shows at once.
        shownPack->downloadPack (downloadQueue);
        packInfoView->refreshState();
    }
}

//==============================================================================
void PresetBrowser::visibilityChanged()
{
    if (! isVisible())
        return;

    showCurrentPresetRow();
    // The list comes to the front first, with focus, and then the dialogs, so a dialog left open
    // stays above it.
    presetsList->toFront (true);
    confirmDialog->toFront (true);
    saveAsDialog->toFront (true);
}

void PresetBrowser::resized()
{
    contentBounds = getLocalBounds();

    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    // Example: a 1000 by 600 panel with pack info gives m = 18, hm = 9, packW = 300, ax = 300 and
    // aw = 700, and then h = 534, s ≈ 58.7, presetsW = 455 and leftW = 227.
    const auto m = H * 0.03f;
    const auto hm = m * 0.5f;
    const auto packW = W * 0.3f;

    // Placed whether it is shown or not; it is visible only with showPackInfo.
    packInfoView->setBounds ((int) hm, (int) hm, (int) (packW - m), (int) (H - m));

    const auto ax = showPackInfo ? packW : 0.0f;
    const auto ay = 0.0f;
    const auto aw = showPackInfo ? W - packW : W;
    const auto ah = H;

    const auto h = ah * 0.89f;
    const auto s = h * 0.11f;
    const auto presetsW = aw * 0.65f;
    const auto leftW = aw - presetsW - m;

    // layoutRows is given the left column's width and returns a row count.
    const auto rows = categoryNames.empty() ? 0u : categoriesSelector->layoutRows (leftW);
    // Each row of category buttons takes 0.11 of h from the folder list: with 2 rows frac = 0.67,
    // so the folder list is 0.67 * 534 - 9 ≈ 348 pixels high and the selector starts at 0.78 * 534
    // + 9 ≈ 425.
    const auto frac = 0.89f - (float) rows * 0.11f;

    searchField->setBounds ((int) (ax + hm), (int) (ay + hm), (int) (aw - m), (int) (s - hm));
    searchField->setFont (DesignFonts::makeFont (DesignFonts::Face::light, s * 0.75f));

    packsList->setBounds ((int) (ax + hm), (int) (ay + s + hm), (int) leftW, (int) (frac * h - hm));
    presetsList->setBounds ((int) (ax + aw - presetsW + hm), (int) (ay + s + hm), (int) (presetsW - m), (int) (h - s - hm));
    categoriesSelector->setBounds ((int) (ax + hm), (int) (ay + (frac + 0.11f) * h + hm), (int) leftW,
                                   (int) ((1.0f - (frac + 0.11f)) * h - hm));

    // One tenth of h and at least 1 pixel: 53 for h = 534.
    const auto rowHeight = juce::jmax (1, (int) (h * 0.1f));

    // The row height also gives the lists' scroll steps: one row vertically, 20 pixels horizontally.
    for (auto* list : { packsList.get(), presetsList.get() })
        list->setRowHeight (rowHeight);

    const auto M = juce::jmax (1.0f, 0.5f * getDoubleMargin());
    const auto iaw = (int) aw;
    // The buttons start at whole quarters of iaw: for iaw = 700 they sit at ax + hm plus 0, 175,
    // 350 and 525, and each is 175 minus M minus m / 4 wide.
    const auto buttonWidth = (float) (iaw / 4) - M - m * 0.25f;
    int j = 0;

    for (auto* button : { saveButton.get(), saveAsButton.get(), deleteButton.get(), doneButton.get() })
    {
        button->setBounds ((int) ((float) ((j * iaw) / 4) + ax + hm), (int) (ay + h + hm),
                           (int) buttonWidth, (int) (ah - h - m));
        ++j;
    }

    // Both dialogs cover the whole panel.
    confirmDialog->setBounds (contentBounds);
    saveAsDialog->setBounds (contentBounds);

    // After the new row heights, the selected preset row is brought back into view.
    showCurrentPresetRow();
}
