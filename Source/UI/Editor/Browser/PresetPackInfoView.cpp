/*
 * Builds and updates the preset browser's pack panel. showPack fills the labels, picture and web
 * button from one directory and records its PackInfo; refreshState then polls that PackInfo's
 * atomic progress and state on each tick. Both paths pass the raw state through effectiveState,
 * which may promote a pack to downloadable, and then to showState, which decides whether the
 * status button, status bar and download button are visible and what colour they take. The
 * download button only forwards to the delegate, and the web button hands the stored address to
 * WebBrowserLauncher.
 */
#include "PresetPackInfoView.h"

#include "DesignFonts.h"
#include "Preset.h"
#include "PresetDirectory.h"
#include "WebBrowserLauncher.h"
#include "WebUrlPath.h"

#include <algorithm>

namespace
{
    constexpr juce::uint32 accent = 0xff00b8f8;
    constexpr juce::uint32 green = 0xff54bd61;
    constexpr juce::uint32 red = 0xffff6759;

    // Builds the light face at the given height and assigns it only when it differs from the
    // label's current font, so repeated layouts at one size leave the labels alone.
    void setFontIfDifferent (juce::Label& label, float height)
    {
        const auto font = DesignFonts::makeFont (DesignFonts::Face::light, height);

        if (label.getFont() != font)
            label.setFont (font);
    }
}

PresetPackInfoView::PresetPackInfoView()
    : packImage (std::make_unique<juce::ImageComponent>()),
      nameLabel (std::make_unique<juce::Label>()),
      presetCountLabel (std::make_unique<juce::Label>()),
      descriptionLabel (std::make_unique<juce::Label>()),
      statusButton (std::make_unique<juce::TextButton>()),
      downloadButton (std::make_unique<juce::TextButton>()),
      webButton (std::make_unique<juce::ImageButton>()),
      statusBar (std::make_unique<StatusBar>())
{
    statusBar->progress = 0.5f;

    for (auto* child : std::initializer_list<juce::Component*> { nameLabel.get(), presetCountLabel.get(), descriptionLabel.get(),
                                                                 statusButton.get(), statusBar.get(), packImage.get(),
                                                                 downloadButton.get(), webButton.get() })
        addAndMakeVisible (child);

    packImage->setImagePlacement (juce::RectanglePlacement::centred);

    nameLabel->setJustificationType (juce::Justification::centred);
    nameLabel->setMinimumHorizontalScale (0.1f);
    presetCountLabel->setJustificationType (juce::Justification::centred);
    presetCountLabel->setColour (juce::Label::textColourId, juce::Colour (accent));
    descriptionLabel->setJustificationType (juce::Justification::horizontallyJustified);

    statusButton->setButtonText (installingText);
    statusButton->setLookAndFeel (&lookAndFeel);
    setStatusColour (juce::Colour (accent));

    downloadButton->setButtonText (downloadText);
    downloadButton->setLookAndFeel (&lookAndFeel);
    downloadButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1d1d1d));
    downloadButton->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff1d1d1d));
    downloadButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff5d5d5d));
    downloadButton->onClick = [this]
    {
        if (delegate != nullptr)
            delegate->packActionRequested();
    };

    const auto image = createWebButtonImage();
    webButton->setLookAndFeel (&lookAndFeel);
    webButton->setImages (true, true, true,
                          image, 1.0f, juce::Colour (0x00000000),
                          image, 0.7f, juce::Colour (0x00000000),
                          image, 0.4f, juce::Colour (0x00000000));
    // The launcher opens only a well-formed https address, never through a shell.
    webButton->onClick = [this] { WebBrowserLauncher::open (webUrl.toString (true)); };
}

PresetPackInfoView::~PresetPackInfoView()
{
    // The buttons point at the member look-and-feel, which is declared after them and so is
    // destroyed before them; clearing these pointers first keeps the buttons from outliving a
    // look-and-feel they still use.
    statusButton->setLookAndFeel (nullptr);
    downloadButton->setLookAndFeel (nullptr);
    webButton->setLookAndFeel (nullptr);
}

