#include "HeaderTestSupport.h"

#include "AboutOverlay.h"
#include "AlertOverlay.h"
#include "BinaryData.h"
#include "DesignFonts.h"
#include "OverlaysManager.h"
#include "WebServiceConfig.h"

#include <gtest/gtest.h>

using namespace HeaderTest;

namespace
{
    /** A window-sized parent the overlays lie in, as in the editor. */
    struct Host : juce::Component
    {
        // Adds the overlay and stretches it over the whole host, as the editor does.
        explicit Host (juce::Component& overlay, int width = 400, int height = 200)
        {
            setSize (width, height);
            addAndMakeVisible (overlay);
            overlay.setBounds (getLocalBounds());
        }
    };
}

TEST (OverlayTest, ClickOutsideThePanelHidesItEdgesIncluded)
{
    Overlay overlay;
    Host host (overlay);
    UITest::EventDriver driver (host);

    struct Case { const char* name; juce::Point<float> at; bool staysVisible; };
    // The panel spans x 20 to 119 and y 10 to 59, so x 120 and y 60 already fall outside: left and
    // top edges count as inside, right and bottom ones do not.
    const Case cases[] = {
        { "inside",        { 60.0f, 30.0f },  true },
        { "left edge",     { 20.0f, 30.0f },  true },
        { "top edge",      { 60.0f, 10.0f },  true },
        { "last column",   { 119.0f, 30.0f }, true },
        { "right edge",    { 120.0f, 30.0f }, false },
        { "bottom edge",   { 60.0f, 60.0f },  false },
        { "left of it",    { 19.0f, 30.0f },  false },
        { "far away",      { 300.0f, 150.0f }, false },
    };

    for (const auto& c : cases)
    {
        // Visibility and the panel are reset each pass, since a click outside hides the overlay.
        overlay.setVisible (true);
        overlay.contentBounds = { 20, 10, 100, 50 };
        driver.click (c.at);
        EXPECT_EQ (overlay.isVisible(), c.staysVisible) << c.name;
    }

    overlay.setVisible (true);
    overlay.contentBounds = {};
    driver.click ({ 0.0f, 0.0f });
    EXPECT_FALSE (overlay.isVisible()) << "an empty panel hides on any click";
}

TEST (OverlayTest, PanelAlphaFollowsTheOpacity)
{
    // Alpha is the opacity clamped to 0..1 times 255, rounded: 0.85 gives 216.75, so 217, and 0.95
    // gives 242.25, so 242.
    const std::pair<float, int> cases[] = { { 0.0f, 0 }, { -1.0f, 0 }, { 0.85f, 217 }, { 0.95f, 242 }, { 1.0f, 255 }, { 3.0f, 255 } };

    for (const auto& [opacity, alpha] : cases)
    {
        EXPECT_EQ (Overlay::getPanelColour (opacity).getAlpha(), alpha) << opacity;
        // Only the alpha changes with opacity; the colour itself stays the same.
        EXPECT_EQ (Overlay::getPanelColour (opacity).withAlpha ((juce::uint8) 255), juce::Colour (0xff1d1d1d));
    }

    Overlay overlay;
    overlay.setSize (200, 100);
    const auto image = UITest::writeSnapshot (overlay, "overlay-panel");
    EXPECT_EQ (image.getPixelAt (100, 50).getAlpha(), 217);
    // The centre has the default panel alpha, the corner less, because the panel is drawn with
    // rounded corners.
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 217) << "the corner is rounded";
}

TEST (AlertOverlayTest, ShowsTheMessageAndAnyClickHidesIt)
{
    AlertOverlay alert;
    Host host (alert, 1120, 450);
    alert.setVisible (false);
    UITest::EventDriver driver (host);

    alert.showMessage ("Preset saved");
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), "Preset saved");

    auto* label = dynamic_cast<juce::Label*> (alert.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // The message label fills the whole alert, with its font 0.08 of the height: 450 x 0.08 = 36.
    EXPECT_EQ (label->getBounds(), alert.getLocalBounds());
    EXPECT_NEAR (label->getFont().getHeight(), 450.0f * 0.08f, 0.01f);

    // Even a click on the text hides the alert.
    driver.click ({ 560.0f, 225.0f });   // on the text
    EXPECT_FALSE (alert.isVisible());

    // An empty message still hides on a click.
    alert.showMessage ({});
    driver.click ({ 5.0f, 5.0f });
    EXPECT_FALSE (alert.isVisible());
}

