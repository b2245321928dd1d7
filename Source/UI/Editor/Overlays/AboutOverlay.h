#pragma once

#include "Overlay.h"

#include <memory>

//==============================================================================
/**
    The about panel: the product logo, the product name (Oswald Bold), the
    version and a link to the product's web site, over the whole page area.

    Its panel covers the whole overlay, so a click on it never closes it; the
    header's logo and product-name buttons toggle it. The link opens the web
    site through WebBrowserLauncher and leaves the panel open.
*/
class AboutOverlay : public Overlay
{
public:
    /** logoSvg may be null (not owned; read only here): logoImage is shown instead. */
    AboutOverlay (const juce::XmlElement* logoSvg, const juce::Image& logoImage);
    ~AboutOverlay() override;

    void resized() override;

    /** The component showing the logo (the drawable button or the image component). */
    juce::Component& getLogoComponent() noexcept;

    std::unique_ptr<juce::Component> infoPanel;
    std::unique_ptr<juce::Drawable> logoDrawable;
    std::unique_ptr<juce::DrawableButton> logoButton;
    std::unique_ptr<juce::ImageComponent> logoImageComponent;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::Label> versionLabel;
    std::unique_ptr<juce::HyperlinkButton> webLink;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
