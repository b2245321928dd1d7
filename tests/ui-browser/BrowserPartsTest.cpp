// The preset browser's parts on their own: category toggles, the two dialogs,
// the lists and their rows, the pack information view and the browser's layout
// and actions, with a delegate that records what reaches the header.

#include "BrowserTestSupport.h"

#include "BrowserListBoxItem.h"
#include "CategoriesSelector.h"
#include "ConfirmDialog.h"
#include "DesignScale.h"
#include "Preset.h"
#include "PresetBrowser.h"
#include "PresetDirectory.h"
#include "PresetPackInfoView.h"
#include "SaveAsDialog.h"
#include "StatusBar.h"
#include "UITestSupport.h"
#include "WebBrowserLauncher.h"

#include <gtest/gtest.h>

using namespace BrowserTest;

namespace
{
    // Keeps one line per categoriesChanged call, with the selection joined by commas, so a test
    // can compare the whole sequence of reports at once.
    struct CategoriesRecorder : public CategoriesSelectorDelegate
    {
        void categoriesChanged (std::vector<juce::String> selected) override   { calls.add (join (selected)); }
        juce::StringArray calls;
    };

    // Serves as the delegate of both dialogs. A confirmation is written as "confirm" plus the
    // mode, and a save-as as the name followed by its categories in brackets, for example "saveAs
    // My Sound [mix]".
    struct DialogRecorder : public ConfirmDialogDelegate, public SaveAsDialogDelegate
    {
        void confirmDialogAccepted (int mode) override   { calls.add ("confirm " + juce::String (mode)); }
        void saveAsConfirmed (juce::String name, std::vector<juce::String> categories) override
        {
            calls.add ("saveAs " + name + " [" + join (categories) + "]");
        }

        juce::StringArray calls;
    };

    // Finds a toggle by its shown text, which is upper case (LIGHT, not Light). When nothing
    // matches, the test is marked failed but carries on with the first button so the caller still
    // gets a reference; that fallback needs at least one button.
    juce::ToggleButton& toggle (CategoriesSelector& selector, const juce::String& text)
    {
        for (auto& button : selector.buttons)
            if (button->getButtonText() == text)
                return *button;

        ADD_FAILURE() << "no toggle " << text;
        return *selector.buttons.front();
    }

    /** A small preset tree: the three roots, one pack and presets of every source. */
    struct PresetTree
    {
        // Builds three roots with empty names and one pack named BASS PACK. Two of the four
        // presets, FAT BASS and SOFT, name the pack as their directory.
        PresetTree()
        {
            all = std::make_unique<PresetDirectory> (PackInfo::allType, juce::String());
            user = std::make_unique<PresetDirectory> (PackInfo::userType, juce::String());
            favourites = std::make_unique<PresetDirectory> (PackInfo::favouritesType, juce::String());
            pack = std::make_unique<PresetDirectory> (PackInfo::packType, "BASS PACK");

            defaultPreset = make ("DEFAULT", all.get(), Preset::defaultState, {});
            factory = make ("FAT BASS", pack.get(), Preset::factoryArchive, { "hard", "mix" });
            userPreset = make ("MY SOUND", user.get(), Preset::userFile, { "sidechain" });
            other = make ("SOFT", pack.get(), Preset::factoryArchive, {});
        }

        // The tree owns the new preset in presets and hands out a raw pointer that stays valid
        // while the tree lives. The source is set after construction rather than passed in.
        Preset* make (const juce::String& name, PresetDirectory* directory, int source, std::vector<juce::String> categories)
        {
            presets.push_back (std::make_unique<Preset> (name, directory, std::vector<juce::String>(), categories));
            presets.back()->source = source;
            return presets.back().get();
        }

        // The order matters. directories() gives the folder list's rows (ALL, USER, FAVOURITES,
        // the pack) and list() gives the preset list's rows (DEFAULT, FAT BASS, MY SOUND, SOFT),
        // and the row numbers in the browser tests rely on both.
        std::vector<PresetDirectory*> directories() const   { return { all.get(), user.get(), favourites.get(), pack.get() }; }
        std::vector<Preset*> list() const                   { return { defaultPreset, factory, userPreset, other }; }

        std::unique_ptr<PresetDirectory> all, user, favourites, pack;
        std::vector<std::unique_ptr<Preset>> presets;
        Preset* defaultPreset = nullptr;
        Preset* factory = nullptr;
        Preset* userPreset = nullptr;
        Preset* other = nullptr;
    };
}