TEST (AboutOverlayTest, LayoutFontsAndTexts)
{
    juce::XmlElement svg ("svg");
    AboutOverlay about (&svg, {});
    about.setSize (1120, 450);

    EXPECT_EQ (about.webLink->getBounds(), juce::Rectangle<int> (0, 410, 1120, 50));
    EXPECT_EQ (about.infoPanel->getBounds(), juce::Rectangle<int> (0, 0, 1120, 225));
    EXPECT_EQ (&about.getLogoComponent(), about.logoButton.get());
    // An 81-pixel square logo centred across the width: (1120 - 81) / 2 = 519.5, truncated to 519.
    EXPECT_EQ (about.logoButton->getBounds(), juce::Rectangle<int> (519, 0, 81, 81));
    EXPECT_EQ (about.logoImageComponent->getBounds(), juce::Rectangle<int> (519, 0, 81, 81));
    EXPECT_EQ (about.nameLabel->getBounds(), juce::Rectangle<int> (0, 81, 1120, 56));
    // The version label starts at 129, inside the 56-pixel name label that ends at 137.
    EXPECT_EQ (about.versionLabel->getBounds(), juce::Rectangle<int> (0, 129, 1120, 28));
    EXPECT_NEAR (about.versionLabel->getFont().getHeight(), 32.4f, 0.01f);
    EXPECT_NEAR (about.nameLabel->getFont().getHeight(), 44.55f, 0.01f);
    // The name uses the bold typeface from the shared design fonts.
    EXPECT_EQ (about.nameLabel->getFont().getTypefacePtr(), DesignFonts::getInstance()->getTypeface (DesignFonts::Face::bold));

    EXPECT_EQ (about.nameLabel->getText(), "KALVOR Multiband Compressor");
    EXPECT_TRUE (about.versionLabel->getText().endsWith ("1.2.0"));
    EXPECT_EQ (about.versionLabel->findColour (juce::Label::textColourId), juce::Colour (0xff00b8f8));

    AboutOverlay withoutSvg (nullptr, {});
    withoutSvg.setSize (1120, 450);
    EXPECT_EQ (&withoutSvg.getLogoComponent(), withoutSvg.logoImageComponent.get());
    EXPECT_EQ (withoutSvg.logoImageComponent->getBounds(), juce::Rectangle<int> (519, 0, 81, 81));
    // With no SVG, the image component stands in as the logo and the button is never added.
    EXPECT_EQ (withoutSvg.logoButton->getParentComponent(), nullptr);
}

TEST (AboutOverlayTest, StaysOpenOnClicksAndOpensTheWebSiteThroughTheLauncher)
{
    AboutOverlay about (nullptr, {});
    Host host (about, 1120, 450);
    UITest::EventDriver driver (host);

    // A click on the About overlay itself does not hide it.
    driver.click ({ 20.0f, 300.0f });
    EXPECT_TRUE (about.isVisible());

    LaunchRecorder recorder;
    // Only the fifth address matters here: it is the one the web link opens.
    WebServiceConfig::setAddressesForTesting ({ {}, {}, {}, {}, "https://www.example.com/compressor", "https://www.example.com/update?product=" });
    driver.click (driver.centreOf (*about.webLink));
    // The launcher recorder captures the address instead of a browser opening, and About stays
    // open.
    EXPECT_EQ (recorder.waitForAddresses(), juce::StringArray ("https://www.example.com/compressor"));
    EXPECT_TRUE (about.isVisible());
    WebServiceConfig::clearTestOverride();
}

