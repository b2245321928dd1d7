/*
 * Creates the three overlays, records them in `overlays` and starts each one hidden. toggle and
 * getVisibleOverlay work only over that list, so a target outside it is never shown by toggle.
 */
#include "OverlaysManager.h"

OverlaysManager::OverlaysManager (PresetBrowserDelegate* browserDelegate, const juce::XmlElement* logoSvg,
                                  const juce::Image& logoImage, bool showPackInfo, std::vector<juce::String> categoryNames)
{
    alertOverlay = std::make_unique<AlertOverlay>();
    aboutOverlay = std::make_unique<AboutOverlay> (logoSvg, logoImage);
    presetBrowser = std::make_unique<PresetBrowser> (std::move (categoryNames), showPackInfo);
    presetBrowser->browserDelegate = browserDelegate;

    overlays = { alertOverlay.get(), aboutOverlay.get(), presetBrowser.get() };

    for (auto* overlay : overlays)
        overlay->setVisible (false);
}

OverlaysManager::~OverlaysManager()
{
    // The raw pointers in the list go first, so it never points at an overlay that is already
    // freed.
    overlays.clear();
    aboutOverlay.reset();
    presetBrowser.reset();
    alertOverlay.reset();
}

void OverlaysManager::toggle (Overlay* target)
{
    // A null target, or one that is already visible, makes show false, and then the loop hides
    // every overlay.
    const auto show = target != nullptr && ! target->isVisible();

    for (auto* overlay : overlays)
        overlay->setVisible (show && overlay == target);
}

Overlay* OverlaysManager::getVisibleOverlay() const
{
    for (auto* overlay : overlays)
        if (overlay->isVisible())
            return overlay;

    return nullptr;
}