//==============================================================================
TEST (CategoriesSelectorTest, RowsOfTheProductsSevenCategoriesMatchTheWorkedExample)
{
    CategoriesSelector selector;
    selector.setCategories (productCategories());
    // In several rows each toggle takes (letters + 1) / 25.5 of the width, so at 338 one unit is
    // about 13.255: LIGHT is 6 units (about 79.53) and HARD is 5 (about 66.28). Row 0 holds LIGHT,
    // HARD, MIX and SIDECHAIN (25 units). Adding DISTORTION would make 36 > 25.5, so it opens row
    // 1, and UTILS opens row 2 after DISTORTION and CREATIVE (20 units).
    ASSERT_EQ (selector.layoutRows (338.0f), 3u);
    // 111 pixels shared by three rows gives each row 37 pixels, which the bounds check below
    // relies on.
    selector.setBounds (0, 0, 338, 111);

    struct Expected { const char* text; float x, width; int row; };
    // Each row is centred. Row 0's 25 units are about 331.37 wide, leaving about 6.63, so LIGHT
    // starts at about 3.314. Row 2's UTILS (about 79.53) starts at (338 − 79.53) / 2, about
    // 129.235.
    const Expected table[] = { { "LIGHT", 3.314f, 79.529f, 0 }, { "HARD", 82.843f, 66.275f, 0 },
                               { "MIX", 149.118f, 53.020f, 0 }, { "SIDECHAIN", 202.137f, 132.549f, 0 },
                               { "DISTORTION", 36.451f, 145.804f, 1 }, { "CREATIVE", 182.255f, 119.294f, 1 },
                               { "UTILS", 129.235f, 79.529f, 2 } };

    for (const auto& e : table)
    {
        SCOPED_TRACE (e.text);
        const CategoriesSelector::Placement* found = nullptr;

        // Every row is searched for the toggle, so a toggle placed in the wrong row is still found
        // and its row number checked.
        for (const auto& row : selector.rows)
            for (const auto& p : row)
                if (p.button->getButtonText() == e.text)
                    found = &p;

        ASSERT_NE (found, nullptr);
        EXPECT_NEAR (found->x, e.x, 0.01f);
        EXPECT_NEAR (found->width, e.width, 0.01f);
        EXPECT_EQ ((int) found->row, e.row);
        // Component bounds are the float placement truncated to int, with y = 37 × row;
        // DISTORTION, for example, lands at (36, 37, 145, 37).
        EXPECT_EQ (found->button->getBounds(), juce::Rectangle<int> ((int) e.x, 37 * e.row, (int) e.width, 37));
    }
}

TEST (CategoriesSelectorTest, OneRowModeFillsTheWidthAndEdgeCasesOfRows)
{
    CategoriesSelector selector;
    // With singleRow set, every toggle goes on one row and shares out the whole width.
    selector.singleRow = true;
    EXPECT_EQ (selector.layoutRows (600.0f), 0u);   // no toggles: no rows, no height

    selector.setCategories (productCategories());
    ASSERT_EQ (selector.layoutRows (600.0f), 1u);
    // Weights are each name's letter count plus one (LIGHT: 5 + 1 = 6) and they sum to 51. So
    // LIGHT gets 6 × 600 / 51, about 70.59, and the toggles sit side by side from x = 0.
    const float chars[] = { 6, 5, 4, 10, 11, 9, 6 };
    auto x = 0.0f;

    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_NEAR (selector.rows[0][i].width, chars[i] * 600.0f / 51.0f, 0.001f);
        EXPECT_NEAR (selector.rows[0][i].x, x, 0.001f);
        x += selector.rows[0][i].width;
    }

    // The widths add up to the full 600, with no margin left at either end.
    EXPECT_NEAR (x, 600.0f, 0.01f);

    // A toggle wider than the whole width still opens a new row: row 0 stays empty.
    CategoriesSelector narrow;
    narrow.setCategories ({ "A Category Name Far Too Long" });   // 29 characters: 29 / 25.5 of the width
    // Without singleRow, 29 units exceed the 25.5 that one row holds. The toggle therefore starts
    // a second row while the first stays empty, and two rows are counted.
    EXPECT_EQ (narrow.layoutRows (100.0f), 2u);
    EXPECT_TRUE (narrow.rows[0].empty());
}

TEST (CategoriesSelectorTest, ClicksReportTheWholeSelectionInLowerCaseAndSetSelectionDoesNot)
{
    CategoriesSelector selector;
    CategoriesRecorder recorder;
    selector.delegate = &recorder;
    selector.setCategories (productCategories());
    selector.layoutRows (600.0f);
    selector.setBounds (0, 0, 600, 111);
    UITest::EventDriver driver (selector);

    // Setting the selection in code accepts duplicates and names that match no toggle, switches on
    // the matching toggles and reports nothing to the delegate.
    selector.setSelectedCategories ({ "sidechain", "sidechain", "unknown" });
    EXPECT_TRUE (toggle (selector, "SIDECHAIN").getToggleState());
    EXPECT_FALSE (toggle (selector, "LIGHT").getToggleState());
    EXPECT_TRUE (recorder.calls.isEmpty());

    // Off: every copy goes; a name matching no toggle stays and is reported.
    driver.click (driver.centreOf (toggle (selector, "SIDECHAIN")));
    driver.click (driver.centreOf (toggle (selector, "LIGHT")));
    driver.click (driver.centreOf (toggle (selector, "SIDECHAIN")));
    // Each report holds the whole selection, not the change. The first click removes both
    // sidechain copies and leaves only unknown; LIGHT and then SIDECHAIN are appended in click
    // order.
    EXPECT_EQ (recorder.calls, juce::StringArray ({ "unknown", "unknown,light", "unknown,light,sidechain" }));

    // Clearing through setSelectedCategories turns every toggle off and adds no report, so the
    // count stays at the three clicks.
    selector.setSelectedCategories ({});

    for (auto& button : selector.buttons)
        EXPECT_FALSE (button->getToggleState());

    EXPECT_EQ (recorder.calls.size(), 3);
}

