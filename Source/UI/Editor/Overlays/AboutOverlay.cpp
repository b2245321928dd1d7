/*
 * Builds the about overlay: an info panel in the top half holding the logo, product name and
 * version, and a website link near the bottom. When SVG data is given, the logo is a drawable on a
 * button; otherwise it is the plain image. Only the chosen logo is added to the panel, and
 * getLogoComponent relies on that. resized sizes everything from the overlay's height.
 */
#include "AboutOverlay.h"

#include "AppNameButtonLookAndFeel.h"
#include "DesignFonts.h"
#include "ProductWebLinks.h"
#include "WebBrowserLauncher.h"

AboutOverlay::AboutOverlay (const juce::XmlElement* logoSvg, const juce::Image& logoImage)
    : infoPanel (std::make_unique<juce::Component>()),
      logoButton (std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageStretched)),
      logoImageComponent (std::make_unique<juce::ImageComponent>()),
      nameLabel (std::make_unique<juce::Label>()),
      versionLabel (std::make_unique<juce::Label>()),
      // The link carries no URL of its own: JUCE would open it directly. The click
      // goes through the launcher instead, which checks the address first.
      webLink (std::make_unique<juce::HyperlinkButton> (ProductWebLinks::websiteName, juce::URL()))
{
    opacity = 0.85f;

    logoImageComponent->setImagePlacement (juce::RectanglePlacement::centred);
    webLink->onClick = [] { WebBrowserLauncher::open (ProductWebLinks::get().websiteAddress); };

    // The image component is the default logo; the SVG branch below replaces it.
    juce::Component* logo = logoImageComponent.get();

    if (logoSvg != nullptr)
        logoDrawable = juce::Drawable::createFromSVG (*logoSvg);

    if (logoSvg != nullptr)
    {
        // A logo file that does not parse leaves the button empty.
        logoButton->setImages (logoDrawable.get());
        logo = logoButton.get();
    }
    else
    {
        logoImageComponent->setImage (logoImage);
    }

    // Only the chosen logo gets a parent, which is how getLogoComponent tells which one is shown.
    infoPanel->addAndMakeVisible (logo);
    addAndMakeVisible (*infoPanel);
    infoPanel->addAndMakeVisible (*nameLabel);
    infoPanel->addAndMakeVisible (*versionLabel);
    addAndMakeVisible (*webLink);

    nameLabel->setText (AppNameButtonLookAndFeel::productName, juce::dontSendNotification);
    nameLabel->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    nameLabel->setJustificationType (juce::Justification::centred);

    versionLabel->setText (juce::String (ProductWebLinks::versionPrefix) + AppNameButtonLookAndFeel::productVersion, juce::dontSendNotification);
    versionLabel->setColour (juce::Label::textColourId, juce::Colour (0xff00b8f8));
    versionLabel->setJustificationType (juce::Justification::centred);

    webLink->setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xff00b8f8));
    webLink->setJustificationType (juce::Justification::centred);
}

AboutOverlay::~AboutOverlay()
{
    // Children go before the drawable the logo button shows (the button keeps a copy).
    webLink.reset();
    versionLabel.reset();
    nameLabel.reset();
    logoImageComponent.reset();
    logoButton.reset();
    logoDrawable.reset();
    infoPanel.reset();
}

// Returns the button only when the constructor placed it in the panel, that is, when SVG data was
// given.
juce::Component& AboutOverlay::getLogoComponent() noexcept
{
    if (logoButton->getParentComponent() != nullptr)
        return *logoButton;

    return *logoImageComponent;
}

void AboutOverlay::resized()
{
    contentBounds = getLocalBounds();
    const auto content = contentBounds;

    // For a height of 450, q is 50, so the link starts at y 410 and the panel takes the top 225.
    const auto q = content.getHeight() / 9;
    webLink->setBounds (content.getX(), (int) ((float) content.getHeight() - (float) q * 0.8f), content.getWidth(), q);

    infoPanel->setBounds (content.getX(), content.getY(), content.getWidth(), content.getHeight() / 2);

    // The logo side o is 18% of the height (81 for 450), centred in the panel. Both logo
    // components get the same bounds, so the shown one is placed either way.
    const auto o = 0.18f * (float) getHeight();
    const auto t = (int) o;
    const auto logoX = (int) ((float) (infoPanel->getWidth() / 2) - 0.5f * o);
    logoButton->setBounds (logoX, 0, t, t);
    logoImageComponent->setBounds (logoX, 0, t, t);

    const auto halfHeight = content.getHeight() / 2;
    nameLabel->setBounds (0, logoImageComponent->getBottom(), content.getWidth(), halfHeight / 4);
    // The version label rises 8 px into the name label. The name label is a quarter of the panel's
    // height and the version label an eighth.
    versionLabel->setBounds (0, nameLabel->getBottom() - 8, content.getWidth(), halfHeight / 8);

    // Fonts scale with o, light at 40% and bold at 55%, giving 32.4 and 44.55 when o is 81. The
    // labels are set only when their font changes, the link every time.
    const auto lightFont = DesignFonts::makeFont (DesignFonts::Face::light, 0.4f * o);
    const auto boldFont = DesignFonts::makeFont (DesignFonts::Face::bold, 0.55f * o);

    if (versionLabel->getFont() != lightFont)
        versionLabel->setFont (lightFont);

    webLink->setFont (lightFont, true, juce::Justification::centred);

    if (nameLabel->getFont() != boldFont)
        nameLabel->setFont (boldFont);
}