TEST (AboutOverlayTest, SnapshotShowsTheLogoAndTheName)
{
    // Parses the embedded application SVG to build a logo button from real artwork.
    auto logo = juce::parseXML (juce::String::fromUTF8 (BinaryData::APP_svg, BinaryData::APP_svgSize));
    ASSERT_NE (logo, nullptr);

    AboutOverlay about (logo.get(), {});
    about.setSize (1120, 450);
    const auto image = UITest::writeSnapshot (about, "about-overlay");

    EXPECT_TRUE (UITest::anyNear (image, about.logoButton->getBounds(), juce::Colour (0xffffa600), 30));
    EXPECT_TRUE (UITest::anyNear (image, about.nameLabel->getBounds(), juce::Colours::white, 30));
    EXPECT_TRUE (UITest::anyNear (image, about.versionLabel->getBounds().reduced (0, 4), juce::Colour (0xff00b8f8), 30));
}

TEST (OverlaysManagerTest, AtMostOneOverlayIsVisible)
{
    OverlaysManager manager (nullptr, nullptr, {}, false, {});
    auto* about = manager.aboutOverlay.get();
    auto* browser = manager.presetBrowser.get();

    // The manager holds the alert, About and browser in that order.
    ASSERT_EQ (manager.overlays, (std::vector<Overlay*> { manager.alertOverlay.get(), about, browser }));
    EXPECT_EQ (manager.getVisibleOverlay(), nullptr);

    manager.toggle (browser);
    EXPECT_EQ (manager.getVisibleOverlay(), browser);

    // Toggling another overlay hides the one shown before.
    manager.toggle (about);
    EXPECT_EQ (manager.getVisibleOverlay(), about);
    EXPECT_FALSE (browser->isVisible());

    manager.toggle (about);
    EXPECT_EQ (manager.getVisibleOverlay(), nullptr);

    manager.alertOverlay->showMessage ("x");
    // Opening the browser also hides a shown alert; the second toggle closes the browser, leaving
    // nothing visible.
    manager.toggle (browser);
    EXPECT_FALSE (manager.alertOverlay->isVisible());
    manager.toggle (browser);

    for (auto* overlay : manager.overlays)
        EXPECT_FALSE (overlay->isVisible());
}

TEST (OverlaysManagerTest, HeaderTogglesAboutAndBrowserAndReportsOnlyAClosedBrowser)
{
    UITest::setDesignScale (500.0f, 500.0f);
    UITest::ProcessorFixture fixture;
    EditorStandIn editor (fixture.getProcessor());
    auto header = makeHeader();
    header->delegate = &editor;
    header->setSize (1120, 48);
    UITest::EventDriver driver (*header);

    auto& manager = *header->overlaysManager;
    auto* about = manager.aboutOverlay.get();
    auto* browser = header->presetBrowser;

    driver.click (driver.centreOf (*header->logoImageButton));
    EXPECT_EQ (manager.getVisibleOverlay(), about);
    // The app name toggles About closed as well.
    driver.click (driver.centreOf (*header->appNameButton));
    EXPECT_EQ (manager.getVisibleOverlay(), nullptr);

    driver.click (driver.centreOf (*header->presetNameButton));
    EXPECT_EQ (manager.getVisibleOverlay(), browser);
    // Opening the browser reports nothing to the delegate.
    EXPECT_TRUE (editor.calls.isEmpty());

    // The logo while the browser is open: About opens, the browser closes unreported.
    driver.click (driver.centreOf (*header->logoImageButton));
    EXPECT_EQ (manager.getVisibleOverlay(), about);
    EXPECT_TRUE (editor.calls.isEmpty());

    driver.click (driver.centreOf (*header->presetNameButton));
    EXPECT_EQ (manager.getVisibleOverlay(), browser);
    driver.click (driver.centreOf (*header->presetNameButton));
    EXPECT_EQ (manager.getVisibleOverlay(), nullptr);
    // Only closing the browser with its own button is reported, and just once.
    EXPECT_EQ (editor.calls, juce::StringArray ("presetBrowserClosed"));
}