//==============================================================================
TEST (ConfirmDialogTest, ModesSetTextOutlineAndQuestionAndReturnConfirms)
{
    // Mode 0 is the delete confirmation and mode 1 the overwrite. outline is the colour the
    // confirm button's text is expected to take.
    struct Case { int mode; const char* button; juce::uint32 outline; const char* question; };
    const Case cases[] = { { 0, "DELETE", 0xffff6759, "Are you sure you want to delete this preset?" },
                           { 1, "SAVE", 0xff00b8f8, "Are you sure you want to overwrite this preset?" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        DialogRecorder recorder;
        ConfirmDialog dialog (&recorder);
        dialog.setBounds (0, 0, 1000, 400);
        dialog.setMode (c.mode);
        EXPECT_EQ (dialog.confirmButton->getButtonText(), c.button);
        EXPECT_EQ (dialog.confirmButton->findColour (juce::TextButton::textColourOnId), juce::Colour (c.outline));
        EXPECT_EQ (dialog.messageLabel->getText(), c.question);

        UITest::EventDriver driver (dialog);
        dialog.setVisible (false);   // shown again now that it is on the screen, as inside the browser
        dialog.setVisible (true);
        // Showing the dialog moves focus to the confirm button, which is what lets Return confirm.
        ASSERT_TRUE (dialog.confirmButton->hasKeyboardFocus (false));
        driver.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        // The confirmation arrives asynchronously, so messages are pumped until the recorder has a
        // call; the dialog is then expected to be hidden.
        ASSERT_TRUE (UITest::pumpUntil ([&] { return ! recorder.calls.isEmpty(); }));
        EXPECT_EQ (recorder.calls, juce::StringArray ("confirm " + juce::String (c.mode)));
        EXPECT_FALSE (dialog.isVisible());
    }
}

TEST (ConfirmDialogTest, CancelEscapeAndTheDimmedAreaNeverConfirm)
{
    DialogRecorder recorder;
    ConfirmDialog dialog (&recorder);
    dialog.setBounds (0, 0, 1000, 400);
    UITest::EventDriver driver (dialog);

    // Layout: the panel is the middle of the dialog.
    EXPECT_EQ (dialog.panelBounds, juce::Rectangle<float> (300.0f, 160.0f, 400.0f, 80.0f));
    // The two buttons split the panel's 400 pixels, 198 each with a 4-pixel gap, and sit on its
    // bottom edge: 240 − 36 = 204.
    EXPECT_EQ (dialog.confirmButton->getBounds(), juce::Rectangle<int> (300, 204, 198, 36));
    EXPECT_EQ (dialog.cancelButton->getBounds(), juce::Rectangle<int> (502, 204, 198, 36));

    // A click on the dimmed area outside the panel and the Escape key both leave the dialog open
    // and report nothing.
    driver.click ({ 20.0f, 20.0f });
    driver.pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    UITest::pumpMessages (30);
    EXPECT_TRUE (dialog.isVisible());

    // Only CANCEL closes the dialog, and it still calls nothing on the delegate.
    driver.click (driver.centreOf (*dialog.cancelButton));
    UITest::pumpMessages (30);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (recorder.calls.isEmpty());
}

TEST (SaveAsDialogTest, NameFieldEnablesSaveAndReturnPassesNameAndCategories)
{
    DialogRecorder recorder;
    SaveAsDialog dialog (&recorder);
    // Categories are set before the dialog is laid out, so its selector has toggles to click.
    dialog.categoriesSelector->setCategories (productCategories());
    dialog.setBounds (0, 0, 1000, 400);
    UITest::EventDriver driver (dialog);
    dialog.setVisible (false);
    dialog.setVisible (true);

    EXPECT_EQ (dialog.titleLabel->getText(), "Save preset as...");
    EXPECT_EQ (dialog.nameEditor->getTextToShowWhenEmpty(), "ENTER PRESET NAME...");
    ASSERT_TRUE (dialog.nameEditor->hasKeyboardFocus (false));
    // SAVE stays disabled while the name is empty, and Return in the empty field neither reports
    // nor closes the dialog.
    EXPECT_FALSE (dialog.saveButton->isEnabled());

    driver.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    UITest::pumpMessages (20);
    EXPECT_TRUE (recorder.calls.isEmpty());
    EXPECT_TRUE (dialog.isVisible());

    driver.typeText ("My Sound");
    UITest::pumpMessages (20);
    EXPECT_TRUE (dialog.saveButton->isEnabled());
    // Clicking MIX takes focus from the name field, so focus is handed back before Return. The
    // name is passed on as typed and the category in lower case.
    driver.click (driver.centreOf (toggle (*dialog.categoriesSelector, "MIX")));
    dialog.nameEditor->grabKeyboardFocus();
    driver.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    UITest::pumpMessages (20);

    EXPECT_EQ (recorder.calls, juce::StringArray ("saveAs My Sound [mix]"));
    EXPECT_FALSE (dialog.isVisible());

    // Shown again, the old name is selected so that typing replaces it.
    dialog.setVisible (true);
    ASSERT_TRUE (dialog.nameEditor->hasKeyboardFocus (false));
    // The range (0, 8) covers the whole of "My Sound", which is eight characters.
    EXPECT_EQ (dialog.nameEditor->getHighlightedRegion(), juce::Range<int> (0, 8));
}

TEST (SaveAsDialogTest, ANameThePresetNameCheckRefusesIsShownAndNothingIsPassedOn)
{
    // Each name should fail the preset name check: path separators, blank text, dot names, a
    // quote, a colon, a control character and a 101-character name.
    const juce::String refused[] = { "a/b", "back\\slash", "   ", "..", ".hidden", "quote\"d", "colon:", "tab\tname",
                                     juce::String::repeatedString ("x", 101) };

    for (const auto& name : refused)
    {
        SCOPED_TRACE (name);
        DialogRecorder recorder;
        SaveAsDialog dialog (&recorder);
        dialog.setBounds (0, 0, 1000, 400);
        UITest::EventDriver driver (dialog);

        dialog.nameEditor->setText (name, true);
        UITest::pumpMessages (20);
        // SAVE is enabled for any non-empty text; the refusal happens only when SAVE is pressed.
        EXPECT_TRUE (dialog.saveButton->isEnabled());
        driver.click (driver.centreOf (*dialog.saveButton));
        UITest::pumpMessages (20);

        EXPECT_TRUE (recorder.calls.isEmpty());
        EXPECT_TRUE (dialog.isVisible());
        // The refusal appears in errorLabel with the fixed text. The dialog stays open and nothing
        // reaches the delegate.
        EXPECT_TRUE (dialog.errorLabel->isVisible());
        EXPECT_EQ (dialog.errorLabel->getText(), SaveAsDialog::refusedNameText);
        EXPECT_EQ (dialog.nameEditor->getText(), name);   // never silently changed

        // Typing again clears the refusal.
        dialog.nameEditor->setText ("fine", true);
        UITest::pumpMessages (20);
        EXPECT_FALSE (dialog.errorLabel->isVisible());
    }
}

//==============================================================================
TEST (BrowserListsTest, RowsPaintByParityAndSelectionWithAMarginOfTheListBackground)
{
    PresetTree tree;
    BrowserListBoxModel model;
    // indexOf returns −1 before any items are set and for a preset that is not in the list.
    EXPECT_EQ (model.indexOf (tree.factory), -1);
    model.setItems ({ tree.factory, tree.userPreset });
    EXPECT_EQ (model.indexOf (tree.userPreset), 1);
    EXPECT_EQ (model.indexOf (tree.other), -1);

    struct Case { int row; bool selected; juce::uint32 colour; };

    // Rows alternate between two greys by parity, and a selected row takes the accent colour. A
    // row past the end (row 2 of two items) paints nothing.
    for (const auto& c : { Case { 0, false, 0xff252525 }, Case { 1, false, 0xff2d2d2d }, Case { 1, true, 0xff00b8f8 },
                           Case { 2, false, 0x00000000 } })
    {
        juce::Image image (juce::Image::ARGB, 40, 20, true);
        {
            juce::Graphics g (image);
            model.paintListBoxItem (c.row, g, 40, 20, c.selected);
        }

        // The points (1, 1) and (38, 18) lie inside the fill, while the corner pixel stays
        // transparent, showing that the fill is inset from the row's edge.
        EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (c.colour)) << c.row;
        EXPECT_EQ (image.getPixelAt (38, 18), juce::Colour (c.colour)) << c.row;
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << c.row;
    }
}

