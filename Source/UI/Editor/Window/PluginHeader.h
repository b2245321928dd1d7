#pragma once

#include "AppNameButtonLookAndFeel.h"
#include "OverlaysManager.h"
#include "PluginHeaderDelegate.h"
#include "PresetBrowserDelegate.h"
#include "PresetButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

class PresetManager;

//==============================================================================
/**
    The strip across the top of the editor: logo, product name and version,
    the preset navigator (previous, preset name, next), randomise, undo and
    redo, the help button and the web-site button; the update indicator takes
    the product name's place when a newer version is published.

    The header does no preset or parameter work itself: every action goes to
    the editor through `delegate` (nothing happens while it is null). It owns
    the OverlaysManager (about panel, preset browser, message panel) and is the
    preset browser's delegate. Web addresses are opened only through
    WebBrowserLauncher, which refuses anything but a plain https address.

    Message thread only. The editor copies the processor's fetched texts into
    messageText and latestVersionText and calls update() on every tick.
*/
class PluginHeader : public juce::Component,
                     public PresetBrowserDelegate
{
public:
    PluginHeader (const juce::XmlElement* logoSvg, const juce::Image& logoImage, const juce::Image& aboutLogoImage,
                  std::vector<juce::String> categoryNames, bool showPackInfo, std::string productCode);
    ~PluginHeader() override;

    void resized() override;

    /** Hands the presets to the preset browser's list (previous and next step through its rows). */
    void setPresetList (const std::vector<Preset*>& presets);

    /** Shows the name, with a leading "*" while the preset manager reports the preset modified. */
    void setPresetName (const juce::String& name);

    void toggleAboutOverlay();
    void togglePresetBrowser();

    /** Selects the next (+1) or previous (-1) row of the browser's preset list, wrapping at both ends. */
    void selectAdjacentPreset (int step);

    /** The per-tick refresh: preset name and modified mark, download progress,
        help button and update indicator. */
    void update();

    /** True when the version text is newer than this product's version. */
    static bool isNewerThanProductVersion (const juce::String& versionText);

    /** A size x size ARGB image with the path stroked in white, thickness size / 30 * strokeFactor. */
    static juce::Image createIconImage (const juce::Path& path, float size, float strokeFactor);

    //==============================================================================
    // PresetBrowserDelegate
    void directorySelected (PresetDirectory* directory) override;
    void presetSelected (Preset* preset) override;
    void savePreset() override;
    void savePresetAs (const juce::String& presetName, const std::vector<juce::String>& categories) override;
    void deleteCurrentPreset() override;
    void categoryFilterChanged (const std::vector<juce::String>& categories) override;
    void searchTextChanged (const juce::String& searchText) override;
    void favouritesChanged (Preset* preset) override;

    //==============================================================================
    std::unique_ptr<OverlaysManager> overlaysManager;
    PresetBrowser* presetBrowser = nullptr;
    juce::String messageText;
    juce::String latestVersionText;
    PresetManager* presetManager = nullptr;
    PluginHeaderDelegate* delegate = nullptr;

    std::unique_ptr<juce::ImageButton> logoImageButton;
    std::unique_ptr<juce::DrawableButton> logoButton;
    std::unique_ptr<juce::DrawableButton> helpButton;
    std::unique_ptr<juce::DrawableButton> websiteButton;
    std::unique_ptr<juce::TextButton> appNameButton;
    std::unique_ptr<juce::TextButton> updateButton;
    std::unique_ptr<juce::ImageButton> randomiseButton;
    std::unique_ptr<juce::ImageButton> undoButton;
    std::unique_ptr<juce::ImageButton> redoButton;
    AppNameButtonLookAndFeel appNameLookAndFeel;
    std::unique_ptr<juce::Component> presetNavigator;
    std::unique_ptr<juce::TextButton> presetNameButton;
    PresetButtonLookAndFeel presetButtonLookAndFeel;
    std::unique_ptr<juce::ArrowButton> previousButton;
    std::unique_ptr<juce::ArrowButton> nextButton;
    juce::String lastSaveAsName;

private:
    void showPresetName();
    void hideOtherEditorOverlays();
    void openHelpAddress();

    const std::string productCode;
    juce::String presetName;
    bool presetNameFromCurrentPreset = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHeader)
};
