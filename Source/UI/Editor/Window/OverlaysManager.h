#pragma once

#include "AboutOverlay.h"
#include "AlertOverlay.h"
#include "PresetBrowser.h"

#include <memory>
#include <vector>

//==============================================================================
/**
    Owns the three overlays the header switches between: the message overlay,
    the about overlay and the preset browser, kept in that order in `overlays`.

    toggle() shows one of them and hides the others, so at most one is visible.
    The editor adds them to its component tree; the manager only owns them.
*/
class OverlaysManager
{
public:
    OverlaysManager (PresetBrowserDelegate* browserDelegate, const juce::XmlElement* logoSvg,
                     const juce::Image& logoImage, bool showPackInfo, std::vector<juce::String> categoryNames);
    virtual ~OverlaysManager();

    /** Makes the target visible when it was hidden and hides every other overlay;
        a target that was visible is hidden with the rest. */
    void toggle (Overlay* target);

    /** The overlay that is visible, or null. */
    Overlay* getVisibleOverlay() const;

    std::vector<Overlay*> overlays;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    std::unique_ptr<PresetBrowser> presetBrowser;
    std::unique_ptr<AlertOverlay> alertOverlay;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlaysManager)
};
