/*
 * Builds the header's buttons and its OverlaysManager, lays them out from the design's margin
 * unit, and turns clicks into overlay toggles or into calls on the delegate. Preset browser
 * callbacks arrive here through PresetBrowserDelegate and are passed on to the delegate; they do
 * nothing while the delegate (and, where needed, the preset manager) is null. update() is the
 * per-tick step: it keeps the shown preset name in line with the preset manager's flags, refreshes
 * download progress, and reveals the help and update buttons once their texts arrive. The
 * destructor detaches the look-and-feels and frees the children before the overlays manager.
 */
#include "PluginHeader.h"

#include "DesignScale.h"
#include "DicePath.h"
#include "PresetManager.h"
#include "ProductWebLinks.h"
#include "StartupWebQuery.h"
#include "UndoPath.h"
#include "WebBrowserLauncher.h"

#include <algorithm>

namespace
{
    // A circle outline with a question mark and its dot, white, on a 24 x 24 view box.
    const char* const helpIconSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">
  <circle cx="12" cy="12" r="10.6" fill="none" stroke="#ffffff" stroke-width="1.6"/>
  <path d="M8.9 9.3 C8.9 7.4 10.3 6.1 12.1 6.1 C13.9 6.1 15.2 7.3 15.2 8.9 C15.2 10.3 14.4 11 13.4 11.6 C12.5 12.1 12.1 12.7 12.1 13.7 L12.1 14.6"
        fill="none" stroke="#ffffff" stroke-width="1.7" stroke-linecap="round"/>
  <circle cx="12.1" cy="17.7" r="1.15" fill="#ffffff"/>
</svg>)svg";

    // The maker's mark: three band bars in the band colours under the accent-coloured transfer curve.
    const char* const brandIconSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="177.79" height="177.79" viewBox="0 0 177.79 177.79">
  <circle cx="88.895" cy="88.895" r="84" fill="#252525" stroke="#00b8f8" stroke-width="6"/>
  <rect x="42" y="92" width="24" height="44" rx="4" fill="#ff6759"/>
  <rect x="77" y="72" width="24" height="64" rx="4" fill="#ffa600"/>
  <rect x="112" y="52" width="24" height="84" rx="4" fill="#ffcc00"/>
  <path d="M36 118 L88 66 L142 48" fill="none" stroke="#00b8f8" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>
</svg>)svg";

    // Returns null when the text does not parse as XML; the caller then leaves the button without
    // images.
    std::unique_ptr<juce::Drawable> parseSvg (const char* text)
    {
        if (auto xml = juce::parseXML (juce::String::fromUTF8 (text)))
            return juce::Drawable::createFromSVG (*xml);

        return {};
    }

    // The same image is used for the normal, over and down states, which differ only in opacity
    // (1, 0.9, 0.6) with no overlay colour. resizeToImage lets the button take the image's size.
    void setButtonImage (juce::ImageButton& button, const juce::Image& image, bool resizeToImage)
    {
        button.setImages (resizeToImage, true, true,
                          image, 1.0f, juce::Colour (0x00000000),
                          image, 0.9f, juce::Colour (0x00000000),
                          image, 0.6f, juce::Colour (0x00000000),
                          0.0f);
    }
}

