#pragma once

#include "BrowserListBoxModel.h"
#include "CategoriesSelector.h"
#include "ConfirmDialog.h"
#include "Overlay.h"
#include "PresetBrowserDelegate.h"
#include "PresetButtonLookAndFeel.h"
#include "PresetPackInfoView.h"
#include "SaveAsDialog.h"

#include <memory>
#include <vector>

class Preset;
class PresetDirectory;
class PresetDownloadQueue;

//==============================================================================
/**
    The preset browser overlay: an optional pack information panel, a search
    field, the list of preset folders and packs with the category toggles under
    it, the list of presets, and the buttons "SAVE", "SAVE AS...", "DELETE" and
    "DONE"; the overwrite/delete confirmation and the save-as dialog lie over
    the whole panel when shown.

    It does no preset work itself: every action goes to browserDelegate (the
    header), and its owner feeds the lists back through setPackItems,
    setPresetItems and selectPreset. The only exception is the pack panel's
    download button, which asks the shown pack to download through
    downloadQueue.

    "SAVE" and "DELETE" are enabled only while there is a current user preset
    (updatePresetButtons, which the owner calls whenever the current preset may
    have changed); without one, there is nothing they could act on.

    The current preset's row (the preset list's selected row) is scrolled into
    view whenever the browser opens, a preset is shown, the preset list is
    rebuilt, or the browser is laid out at a new size.

    Message thread only.
*/
class PresetBrowser : public Overlay,
                      public BrowserListBoxModelDelegate,
                      public ConfirmDialogDelegate,
                      public SaveAsDialogDelegate,
                      public CategoriesSelectorDelegate,
                      public PresetPackInfoViewDelegate
{
public:
    PresetBrowser (std::vector<juce::String> categoryNames, bool showPackInfo);
    ~PresetBrowser() override;

    /** The folders and packs of the folder list (not owned). */
    void setPackItems (const std::vector<PresetDirectory*>& directories);

    /** The presets of the preset list (not owned): those that pass the current filters. */
    void setPresetItems (const std::vector<Preset*>& presets);

    /** Shows the preset as the current one: selects its row (which reports it like
        a user's choice when the row changes; a preset not listed clears the selection),
        enables "SAVE" and "DELETE" for a user preset, outlines its categories, shows
        its pack and prepares the save-as dialog with its name and categories. */
    void selectPreset (Preset* preset);

    /** "SAVE" and "DELETE" enabled exactly when the current preset is a user preset. */
    void updatePresetButtons (const Preset* currentPreset);

    /** Both lists update their content. */
    void refreshLists();

    /** Called on every editor tick: the download progress and state of the pack shown. */
    void refreshDownloadProgress();

    // BrowserListBoxModelDelegate
    void rowSelected (BrowserListBoxModel* model, PresetObject* item, int row) override;
    void favouriteToggled (PresetObject* item) override;

    // ConfirmDialogDelegate
    void confirmDialogAccepted (int mode) override;

    // SaveAsDialogDelegate
    void saveAsConfirmed (juce::String presetName, std::vector<juce::String> categories) override;

    // CategoriesSelectorDelegate
    void categoriesChanged (std::vector<juce::String> selectedCategories) override;

    // PresetPackInfoViewDelegate
    void packActionRequested() override;

    void visibilityChanged() override;
    void resized() override;

    //==============================================================================
    std::unique_ptr<CategoriesSelector> categoriesSelector;
    PresetBrowserDelegate* browserDelegate = nullptr;
    const bool showPackInfo;
    const std::vector<juce::String> categoryNames;
    std::unique_ptr<PresetPackInfoView> packInfoView;
    std::unique_ptr<juce::ListBox> packsList;
    std::unique_ptr<juce::ListBox> presetsList;
    std::unique_ptr<BrowserListBoxModel> packsModel;
    std::unique_ptr<BrowserListBoxModel> presetsModel;
    std::unique_ptr<juce::TextEditor> searchField;
    std::unique_ptr<juce::TextButton> saveButton, saveAsButton, deleteButton, doneButton;
    PresetButtonLookAndFeel buttonLookAndFeel;
    std::unique_ptr<ConfirmDialog> confirmDialog;
    std::unique_ptr<SaveAsDialog> saveAsDialog;
    PresetDirectory* shownPack = nullptr;

    /** Where the pack panel's downloads are queued (the processor's); not owned, may be null. */
    PresetDownloadQueue* downloadQueue = nullptr;

    static constexpr juce::uint32 panelColour = 0xe6003d52;

private:
    /** Scrolls the preset list so that the selected row (the current preset) is in view. */
    void showCurrentPresetRow();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