TEST (BrowserListsTest, BindingAPresetShowsItsFavouriteWithoutTheStarAction)
{
    PresetTree tree;
    tree.userPreset->setFavourite (true);
    BrowserListBoxModel model;
    model.setItems ({ tree.userPreset, tree.pack.get() });

    // Called with no existing component, the model creates a new row item; the caller owns it,
    // hence the unique_ptr.
    std::unique_ptr<juce::Component> row (model.refreshComponentForRow (0, false, nullptr));
    auto* item = dynamic_cast<BrowserListBoxItem*> (row.get());
    ASSERT_NE (item, nullptr);
    // The star shows the preset's favourite state without changing it, and it stays clickable for
    // a preset.
    EXPECT_TRUE (item->button->getToggleState());
    EXPECT_TRUE (tree.userPreset->favourite);
    EXPECT_TRUE (item->button->isEnabled());

    // Reused for a folder row: the icon takes no clicks; beyond the end: no item.
    EXPECT_EQ (model.refreshComponentForRow (1, false, row.get()), row.get());
    EXPECT_EQ (item->item, tree.pack.get());
    EXPECT_FALSE (item->button->isEnabled());
    // getInterceptsMouseClicks writes into both flags; self being false means clicks pass through
    // the icon to the row.
    bool self = true, children = true;
    item->button->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    // For a row beyond the two items, the reused item is unbound, and both the row and its button
    // point at nothing.
    model.refreshComponentForRow (5, false, row.get());
    EXPECT_EQ (item->item, nullptr);
    EXPECT_EQ (item->button->item, nullptr);
}