//==============================================================================
PluginHeader::PluginHeader (const juce::XmlElement* logoSvg, const juce::Image& logoImage, const juce::Image& aboutLogoImage,
                            std::vector<juce::String> categoryNames, bool showPackInfo, std::string code)
    : productCode (std::move (code))
{
    // The header itself becomes the preset browser's delegate. presetBrowser, set below, is a
    // non-owning pointer into this manager.
    overlaysManager = std::make_unique<OverlaysManager> (this, logoSvg, aboutLogoImage, showPackInfo, std::move (categoryNames));

    logoImageButton = std::make_unique<juce::ImageButton>();
    logoButton = std::make_unique<juce::DrawableButton> ("APP", juce::DrawableButton::ImageStretched);
    helpButton = std::make_unique<juce::DrawableButton> ("Help", juce::DrawableButton::ImageStretched);
    websiteButton = std::make_unique<juce::DrawableButton> (ProductWebLinks::websiteName, juce::DrawableButton::ImageStretched);
    appNameButton = std::make_unique<juce::TextButton>();
    updateButton = std::make_unique<juce::TextButton> (ProductWebLinks::updateText);
    randomiseButton = std::make_unique<juce::ImageButton>();
    undoButton = std::make_unique<juce::ImageButton>();
    redoButton = std::make_unique<juce::ImageButton>();
    presetNavigator = std::make_unique<juce::Component>();
    presetNameButton = std::make_unique<juce::TextButton>();
    previousButton = std::make_unique<juce::ArrowButton> ("previous", 0.5f, juce::Colour (0xffffffff));
    nextButton = std::make_unique<juce::ArrowButton> ("next", 0.0f, juce::Colour (0xffffffff));
    presetBrowser = overlaysManager->presetBrowser.get();

    // The parsed drawables are temporaries freed at the end of each if, because
    // DrawableButton::setImages keeps its own copies.
    if (auto help = parseSvg (helpIconSvg))
        helpButton->setImages (help.get());

    if (auto brand = parseSvg (brandIconSvg))
        websiteButton->setImages (brand.get());

    // An SVG logo goes on the drawable button; without one, the bitmap logo goes on the image
    // button. Only the chosen button becomes a child, although resized gives bounds to both.
    if (logoSvg != nullptr)
    {
        if (auto logo = juce::Drawable::createFromSVG (*logoSvg))
            logoButton->setImages (logo.get());

        addAndMakeVisible (*logoButton);
    }
    else
    {
        setButtonImage (*logoImageButton, logoImage, false);
        addAndMakeVisible (*logoImageButton);
    }

    {
        // The icons are drawn in a 100 x 100 box. The redo path is the undo path mirrored by x' =
        // 100 - x, so a point at x 20 lands at x 80.
        const juce::Rectangle<float> box (0.0f, 0.0f, 100.0f, 100.0f);
        const auto dicePath = DicePath().createPath (box.getX(), box.getY(), box.getWidth(), box.getHeight());
        const auto undoPath = UndoPath().createPath (box.getX(), box.getY(), box.getWidth(), box.getHeight());
        auto redoPath = undoPath;
        redoPath.applyTransform (juce::AffineTransform (-1.0f, 0.0f, 100.0f, 0.0f, 1.0f, 0.0f));

        setButtonImage (*randomiseButton, createIconImage (dicePath, 100.0f, 1.0f), true);
        setButtonImage (*undoButton, createIconImage (undoPath, 100.0f, 1.5f), true);
        setButtonImage (*redoButton, createIconImage (redoPath, 100.0f, 1.5f), true);
    }

    for (auto* child : std::initializer_list<juce::Component*> { appNameButton.get(), helpButton.get(), websiteButton.get(),
                                                                 updateButton.get(), randomiseButton.get(), undoButton.get(),
                                                                 redoButton.get() })
        addAndMakeVisible (child);

    // Help and update stay hidden until update() finds their texts; undo and redo start disabled.
    helpButton->setVisible (false);
    updateButton->setVisible (false);
    undoButton->setEnabled (false);
    redoButton->setEnabled (false);

    addAndMakeVisible (*presetNavigator);
    presetNavigator->addAndMakeVisible (*previousButton);
    presetNavigator->addAndMakeVisible (*presetNameButton);
    presetNavigator->addAndMakeVisible (*nextButton);

    appNameButton->setLookAndFeel (&appNameLookAndFeel);
    appNameButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    appNameButton->setColour (juce::TextButton::textColourOnId, juce::Colour (0x00000000));
    appNameButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff1d1d1d));

    updateButton->setLookAndFeel (&presetButtonLookAndFeel);
    updateButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffff6759));
    updateButton->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff6759));
    updateButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff1d1d1d));

    presetNameButton->setLookAndFeel (&presetButtonLookAndFeel);
    presetNameButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1d1d1d));
    presetNameButton->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff808080));
    presetNameButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff1d1d1d));

    logoButton->onClick = [this] { toggleAboutOverlay(); };
    logoImageButton->onClick = [this] { toggleAboutOverlay(); };
    appNameButton->onClick = [this] { toggleAboutOverlay(); };
    previousButton->onClick = [this] { selectAdjacentPreset (-1); };
    presetNameButton->onClick = [this] { togglePresetBrowser(); };
    nextButton->onClick = [this] { selectAdjacentPreset (1); };
    randomiseButton->onClick = [this] { if (delegate != nullptr) delegate->randomiseParameters(); };
    undoButton->onClick = [this] { if (delegate != nullptr) delegate->undo(); };
    redoButton->onClick = [this] { if (delegate != nullptr) delegate->redo(); };

    // The product code is copied into the lambda and URL-escaped before it is appended, so spaces
    // and reserved characters in it arrive encoded.
    updateButton->onClick = [code = juce::String (productCode)]
    {
        // The launcher refuses anything but a plain https address (no shell, no other scheme).
        WebBrowserLauncher::open (ProductWebLinks::get().updateAddressPrefix + juce::URL::addEscapeChars (code, true));
    };

    websiteButton->onClick = [] { WebBrowserLauncher::open (ProductWebLinks::get().websiteAddress); };
}