juce::Image PresetPackInfoView::createWebButtonImage()
{
    // A transparent 40 x 40 image holding a dark rounded square, with the link icon stroked in the
    // accent colour at 40/14, about 2.86 px.
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xe61d1d1d));
    g.fillRoundedRectangle (0.0f, 0.0f, 40.0f, 40.0f, 8.0f);
    g.setColour (juce::Colour (accent));
    g.strokePath (WebUrlPath().createPath (0.0f, 0.0f, 40.0f, 40.0f),
                  juce::PathStrokeType (40.0f / 14.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    return image;
}

void PresetPackInfoView::showPack (PresetDirectory* directory)
{
    // A null directory is ignored, and the previous pack stays shown.
    if (directory == nullptr)
        return;

    shownPackInfo = &directory->packInfo;
    shownDirectory = directory;

    int count = 0;

    // Only non-null entries are counted. Zero gives an empty count label rather than "0 presets",
    // and 12 gives "12 presets".
    for (auto* preset : directory->presets)
        if (preset != nullptr)
            ++count;

    if (directory->packImage.isValid())
    {
        packImage->setImage (directory->packImage);
        packImage->setVisible (true);
    }
    else
    {
        packImage->setVisible (false);
    }

    nameLabel->setText (directory->packInfo.packName, juce::dontSendNotification);
    presetCountLabel->setText (count > 0 ? juce::String (count) + " presets" : juce::String(), juce::dontSendNotification);
    descriptionLabel->setText (directory->packInfo.packDescription, juce::dontSendNotification);

    statusBar->setVisible (false);
    // Resetting shownState keeps a "downloading" state left from the previous pack from being read
    // as a failed download of this one. readState holds the raw state, so refreshState reacts only
    // to later changes.
    shownState = -1;
    readState = directory->packInfo.state.load();
    const auto hasPackageAddress = directory->packInfo.packageUrl.toString (false).isNotEmpty();
    showState (effectiveState (readState, hasPackageAddress), hasPackageAddress);

    const auto address = directory->packInfo.webUrl.toString (true);

    if (address.isNotEmpty())
    {
        webUrl = directory->packInfo.webUrl;
        webButton->setVisible (true);
    }
    else
    {
        webButton->setVisible (false);
    }
}

int PresetPackInfoView::effectiveState (int state, bool hasPackageAddress) const
{
    // Only notRequested with a package address is reconsidered; every other state passes through
    // unchanged. The pack counts as downloadable if any non-null preset has an empty or relative
    // path or no file on disk. With three presets and one file deleted, the result is
    // downloadable.
    if (state != PackInfo::notRequested || ! hasPackageAddress || shownDirectory == nullptr)
        return state;

    const auto& presets = shownDirectory->presets;
    const auto missing = std::any_of (presets.begin(), presets.end(), [] (const Preset* preset)
    {
        return preset != nullptr
            && (preset->path.isEmpty() || ! juce::File::isAbsolutePath (preset->path) || ! juce::File (preset->path).existsAsFile());
    });

    return missing ? (int) PackInfo::downloadable : state;
}

void PresetPackInfoView::showState (int state, bool hasPackageAddress)
{
    // This is computed before shownState is overwritten: a move from downloading to downloadable
    // means the download ended without installing the pack.
    const auto failed = shownState == PackInfo::downloading && state == PackInfo::downloadable;

    shownState = state;
    shownHasPackageAddress = hasPackageAddress;
    // Every call first hides the bar and restores the installing text, so each case sets only what
    // differs. A state not listed keeps the buttons' visibility and gets the accent colour.
    statusBar->setVisible (false);
    statusButton->setButtonText (installingText);
    auto colour = juce::Colour (accent);

    switch (state)
    {
        case PackInfo::notRequested:
        case PackInfo::installed:
            statusButton->setVisible (false);
            downloadButton->setVisible (false);
            break;

        case PackInfo::downloadable:
            // After a download that did not install the pack, the status line says so.
            statusButton->setVisible (failed);
            statusButton->setEnabled (false);
            downloadButton->setVisible (true);

            if (failed)
            {
                statusButton->setButtonText (failedText);
                colour = juce::Colour (red);
            }
            break;

        case PackInfo::downloading:
            colour = juce::Colour (green);
            downloadButton->setVisible (false);
            statusButton->setEnabled (false);
            // With a package address the progress bar shows; without one, only the green
            // "INSTALLING ..." line shows.
            statusButton->setVisible (! hasPackageAddress);
            statusBar->setVisible (hasPackageAddress);
            break;

        default:
            break;
    }

    setStatusColour (colour);
}

void PresetPackInfoView::setStatusColour (juce::Colour colour)
{
    // The fill and the toggled-on text share the colour, and the toggled-on fill is brightened by
    // 0.4.
    statusButton->setColour (juce::TextButton::buttonColourId, colour);
    statusButton->setColour (juce::TextButton::textColourOnId, colour);
    statusButton->setColour (juce::TextButton::buttonOnColourId, colour.brighter (0.4f));
}

void PresetPackInfoView::refreshState()
{
    // There is nothing to poll until showPack has recorded a pack.
    if (shownPackInfo == nullptr)
        return;

    const auto progress = shownPackInfo->progress.load();

    // The bar repaints only when the progress has moved, not on every tick.
    if (statusBar->progress != progress)
    {
        statusBar->progress = progress;
        statusBar->repaint();
    }

    const auto state = shownPackInfo->state.load();

    // The state is compared with the raw state last read, not the shown one, so a pack promoted to
    // downloadable is not re-evaluated on every tick.
    if (state != readState)
    {
        readState = state;
        const auto hasPackageAddress = shownPackInfo->packageUrl.toString (false).isNotEmpty();
        showState (effectiveState (state, hasPackageAddress), hasPackageAddress);
    }
}

void PresetPackInfoView::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff1d1d1d));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), (float) getHeight() * 0.015f);
}