//==============================================================================
TEST (StatusBarTest, TextsRoundHalvesAwayFromZeroAndTheBarFillsToTheProgress)
{
    // At progress 0 the queued text is shown. Otherwise the percentage is rounded with halves
    // going away from zero: 0.456 gives 45.6, shown as 46, and 0.125 gives 12.5, shown as 13.
    EXPECT_EQ (StatusBar::textFor (0.0f), "DOWNLOAD QUEUED ... ");
    EXPECT_EQ (StatusBar::textFor (0.456f), "DOWNLOADING ... 46%");
    EXPECT_EQ (StatusBar::textFor (0.125f), "DOWNLOADING ... 13%");
    EXPECT_EQ (StatusBar::textFor (1.0f), "DOWNLOADING ... 100%");

    StatusBar bar;
    bar.setBounds (0, 0, 200, 30);
    // At 200 pixels wide and a progress of 0.456, the fill ends near 0.456 × 200, about 91: pixel
    // 89 is filled and pixel 95 is not.
    bar.progress = 0.456f;
    const auto image = bar.createComponentSnapshot (bar.getLocalBounds(), false, 1.0f);
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (5, 4), juce::Colour (0xff00b8f8)));
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (89, 4), juce::Colour (0xff00b8f8)));
    EXPECT_FALSE (UITest::isNear (image.getPixelAt (95, 4), juce::Colour (0xff00b8f8)));
}

TEST (PresetPackInfoViewTest, DownloadStatesCountsPictureAndWebAddress)
{
    PresetTree tree;
    PresetPackInfoView view;
    view.setBounds (0, 0, 288, 388);
    auto& info = tree.pack->packInfo;
    info.packName = "Bass Pack";
    info.packDescription = "Low end.";

    // The state, together with whether a package address exists, decides which of the three status
    // widgets is visible. Each case lists the expected visibility of the status button, the
    // download button and the status bar.
    struct Case { int state; bool hasPackage; bool statusButton, downloadButton, statusBar; };
    // Nothing requested yet, with a package address and presets not on disk: downloadable.
    const Case cases[] = { { 0, true, false, true, false }, { 0, false, false, false, false }, { 3, true, false, false, false },
                           { 1, true, false, true, false }, { 2, true, false, false, true },
                           { 2, false, true, false, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.state) + (c.hasPackage ? " package" : " no package"));
        info.state = c.state;
        info.packageUrl = c.hasPackage ? juce::URL ("https://packs.example.com/bass.zip") : juce::URL();
        view.showPack (tree.pack.get());
        EXPECT_EQ (view.statusButton->isVisible(), c.statusButton);
        EXPECT_EQ (view.downloadButton->isVisible(), c.downloadButton);
        EXPECT_EQ (view.statusBar->isVisible(), c.statusBar);
    }

    EXPECT_EQ (view.nameLabel->getText(), "Bass Pack");
    // The count is the number of presets that name the pack as their directory: FAT BASS and SOFT.
    EXPECT_EQ (view.presetCountLabel->getText(), "2 presets");
    // No picture and no web address are set, so neither is shown.
    EXPECT_FALSE (view.packImage->isVisible());
    EXPECT_FALSE (view.webButton->isVisible());

    PresetDirectory empty (PackInfo::packType, "EMPTY");
    view.showPack (&empty);
    // A pack with no presets shows an empty count rather than "0 presets".
    EXPECT_EQ (view.presetCountLabel->getText(), "");

    // The web address opens only through the launcher, which refuses a non-https address.
    const auto record = juce::File::createTempFile ("launch");
    // The opener runs a shell that writes its first positional argument into the record file. "sh"
    // fills $0, so the address handed to the launcher is expected to arrive as $1.
    WebBrowserLauncher::setOpenerCommandForTesting ({ "/bin/sh", "-c", "printf '%s' \"$1\" > " + record.getFullPathName().quoted ('\''), "sh" });
    tree.pack->packInfo.webUrl = juce::URL ("https://packs.example.com/bass");
    view.showPack (tree.pack.get());
    ASSERT_TRUE (view.webButton->isVisible());
    view.webButton->onClick();
    // The address may be handed over off the message thread, so the test waits until the record
    // file has content.
    EXPECT_TRUE (UITest::pumpUntil ([&] { return record.existsAsFile() && record.getSize() > 0; }));
    EXPECT_EQ (record.loadFileAsString(), "https://packs.example.com/bass");
    record.deleteFile();

    // A file address must not reach the opener. After a pause, the record file, deleted above,
    // must still be absent.
    tree.pack->packInfo.webUrl = juce::URL ("file:///etc/passwd");
    view.showPack (tree.pack.get());
    view.webButton->onClick();
    juce::Thread::sleep (200);
    EXPECT_FALSE (record.exists());
    // An empty command clears the test opener.
    WebBrowserLauncher::setOpenerCommandForTesting ({});

    // With no delegate the download button does nothing.
    info.state = PackInfo::downloadable;
    view.showPack (tree.pack.get());
    // The test passes if the click returns without a delegate set; there is nothing else to check.
    view.downloadButton->onClick();
}

