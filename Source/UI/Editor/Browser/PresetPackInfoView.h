#pragma once

#include "PresetButtonLookAndFeel.h"
#include "PresetPackInfoViewDelegate.h"
#include "StatusBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PresetDirectory;
struct PackInfo;

//==============================================================================
/**
    The panel of the preset browser that describes one preset pack: picture,
    name, number of presets, description, the web button (the pack's web
    address, opened only through WebBrowserLauncher), and the download state:
    a download button while the pack can be downloaded, the status bar with
    the progress while it downloads.

    The preset manager never marks a pack "can be downloaded" by itself: a pack
    for which nothing was requested yet, that has a package address and whose
    presets are not all on disk, is shown as one that can be downloaded.

    showPack fills the panel; refreshState, called on every editor tick, copies
    the download progress into the status bar and, when the pack's download
    state has changed since, shows the new state. A download that ends without
    installing the pack leaves it downloadable and says so in the status line.

    Message thread only; the pack's state and progress are atomics a download
    thread writes.
*/
class PresetPackInfoView : public juce::Component
{
public:
    PresetPackInfoView();
    ~PresetPackInfoView() override;

    void showPack (PresetDirectory* directory);

    /** Per tick: progress into the status bar; a changed download state is shown. */
    void refreshState();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The 40 x 40 picture of the web button. */
    static juce::Image createWebButtonImage();

    PresetPackInfoViewDelegate* delegate = nullptr;
    std::unique_ptr<juce::ImageComponent> packImage;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::Label> presetCountLabel;
    std::unique_ptr<juce::Label> descriptionLabel;
    std::unique_ptr<juce::TextButton> statusButton;
    std::unique_ptr<juce::TextButton> downloadButton;
    std::unique_ptr<juce::ImageButton> webButton;
    std::unique_ptr<StatusBar> statusBar;
    PresetButtonLookAndFeel lookAndFeel;
    juce::URL webUrl;
    const PackInfo* shownPackInfo = nullptr;

    static constexpr const char* installingText = "INSTALLING ...";
    static constexpr const char* downloadText = "DOWNLOAD PACK";
    static constexpr const char* failedText = "DOWNLOAD FAILED";

private:
    void showState (int state, bool hasPackageAddress);

    /** The state the panel shows for the pack's state: a pack nothing was requested
        for yet, with a package address and presets missing on disk, can be downloaded. */
    int effectiveState (int state, bool hasPackageAddress) const;
    void setStatusColour (juce::Colour colour);

    const PresetDirectory* shownDirectory = nullptr;
    int shownState = -1;
    int readState = -1;
    bool shownHasPackageAddress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPackInfoView)
};