void PresetPackInfoView::resized()
{
    // The margin m is 5% of the width. s is the picture's square side (34% of the content width),
    // t the title band (10% of the height), and b and sb the status and download rows (10% and 6%
    // of the content height). For 300 x 500 this gives m 15, content 270 x 484 and s 91.8; the
    // picture is 84 x 84 at (18, 18), the status row sits at y 421 with height 48, and the
    // download row at y 471 with height 29.
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    const auto m = 0.05f * W;
    const auto mi = (int) m;
    const auto cw = (int) (W - 2.0f * m);
    const auto ch = (int) (H - m - 1.0f);
    const auto fmi = (float) mi, fcw = (float) cw, fch = (float) ch;

    const auto s = 0.34f * fcw;
    const auto t = 0.1f * H;
    const auto b = 0.1f * fch;
    const auto sb = 0.06f * fch;
    const auto g = 0.04f * s;
    const auto k = 0.22f * s;

    packImage->setBounds ((int) (fmi + g), (int) (fmi + g), (int) (s - 2.0f * g), (int) (s - 2.0f * g));
    // The web button overlaps the picture's lower right corner, with k being 22% of s.
    webButton->setBounds ((int) (fmi + s - k), (int) (fmi + s - k), (int) (k - 1.2f * g), (int) (k - 1.2f * g));
    nameLabel->setBounds ((int) (fmi + s), mi, (int) (fcw - s), (int) s);
    presetCountLabel->setBounds ((int) (fmi + s), (int) (fmi + s - t), (int) (fcw - s), (int) t);
    descriptionLabel->setBounds (mi, (int) (fmi + s), cw, (int) (fch - s - b - sb));
    statusButton->setBounds (mi, (int) (fmi + fch - b - sb), cw, (int) b);
    // The bar shares the status button's bounds, and showState never makes both visible at once.
    statusBar->setBounds (statusButton->getBounds());
    downloadButton->setBounds (mi, (int) (fmi + fch - sb + 2.0f), cw, (int) sb);

    // For a height of 500, t is 50, so the name is drawn at 45 and the count and description at
    // 30.
    setFontIfDifferent (*nameLabel, 0.9f * t);
    setFontIfDifferent (*presetCountLabel, 0.6f * t);
    setFontIfDifferent (*descriptionLabel, 0.6f * t);
}