//==============================================================================
namespace
{
    class PresetBrowserTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // DesignScale is reset first, so a scale left over from an earlier test cannot shift
            // the layout numbers below.
            DesignScale::resetToDefaults();
            // false builds the browser without the pack information panel; the layout test builds
            // the true case separately.
            browser = std::make_unique<PresetBrowser> (productCategories(), false);
            browser->browserDelegate = &recorder;
            browser->setBounds (0, 0, 1000, 400);
            browser->setPackItems (tree.directories());
            browser->setPresetItems (tree.list());
            driver = std::make_unique<UITest::EventDriver> (*browser);
        }

        void TearDown() override
        {
            // The event driver is destroyed before the browser it drives.
            driver.reset();
            browser.reset();
        }

        // Converts a row's vertical centre and an x inside the list into browser coordinates,
        // which the driver's clicks use.
        juce::Point<float> rowCentre (juce::ListBox& list, int row, float x)
        {
            const auto area = list.getRowPosition (row, true);
            return browser->getLocalPoint (&list, juce::Point<float> (x, (float) area.getCentreY()));
        }

        PresetTree tree;
        RecordingBrowserDelegate recorder;
        std::unique_ptr<PresetBrowser> browser;
        std::unique_ptr<UITest::EventDriver> driver;
    };
}