PluginHeader::~PluginHeader()
{
    // The buttons stop pointing at the look-and-feel members before anything is destroyed,
    // whatever the member order. The children are then freed in a fixed order: the navigator's
    // buttons before the navigator, and the raw presetBrowser pointer is cleared before the
    // manager that owns it.
    presetNameButton->setLookAndFeel (nullptr);
    appNameButton->setLookAndFeel (nullptr);
    updateButton->setLookAndFeel (nullptr);

    previousButton.reset();
    nextButton.reset();
    presetNameButton.reset();
    presetNavigator.reset();
    redoButton.reset();
    undoButton.reset();
    randomiseButton.reset();
    updateButton.reset();
    appNameButton.reset();
    websiteButton.reset();
    helpButton.reset();
    logoButton.reset();
    logoImageButton.reset();

    presetBrowser = nullptr;
    overlaysManager.reset();
}

//==============================================================================
juce::Image PluginHeader::createIconImage (const juce::Path& path, float size, float strokeFactor)
{
    // The image is at least 1 pixel square, so a size below 1 still makes a valid image, and it
    // starts cleared to transparent. The stroke scales with size: size 100 with factor 1.5 gives
    // 100 / 30 * 1.5 = 5 pixels, and factor 1 gives about 3.3.
    const auto pixels = juce::jmax (1, (int) size);
    juce::Image image (juce::Image::ARGB, pixels, pixels, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xffffffff));
    g.strokePath (path, juce::PathStrokeType (size / 30.0f * strokeFactor, juce::PathStrokeType::mitered,
                                              juce::PathStrokeType::butt));
    return image;
}

bool PluginHeader::isNewerThanProductVersion (const juce::String& versionText)
{
    // Compares against the version carried by the app-name look-and-feel.
    return StartupWebQuery::isNewerVersion (versionText, AppNameButtonLookAndFeel::productVersion);
}

