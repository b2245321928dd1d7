#pragma once

#include "BrowserListBoxModel.h"
#include "Overlay.h"
#include "PresetBrowserDelegate.h"

#include <memory>
#include <vector>

class Preset;
class PresetDirectory;

//==============================================================================
/**
    The preset browser overlay: a list of preset folders and packs and a list
    of presets over the page area. It does no preset work itself: every action
    goes to browserDelegate (the header), and its owner feeds the lists back
    through setPackItems, setPresetItems and selectPreset.

    This is the browser's core (lists, selection and the owner's hooks); the
    search field, category toggles, buttons, dialogs and pack panel build on it.
*/
class PresetBrowser : public Overlay,
                      public BrowserListBoxModelDelegate
{
public:
    PresetBrowser (std::vector<juce::String> categoryNames, bool showPackInfo);
    ~PresetBrowser() override;

    /** The folders and packs of the folder list (not owned). */
    void setPackItems (const std::vector<PresetDirectory*>& directories);

    /** The presets of the preset list (not owned): those that pass the current filters. */
    void setPresetItems (const std::vector<Preset*>& presets);

    /** Shows the preset as the current one: selects its row (which reports it like
        a user's choice when the row changes); a preset not listed clears the selection. */
    void selectPreset (Preset* preset);

    /** Both lists update their content. */
    void refreshLists();

    /** Called on every editor tick: refreshes the download progress of the pack shown. */
    void refreshDownloadProgress();

    void rowSelected (BrowserListBoxModel* model, PresetObject* item, int row) override;
    void favouriteToggled (PresetObject* item) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    PresetBrowserDelegate* browserDelegate = nullptr;
    const bool showPackInfo;
    const std::vector<juce::String> categoryNames;

    std::unique_ptr<juce::ListBox> packsList;
    std::unique_ptr<juce::ListBox> presetsList;
    std::unique_ptr<BrowserListBoxModel> packsModel;
    std::unique_ptr<BrowserListBoxModel> presetsModel;

    static constexpr juce::uint32 panelColour = 0xe6003d52;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