TEST_F (PresetBrowserTest, LayoutMatchesTheWorkedExampleWithAndWithoutThePackPanel)
{
    // The browser is 1000 × 400 with 6-pixel margins. The search field spans 1000 − 12 = 988, and
    // the folder list is 338 wide. A 12-pixel gap (344 to 356) leads to the preset list, which is
    // 638 wide and ends at 994.
    EXPECT_EQ (browser->searchField->getBounds(), juce::Rectangle<int> (6, 6, 988, 33));
    EXPECT_EQ (browser->packsList->getBounds(), juce::Rectangle<int> (6, 45, 338, 193));
    EXPECT_EQ (browser->presetsList->getBounds(), juce::Rectangle<int> (356, 45, 638, 310));
    // The selector under the folder list gets 111 pixels, three rows of 37, and ends at 355 like
    // the preset list.
    EXPECT_EQ (browser->categoriesSelector->getBounds(), juce::Rectangle<int> (6, 244, 338, 111));
    EXPECT_EQ (browser->presetsList->getRowHeight(), 35);

    // Both lists scroll by one row vertically and by 20 pixels horizontally.
    for (auto* list : { browser->packsList.get(), browser->presetsList.get() })
    {
        EXPECT_DOUBLE_EQ (list->getVerticalScrollBar().getSingleStepSize(), 35.0);
        EXPECT_DOUBLE_EQ (list->getHorizontalScrollBar().getSingleStepSize(), 20.0);
    }
    // The font is 0.89 of the search field's 33-pixel height: 33 × 0.89 = 29.37.
    EXPECT_NEAR (browser->searchField->getFont().getHeight(), 29.37f, 0.01f);
    // The four buttons are 246 wide each and step by 250 along y = 362.
    EXPECT_EQ (browser->saveButton->getBounds(), juce::Rectangle<int> (6, 362, 246, 32));
    EXPECT_EQ (browser->saveAsButton->getBounds(), juce::Rectangle<int> (256, 362, 246, 32));
    EXPECT_EQ (browser->deleteButton->getBounds(), juce::Rectangle<int> (506, 362, 246, 32));
    EXPECT_EQ (browser->doneButton->getBounds(), juce::Rectangle<int> (756, 362, 246, 32));
    EXPECT_EQ (browser->confirmDialog->getBounds(), browser->getLocalBounds());
    EXPECT_FALSE (browser->packInfoView->isShowing());

    PresetBrowser withPack (productCategories(), true);
    withPack.setBounds (0, 0, 1000, 400);
    // The pack panel takes 288 pixels at the left. Everything else starts at 6 + 288 + 12 = 306
    // and narrows to fit.
    EXPECT_EQ (withPack.packInfoView->getBounds(), juce::Rectangle<int> (6, 6, 288, 388));
    EXPECT_EQ (withPack.searchField->getBounds(), juce::Rectangle<int> (306, 6, 688, 33));
    EXPECT_EQ (withPack.packsList->getBounds(), juce::Rectangle<int> (306, 45, 233, 193));
    EXPECT_EQ (withPack.presetsList->getBounds(), juce::Rectangle<int> (551, 45, 442, 310));
    EXPECT_EQ (withPack.categoriesSelector->getBounds(), juce::Rectangle<int> (306, 244, 233, 111));

    int x = 306;

    for (auto* button : { withPack.saveButton.get(), withPack.saveAsButton.get(), withPack.deleteButton.get(),
                          withPack.doneButton.get() })
    {
        // Four buttons of 171 pixels with 4-pixel gaps, starting at 306.
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (x, 362, 171, 32));
        x += 175;
    }

    // Without categories the folder list reaches down to 0.89 of the height.
    PresetBrowser noCategories ({}, false);
    noCategories.setBounds (0, 0, 1000, 400);
    EXPECT_FALSE (noCategories.categoriesSelector->isShowing());
    // Worked through: 0.89 × 356 − 6 = 310.84, truncated to 310, plus the list's top at 45 gives a
    // bottom of 355.
    EXPECT_EQ (noCategories.packsList->getBottom(), (int) (0.89f * 356.0f - 6.0f) + 45);
}

TEST_F (PresetBrowserTest, StarTogglesTheFavouriteWithoutSelectingAndRowsReportTheirItem)
{
    // Row 1 (FAT BASS) is selected first, and its report is cleared so that only the clicks below
    // are recorded.
    browser->selectPreset (tree.factory);
    recorder.calls.clear();
    UITest::pumpMessages (20);

    // The star of the user preset's row (row 2), at the row's left.
    driver->click (rowCentre (*browser->presetsList, 2, 10.0f));
    // The click at x = 10 falls on the star of row 2. The favourite flips and is reported, but the
    // selection stays on row 1.
    EXPECT_TRUE (tree.userPreset->favourite);
    EXPECT_EQ (browser->presetsList->getSelectedRow(), 1);
    driver->click (rowCentre (*browser->presetsList, 2, 10.0f));
    EXPECT_FALSE (tree.userPreset->favourite);

    // The name selects the row; the folder icon selects the folder.
    driver->click (rowCentre (*browser->presetsList, 3, 200.0f));
    driver->click (rowCentre (*browser->packsList, 3, 10.0f));
    EXPECT_EQ (recorder.calls, juce::StringArray ({ "favourite MY SOUND on", "favourite MY SOUND off", "preset SOFT",
                                                    "directory BASS PACK" }));
    EXPECT_EQ (browser->presetsList->getSelectedRow(), -1);   // cleared, not reported
}