//==============================================================================
void PluginHeader::resized()
{
    // u is the design's margin unit: m1 pads left and right, m2 pads top and bottom, and H is the
    // content height that every square button uses. For example, a height of 40 with u 4 gives m1
    // 4, m2 8 and H 24.
    const auto u = DesignScale::getMarginUnit();
    const auto m1 = (int) u;
    const auto m2 = (int) (2.0f * u);
    const auto W = juce::jmax (0, getWidth() - 2 * m1);
    const auto H = juce::jmax (0, getHeight() - 2 * m2);
    const auto fW = (float) W, fH = (float) H;

    // The logo sits 2u + m1 in from the left as an H by H square; both logo buttons share these
    // bounds.
    const auto logoX = (int) (2.0f * u + (float) m1);
    logoButton->setBounds (logoX, m2, H, H);
    logoImageButton->setBounds (logoX, m2, H, H);

    const auto helpSize = (int) (0.5f * fH);
    // Help is half of H, centred vertically in the content, and placed one H to the left of the
    // website button, which sits flush with the right margin.
    helpButton->setBounds ((int) (fW - 2.0f * fH - (float) m1), (int) ((fH - 0.5f * fH) * 0.5f + (float) m2), helpSize, helpSize);
    websiteButton->setBounds ((int) (fW - fH - (float) m1), m2, H, H);

    // The navigator takes a quarter of the content width, centred. For example, W 800 gives wn 200
    // at x 300 + m1.
    const auto wn = (int) (0.25f * fW);
    const auto xn = (int) ((float) (W - wn) * 0.5f + (float) m1);
    presetNavigator->setBounds (xn, m2, wn, H);

    // The arrows are 0.6 H squares placed in the navigator's own coordinates. The name button
    // fills the space between them, with a 2-pixel gap after the previous arrow and a 4-pixel gap
    // before the next one.
    const auto s = (int) (0.6f * fH);
    const auto arrowY = m2 + (H - s) / 2;
    previousButton->setBounds (0, arrowY, s, s);
    nextButton->setBounds (wn - s, arrowY, s, s);
    presetNameButton->setBounds (juce::Rectangle<int> (juce::Point<int> (previousButton->getRight() + 2, 0),
                                                       juce::Point<int> (nextButton->getX() - 4, H)));

    // The app name and update buttons share one rectangle, from beside the logo to 4 pixels before
    // the navigator. The update button was added later, so it paints above the name once it is
    // visible.
    const auto xa = (int) (2.0f * u + (float) m1 + fH + 4.0f);
    appNameButton->setBounds (xa, m2, xn - xa - 4, H);
    updateButton->setBounds (xa, m2, xn - xa - 4, H);

    // Randomise starts s + wn past the navigator's left edge, which is s pixels after its right
    // edge; undo follows after another gap of s, and redo touches undo.
    randomiseButton->setBounds (xn + s + wn, m2, H, H);
    undoButton->setBounds (randomiseButton->getRight() + s, m2, H, H);
    redoButton->setBounds (undoButton->getRight(), m2, H, H);
}

//==============================================================================
void PluginHeader::setPresetList (const std::vector<Preset*>& presets)
{
    presetBrowser->setPresetItems (presets);
}

void PluginHeader::setPresetName (const juce::String& name)
{
    presetName = name;
    // Records whether the name came with a current preset, so update() can clear it once that
    // preset is gone.
    presetNameFromCurrentPreset = presetManager != nullptr && presetManager->getCurrentPreset() != nullptr;
    showPresetName();
}

void PluginHeader::showPresetName()
{
    const auto modified = presetManager != nullptr && presetManager->presetModified.load();
    // The star is added only to a non-empty name. The text is set only when it changes, because
    // this runs on every tick.
    const auto text = (modified && presetName.isNotEmpty() ? "*" : "") + presetName;

    if (presetNameButton->getButtonText() != text)
        presetNameButton->setButtonText (text);
}

void PluginHeader::hideOtherEditorOverlays()
{
    // Overlays of the editor that the manager does not own (the control editor)
    // close too, so that no two overlays are ever shown together.
    if (auto* editor = getParentComponent())
    {
        const auto& managed = overlaysManager->overlays;

        // Only direct children of the parent are checked; those that are Overlays outside the
        // manager's list are hidden.
        for (auto* child : editor->getChildren())
            if (auto* overlay = dynamic_cast<Overlay*> (child))
                if (std::find (managed.begin(), managed.end(), overlay) == managed.end())
                    overlay->setVisible (false);
    }
}

void PluginHeader::toggleAboutOverlay()
{
    hideOtherEditorOverlays();
    overlaysManager->toggle (overlaysManager->aboutOverlay.get());
}

void PluginHeader::togglePresetBrowser()
{
    hideOtherEditorOverlays();
    overlaysManager->toggle (presetBrowser);

    // Closing the browser is reported to the delegate; opening it is not.
    if (! presetBrowser->isVisible() && delegate != nullptr)
        delegate->presetBrowserClosed();
}