TEST_F (PresetBrowserTest, SelectPresetReportsOnlyAChangedRowAndSetsButtonsCategoriesAndSaveAsName)
{
    // Selecting the same preset twice gives a single report, because only a changed row is
    // reported.
    browser->selectPreset (tree.userPreset);
    browser->selectPreset (tree.userPreset);
    EXPECT_EQ (recorder.calls, juce::StringArray ("preset MY SOUND"));
    // A user-file preset enables SAVE and DELETE and copies its name and categories into the
    // save-as dialog.
    EXPECT_TRUE (browser->saveButton->isEnabled());
    EXPECT_TRUE (browser->deleteButton->isEnabled());
    EXPECT_EQ (browser->saveAsDialog->nameEditor->getText(), "MY SOUND");
    EXPECT_EQ (join (browser->saveAsDialog->categoriesSelector->selectedCategories), "sidechain");
    // The main selector marks the preset's categories only through the text colour. The toggle is
    // not switched on, so the category filter is left as it was.
    EXPECT_EQ (toggle (*browser->categoriesSelector, "SIDECHAIN").findColour (juce::TextButton::textColourOffId),
               juce::Colour (0xffffffff));
    EXPECT_FALSE (toggle (*browser->categoriesSelector, "SIDECHAIN").getToggleState());

    browser->selectPreset (tree.factory);
    // A factory preset turns both buttons off, and the category marking becomes transparent.
    EXPECT_FALSE (browser->saveButton->isEnabled());
    EXPECT_FALSE (browser->deleteButton->isEnabled());
    EXPECT_EQ (toggle (*browser->categoriesSelector, "SIDECHAIN").findColour (juce::TextButton::textColourOffId),
               juce::Colour (0x00000000));

    // The built-in default leaves the save-as dialog as it was.
    browser->selectPreset (tree.defaultPreset);
    // FAT BASS is still in the field from the factory selection above.
    EXPECT_EQ (browser->saveAsDialog->nameEditor->getText(), "FAT BASS");

    // Not listed: the selection clears and nothing is reported.
    recorder.calls.clear();
    PresetDirectory elsewhere (PackInfo::packType, "ELSEWHERE");
    Preset absent ("ABSENT", &elsewhere, {}, {});
    // This preset belongs to a directory that the list does not hold.
    browser->selectPreset (&absent);
    EXPECT_EQ (browser->presetsList->getSelectedRow(), -1);
    EXPECT_TRUE (recorder.calls.isEmpty());

    // Without a current user preset there is nothing SAVE or DELETE could act on.
    browser->updatePresetButtons (tree.userPreset);
    EXPECT_TRUE (browser->saveButton->isEnabled());
    browser->updatePresetButtons (nullptr);
    EXPECT_FALSE (browser->saveButton->isEnabled());
    EXPECT_FALSE (browser->deleteButton->isEnabled());
}

TEST_F (PresetBrowserTest, ButtonsOpenTheirDialogsAndConfirmationsReachTheDelegate)
{
    browser->selectPreset (tree.userPreset);
    recorder.calls.clear();

    // DELETE opens the confirmation in delete mode. Return confirms, and the deleted preset's row
    // is deselected.
    driver->click (driver->centreOf (*browser->deleteButton));
    ASSERT_TRUE (browser->confirmDialog->isVisible());
    EXPECT_EQ (browser->confirmDialog->confirmButton->getButtonText(), "DELETE");
    driver->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (UITest::pumpUntil ([&] { return ! browser->confirmDialog->isVisible(); }));
    EXPECT_EQ (browser->presetsList->getSelectedRow(), -1);

    // The selection was cleared, so selecting MY SOUND again counts as a change and is reported.
    browser->selectPreset (tree.userPreset);
    driver->click (driver->centreOf (*browser->saveButton));
    ASSERT_TRUE (browser->confirmDialog->isVisible());
    EXPECT_EQ (browser->confirmDialog->messageLabel->getText(), "Are you sure you want to overwrite this preset?");
    driver->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (UITest::pumpUntil ([&] { return ! browser->confirmDialog->isVisible(); }));

    driver->click (driver->centreOf (*browser->saveAsButton));
    ASSERT_TRUE (browser->saveAsDialog->isVisible());
    // The save-as dialog opens with the current name selected, so typing replaces MY SOUND. The
    // preset's sidechain category is carried into the request.
    driver->typeText ("New One");
    driver->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    UITest::pumpMessages (20);

    EXPECT_EQ (recorder.calls, juce::StringArray ({ "deleteCurrentPreset", "preset MY SOUND", "savePreset",
                                                    "savePresetAs New One [sidechain]" }));

    // An overwrite confirmed after the current preset stopped being a user preset does nothing.
    recorder.calls.clear();
    // The confirmation is opened while a user preset is current, and the current preset becomes a
    // factory one before Return; the delegate must receive nothing.
    driver->click (driver->centreOf (*browser->saveButton));
    browser->updatePresetButtons (tree.factory);
    driver->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    UITest::pumpMessages (30);
    EXPECT_TRUE (recorder.calls.isEmpty());

    // DONE hides the whole browser.
    driver->click (driver->centreOf (*browser->doneButton));
    EXPECT_FALSE (browser->isVisible());
}

TEST_F (PresetBrowserTest, SearchAndCategoryTogglesSendTheirWholeState)
{
    browser->searchField->grabKeyboardFocus();
    driver->typeText ("b");
    UITest::pumpMessages (20);   // a text field reports its changes asynchronously
    driver->typeText ("a");
    UITest::pumpMessages (20);
    // Clearing the field reports an empty search, which is why the expected line is "search " with
    // a trailing space.
    browser->searchField->setText ({}, true);
    UITest::pumpMessages (20);
    // Each toggle click reports the full current selection in lower case.
    driver->click (driver->centreOf (toggle (*browser->categoriesSelector, "HARD")));
    driver->click (driver->centreOf (toggle (*browser->categoriesSelector, "UTILS")));

    EXPECT_EQ (recorder.calls, juce::StringArray ({ "search b", "search ba", "search ", "categories [hard]",
                                                    "categories [hard,utils]" }));
}