void PluginHeader::selectAdjacentPreset (int step)
{
    // Wraps at both ends. With 5 rows, +1 from row 4 gives 0 and -1 from row 0 gives 4. Any index
    // outside 0 to n-1 gives 0 for +1 and n-1 for -1. With no rows, row is 0 or -1 and nothing is
    // selected.
    auto& model = *presetBrowser->presetsModel;
    const auto n = model.getNumRows();
    const auto i = presetManager != nullptr ? model.indexOf (presetManager->getSelectedPreset()) : -1;

    int row;

    if (step > 0)
        row = i + 1 < n ? i + 1 : 0;
    else
        row = (i - 1 >= 0 && i - 1 < n) ? i - 1 : n - 1;

    // The list's selection change loads the preset (through presetSelected).
    if (row >= 0 && row < n)
        presetBrowser->presetsList->selectRow (row, false, true);
}

void PluginHeader::update()
{
    if (presetManager != nullptr)
    {
        auto* current = presetManager->getCurrentPreset();

        // currentPresetChanged works as a one-shot flag. The name is taken from the current preset
        // (when there is one) and the flag is reset, so later ticks keep whatever setPresetName
        // sets.
        if (presetManager->currentPresetChanged.load())
        {
            if (current != nullptr)
            {
                presetName = current->name;
                presetNameFromCurrentPreset = true;
            }

            presetManager->currentPresetChanged = false;
        }
        else if (presetNameFromCurrentPreset && current == nullptr)
        {
            // The preset shown is gone (deleted): its name leaves the header.
            presetName.clear();
            presetNameFromCurrentPreset = false;
        }

        // The modified mark follows the preset manager on every tick.
        showPresetName();
    }

    // Runs on every tick, whether or not a preset manager is attached.
    presetBrowser->refreshDownloadProgress();

    // The help button appears once messageText is non-empty, and its click then opens that text as
    // an address. Nothing here hides it again.
    if (messageText.isNotEmpty() && ! helpButton->isVisible())
    {
        helpButton->setVisible (true);
        helpButton->onClick = [this] { openHelpAddress(); };
    }

    // The version comparison runs only until the button has been shown.
    if (latestVersionText.isNotEmpty() && ! updateButton->isVisible() && isNewerThanProductVersion (latestVersionText))
        updateButton->setVisible (true);
}

void PluginHeader::openHelpAddress()
{
    // The launcher refuses anything but a plain https address (no shell, no other scheme).
    WebBrowserLauncher::open (messageText);
}

//==============================================================================
void PluginHeader::directorySelected (PresetDirectory* directory)
{
    // The editor shows the folder's presets and marks the selected one (refreshPresetDisplay).
    if (delegate != nullptr)
        delegate->selectDirectory (directory);
}

void PluginHeader::presetSelected (Preset* preset)
{
    if (delegate != nullptr)
        delegate->selectPreset (preset);
}

// With a current preset, a save overwrites it; otherwise it saves a new preset under the last name
// given to savePresetAs, with the manager's category filter.
void PluginHeader::savePreset()
{
    if (delegate == nullptr || presetManager == nullptr)
        return;

    if (auto* current = presetManager->getCurrentPreset())
        delegate->overwritePreset (current);
    else
        delegate->savePresetAs (lastSaveAsName, presetManager->categoryFilter);
}

void PluginHeader::savePresetAs (const juce::String& name, const std::vector<juce::String>& categories)
{
    if (delegate == nullptr)
        return;

    // Remembered so that a later plain save without a current preset reuses this name.
    lastSaveAsName = name;
    delegate->savePresetAs (name, categories);
}

void PluginHeader::deleteCurrentPreset()
{
    if (delegate == nullptr || presetManager == nullptr)
        return;

    // Nothing happens when there is no current preset.
    if (auto* current = presetManager->getCurrentPreset())
        delegate->deletePreset (current);
}

void PluginHeader::categoryFilterChanged (const std::vector<juce::String>& categories)
{
    if (delegate != nullptr)
        delegate->setCategoryFilter (categories);
}

void PluginHeader::searchTextChanged (const juce::String& searchText)
{
    if (delegate != nullptr)
        delegate->setSearchText (searchText);
}

// The preset is not passed on; the delegate is only told that the favourites changed.
void PluginHeader::favouritesChanged (Preset*)
{
    if (delegate != nullptr)
        delegate->favouritesChanged();
}
