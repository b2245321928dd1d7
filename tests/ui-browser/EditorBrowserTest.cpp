// Every preset flow through the product's editor, with HOME in a temporary
// folder: the browser's filters, favourites and the settings file, save as,
// overwrite and delete and exactly which files they change, and the faults
// that must not come back (SAVE after DELETE, save as "default", refused names,
// failed writes).

#include "BrowserTestSupport.h"

#include "EditorFixture.h"
#include "MultibandCompressorEditor.h"
#include "PluginHeader.h"
#include "Preset.h"
#include "PresetBrowser.h"
#include "PresetFolders.h"
#include "PresetManager.h"
#include "PresetTestSupport.h"
#include "SettingsFile.h"
#include "UITestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace BrowserTest;

namespace
{
    /** The company folder in Documents: the product's folder and everything else it keeps there. */
    juce::File productFolder()
    {
        // Takes the parent of the product folder in Documents, so the file listings cover every
        // folder the product keeps there.
        return documentsProductFolder().getParentDirectory();
    }

    /** Starts every test with no user presets and no stored favourites (a base of the
        test before the editor fixture, so it cleans before the processor starts). */
    struct CleanUserFolders
    {
        CleanUserFolders()
        {
            // The whole folder tree and the settings file are deleted before the editor exists, so
            // no user preset or stored favourite from an earlier test gets loaded.
            productFolder().deleteRecursively();
            SettingsFile::getSettingsFileLocation().deleteFile();
        }
    };

    class EditorBrowserTest : public CleanUserFolders, public UITest::EditorFixture
    {
    protected:
        void SetUp() override
        {
            UITest::EditorFixture::SetUp();
            // A fatal failure inside EditorFixture::SetUp returns only from that function, so it
            // is checked here before header is used.
            ASSERT_FALSE (HasFatalFailure());
            browser = header->presetBrowser;
            ASSERT_NE (browser, nullptr);
            // Toggling opens the browser, and one tick lets the editor fill its lists.
            header->togglePresetBrowser();
            ASSERT_TRUE (browser->isVisible());
            tick();
        }

        void TearDown() override
        {
            // The read-only test leaves the user folder at 0555. Without restoring 0755, the next
            // test's cleanup could not delete the files inside it.
            UITest::EditorFixture::TearDown();
            ::chmod (userPresetFolder().getFullPathName().toRawUTF8(), 0755);
        }

        PresetManager& manager()    { return fixture.getProcessor().getPresetManager(); }
        // Calls the editor's timer callback directly instead of waiting for its timer, then pumps
        // messages, so updates happen at a known point in the test.
        void tick()                 { editor->timerCallback(); UITest::pumpMessages (20); }

        juce::Point<float> at (juce::Component& c)   { return driver->centreOf (c); }

        juce::Point<float> rowPoint (juce::ListBox& list, int row, float x)
        {
            // The row is scrolled into view first; otherwise the computed point could lie outside
            // the list.
            list.scrollToEnsureRowIsOnscreen (row);
            const auto area = list.getRowPosition (row, true);
            return editor->getLocalPoint (&list, juce::Point<float> (x, (float) area.getCentreY()));
        }

        std::vector<PresetObject*> shownPresets() const  { return browser->presetsModel->items; }

        // Copies the manager's filtered presets into a vector of PresetObject pointers, so it
        // compares directly with the list model's items.
        std::vector<PresetObject*> filtered()
        {
            const auto presets = manager().getFilteredPresets();
            return { presets.begin(), presets.end() };
        }

        void saveAs (const juce::String& name)
        {
            driver->click (at (*browser->saveAsButton));
            ASSERT_TRUE (browser->saveAsDialog->isVisible());
            auto& field = *browser->saveAsDialog->nameEditor;
            ASSERT_TRUE (field.hasKeyboardFocus (false));
            // Setting the text with notification enters the whole name at once in place of typing
            // it.
            field.setText (name, true);
            UITest::pumpMessages (20);
            driver->pressKey (juce::KeyPress (juce::KeyPress::returnKey));

            // The text field delivers Return asynchronously; then the editor's tick shows the result.
            auto& dialog = *browser->saveAsDialog;
            // Waits for either outcome: the dialog closes on success, or it stays open with its
            // error label on a refused name.
            UITest::pumpUntil ([&dialog] { return ! dialog.isVisible() || dialog.errorLabel->isVisible(); });
            tick();
        }

        // The confirm button has focus when the dialog opens, so Return confirms; tick then lets
        // the editor show the result.
        void confirmWith (juce::TextButton& button)
        {
            ASSERT_TRUE (button.isEnabled());
            driver->click (at (button));
            ASSERT_TRUE (browser->confirmDialog->isVisible());
            ASSERT_TRUE (browser->confirmDialog->confirmButton->hasKeyboardFocus (false));
            driver->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
            ASSERT_TRUE (UITest::pumpUntil ([this] { return ! browser->confirmDialog->isVisible(); }));
            tick();
        }

        // Matches on both name and source, so a preset of another source with the same name is not
        // returned.
        Preset* find (const juce::String& name, int source)
        {
            for (auto* p : manager().getPresets())
                if (p->name == name && p->source == source)
                    return p;

            return nullptr;
        }

        // Reads the favourites as the settings file stores them on disk.
        static juce::String storedFavourites()   { return SettingsFile().readFavourites(); }

        juce::String headerName() const   { return header->presetNameButton->getButtonText(); }

        PresetBrowser* browser = nullptr;
    };
}

TEST_F (EditorBrowserTest, SearchCategoryAndFolderFiltersShowTheManagersFilteredList)
{
    // There are more than three presets, so filtering has something to remove. The shown list must
    // equal the manager's filtered list exactly, in the same order.
    ASSERT_GT (shownPresets().size(), 3u);
    EXPECT_EQ (shownPresets(), filtered());
    EXPECT_EQ (browser->packsModel->items.size(), manager().getDirectories().size());

    browser->searchField->grabKeyboardFocus();
    driver->typeText ("a");
    UITest::pumpMessages (30);   // a text field reports its changes asynchronously
    EXPECT_EQ (manager().searchText, "a");
    EXPECT_EQ (shownPresets(), filtered());

    // Every shown name contains the search text, compared in lower case.
    for (auto* item : shownPresets())
        EXPECT_TRUE (item->name.toLowerCase().contains ("a")) << item->name;

    browser->searchField->setText ({}, true);
    UITest::pumpMessages (30);
    EXPECT_EQ (manager().searchText, "");
    // buttons[1] is HARD because the toggles follow the order of productCategories. The manager
    // keeps the filter in lower case, and a second click clears it.
    driver->click (at (*browser->categoriesSelector->buttons[1]));   // HARD
    EXPECT_EQ (join (manager().categoryFilter), "hard");
    EXPECT_EQ (shownPresets(), filtered());
    driver->click (at (*browser->categoriesSelector->buttons[1]));
    EXPECT_TRUE (manager().categoryFilter.empty());

    // Each folder in turn: ALL, USER, FAVOURITES and the factory's own folders.
    for (int row = 0; row < (int) browser->packsModel->items.size(); ++row)
    {
        auto* directory = browser->packsModel->items[(size_t) row];
        driver->click (rowPoint (*browser->packsList, row, 100.0f));
        SCOPED_TRACE (directory->name);
        // Clicking a folder row makes that folder the manager's current directory, and the preset
        // list follows it.
        EXPECT_EQ (manager().currentDirectory, directory);
        EXPECT_EQ (shownPresets(), filtered());
    }

    const auto snapshot = UITest::writeSnapshot (*editor, "browser-open");
    const auto panel = browser->getBounds();
    // The snapshot is taken with the last folder row selected, and the accent colour must appear
    // within the folder list's area.
    EXPECT_TRUE (UITest::anyNear (snapshot, browser->packsList->getBounds() + panel.getPosition(), juce::Colour (0xff00b8f8), 4))
        << "the selected folder row";
    // A pixel 3 inside the panel's left edge must match the panel colour composed over the
    // editor's background with UITest::over.
    EXPECT_TRUE (UITest::isNear (snapshot.getPixelAt (panel.getX() + 3, panel.getY() + panel.getHeight() / 2),
                                 UITest::over (juce::Colour (0xff1d1d1d), juce::Colour (PresetBrowser::panelColour)), 12))
        << "the browser panel";
}

TEST_F (EditorBrowserTest, TheStarTogglesAFavouriteKeepsTheSelectionAndStoresIt)
{
    // A click at x = 200 hits the name of row 2 and selects it; the star of row 1 is clicked later
    // at x = 8.
    driver->click (rowPoint (*browser->presetsList, 2, 200.0f));
    tick();
    const auto selectedRow = browser->presetsList->getSelectedRow();
    ASSERT_EQ (selectedRow, 2);
    // The item in row 1 is shownPresets()[1].
    auto* preset = dynamic_cast<Preset*> (shownPresets()[1]);
    ASSERT_NE (preset, nullptr);

    driver->click (rowPoint (*browser->presetsList, 1, 8.0f));
    tick();
    EXPECT_TRUE (preset->favourite);
    // The star changes the favourite and writes its line to the settings file, while the selection
    // stays on row 2.
    EXPECT_EQ (browser->presetsList->getSelectedRow(), selectedRow);
    const auto line = preset->getFavouriteLine();
    EXPECT_TRUE (storedFavourites().contains (line)) << storedFavourites();

    // Closing and reopening the browser reads the favourites back.
    header->togglePresetBrowser();
    header->togglePresetBrowser();
    tick();
    EXPECT_TRUE (preset->favourite);

    driver->click (rowPoint (*browser->presetsList, 1, 8.0f));
    tick();
    EXPECT_FALSE (preset->favourite);
    // Turning the favourite off removes its line from the stored favourites.
    EXPECT_FALSE (storedFavourites().contains (line));
}

TEST_F (EditorBrowserTest, SaveAsOverwriteAndDeleteChangeExactlyTheirFile)
{
    // The listing of the whole company folder before saving, used to show that exactly one file is
    // added.
    const auto before = listFiles (productFolder());
    fixture.setPlainValue ("InputGain", -7.0f);
    saveAs ("Alpha");

    // The file name keeps the spelling as typed, Alpha.mbcprs, while the header shows the name in
    // upper case.
    const auto alpha = userPresetFolder().getChildFile ("Alpha.mbcprs");
    ASSERT_TRUE (alpha.existsAsFile());
    auto after = listFiles (productFolder());
    EXPECT_EQ (after.size(), before.size() + 1);
    ASSERT_NE (manager().getCurrentPreset(), nullptr);
    EXPECT_EQ (manager().getCurrentPreset()->path, alpha.getFullPathName());
    EXPECT_EQ (headerName(), "ALPHA");
    EXPECT_TRUE (browser->saveButton->isEnabled());
    // Saving leaves the live parameter value unchanged.
    EXPECT_NEAR (fixture.getPlainValue ("InputGain"), -7.0f, 0.01f);

    // SAVE overwrites the current preset's own file.
    fixture.setPlainValue ("InputGain", -3.0f);
    tick();
    // A changed parameter marks the header name with a leading *, which a confirmed SAVE removes.
    EXPECT_EQ (headerName(), "*ALPHA");
    const auto oldText = alpha.loadFileAsString();
    confirmWith (*browser->saveButton);
    EXPECT_NE (alpha.loadFileAsString(), oldText);
    // The overwrite changes the file's contents but not the number of files.
    EXPECT_EQ (listFiles (productFolder()).size(), after.size());
    EXPECT_EQ (headerName(), "ALPHA");

    // A file that differs only in letter case is overwritten, not doubled.
    const auto beta = userPresetFolder().getChildFile ("beta.mbcprs");
    ASSERT_TRUE (alpha.copyFileTo (beta));
    // The copied file is only seen after a rescan, and presetListChanged is set before the tick so
    // the browser lists it.
    manager().scanUserPresets();
    manager().presetListChanged = true;
    tick();
    after = listFiles (productFolder());
    const auto betaText = beta.loadFileAsString();
    fixture.setPlainValue ("InputGain", -9.0f);
    // Save as BETA is matched to beta.mbcprs despite the different case. The file count stays the
    // same, beta's contents change, beta becomes current, and Alpha is left untouched.
    saveAs ("BETA");
    EXPECT_EQ (listFiles (productFolder()).size(), after.size());
    EXPECT_NE (beta.loadFileAsString(), betaText);
    ASSERT_NE (manager().getCurrentPreset(), nullptr);
    EXPECT_EQ (manager().getCurrentPreset()->path, beta.getFullPathName());
    EXPECT_TRUE (alpha.existsAsFile());

    // DELETE removes the current preset's file and nothing else.
    const auto alphaText = alpha.loadFileAsString();
    // DELETE acts on the current preset, which is now beta. The header name becomes empty, and no
    // user preset named BETA remains.
    confirmWith (*browser->deleteButton);
    EXPECT_FALSE (beta.exists());
    EXPECT_EQ (alpha.loadFileAsString(), alphaText);
    EXPECT_EQ (manager().getCurrentPreset(), nullptr);
    EXPECT_EQ (headerName(), "");
    EXPECT_EQ (find ("BETA", Preset::userFile), nullptr);
    EXPECT_EQ (shownPresets(), filtered());

    // SAVE after DELETE: there is no current user preset, so SAVE and DELETE are off.
    EXPECT_FALSE (browser->saveButton->isEnabled());
    EXPECT_FALSE (browser->deleteButton->isEnabled());
    const auto afterDelete = listFiles (productFolder());
    // With SAVE disabled, a click opens no confirmation, and the file listing stays exactly as it
    // was after the delete.
    driver->click (at (*browser->saveButton));
    tick();
    EXPECT_FALSE (browser->confirmDialog->isVisible());
    EXPECT_EQ (listFiles (productFolder()), afterDelete);
}

TEST_F (EditorBrowserTest, SaveAsDefaultSelectsTheUserPresetAndKeepsTheLiveState)
{
    fixture.setPlainValue ("InputGain", -5.0f);
    // Saving under "default" gives a user preset named DEFAULT in default.mbcprs. It becomes both
    // current and selected, and the live InputGain of −5 is kept.
    saveAs ("default");

    auto* current = manager().getCurrentPreset();
    ASSERT_NE (current, nullptr);
    EXPECT_EQ (current->source, (int) Preset::userFile);
    EXPECT_EQ (current->name, "DEFAULT");
    EXPECT_EQ (manager().getSelectedPreset(), current);
    EXPECT_TRUE (userPresetFolder().getChildFile ("default.mbcprs").existsAsFile());
    EXPECT_NEAR (fixture.getPlainValue ("InputGain"), -5.0f, 0.01f);
    EXPECT_TRUE (browser->saveButton->isEnabled());
}

TEST_F (EditorBrowserTest, RefusedNamesAndFailedWritesChangeNothingAndSaySo)
{
    fixture.setPlainValue ("InputGain", -4.0f);
    const auto before = listFiles (productFolder());
    // The current preset before any attempt, used to show that a refused or failed save leaves it
    // in place.
    auto* const currentBefore = manager().getCurrentPreset();

    // A name with a path separator is refused in the dialog itself.
    saveAs ("sub/evil");
    EXPECT_TRUE (browser->saveAsDialog->isVisible());
    EXPECT_TRUE (browser->saveAsDialog->errorLabel->isVisible());
    // The name stays unchanged in the field, and the folder listing is identical, so no sub folder
    // was created.
    EXPECT_EQ (browser->saveAsDialog->nameEditor->getText(), "sub/evil");
    EXPECT_EQ (listFiles (productFolder()), before);
    EXPECT_FALSE (userPresetFolder().getChildFile ("sub").exists());
    // CANCEL closes the dialog before the next attempt.
    driver->click (at (*browser->saveAsDialog->cancelButton));

    // A write that cannot happen (a folder in the file's place) is reported, and
    // the live state stays as it was.
    ASSERT_TRUE (userPresetFolder().getChildFile ("Blocked.mbcprs").createDirectory());
    const auto blocked = listFiles (productFolder());
    saveAs ("Blocked");
    // The failure is shown as the header's alert overlay with the fixed save-failed message, and
    // that overlay is the one in front.
    auto& alert = *header->overlaysManager->alertOverlay;
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), Editor::saveFailedMessage);
    EXPECT_EQ (header->overlaysManager->getVisibleOverlay(), &alert);
    EXPECT_EQ (listFiles (productFolder()), blocked);
    EXPECT_NEAR (fixture.getPlainValue ("InputGain"), -4.0f, 0.01f);
    EXPECT_EQ (manager().getCurrentPreset(), currentBefore);

    // A read-only folder (the permission check does not bind root).
    if (::geteuid() != 0)
    {
        header->togglePresetBrowser();
        // 0555 removes write permission from the user folder; TearDown restores it.
        ASSERT_EQ (::chmod (userPresetFolder().getFullPathName().toRawUTF8(), 0555), 0);
        saveAs ("Readonly");
        EXPECT_TRUE (alert.isVisible());
        EXPECT_FALSE (userPresetFolder().getChildFile ("Readonly.mbcprs").exists());
        EXPECT_NEAR (fixture.getPlainValue ("InputGain"), -4.0f, 0.01f);
    }
}

TEST_F (EditorBrowserTest, DialogSnapshotShowsThePanelOverTheDimmedBrowser)
{
    driver->click (at (*browser->saveAsButton));
    ASSERT_TRUE (browser->saveAsDialog->isVisible());
    EXPECT_TRUE (browser->saveAsDialog->nameEditor->hasKeyboardFocus (false));
    const auto image = UITest::writeSnapshot (*editor, "browser-save-as-dialog");

    const auto origin = browser->getPosition();
    // panelBounds is offset by the browser's position to find the panel in the editor snapshot.
    const auto panel = browser->saveAsDialog->panelBounds.toNearestInt() + origin;
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (panel.getX() - 2, panel.getCentreY()), juce::Colour (0xff003d52), 4))
        << "the dialog panel, grown by a tenth of its width";
    EXPECT_TRUE (UITest::anyNear (image, browser->saveAsDialog->saveButton->getBounds() + origin, juce::Colour (0xff00b8f8), 10))
        << "SAVE's accent outline";
    EXPECT_TRUE (UITest::anyNear (image, browser->saveAsDialog->cancelButton->getBounds() + origin, juce::Colour (0xff808080), 10))
        << "CANCEL's grey outline";
}

TEST_F (EditorBrowserTest, TheListHasTheFocusWhenShownAndArrowKeysLoadTheNextPreset)
{
    // Closing and reopening the browser moves keyboard focus to the preset list.
    header->togglePresetBrowser();
    header->togglePresetBrowser();
    ASSERT_TRUE (browser->isVisible());
    ASSERT_TRUE (browser->presetsList->hasKeyboardFocus (true));

    const auto row = browser->presetsList->getSelectedRow();
    ASSERT_GE (row, 0);
    // The test needs a selected row with another row after it for the down arrow to move.
    ASSERT_LT (row + 1, (int) shownPresets().size());

    // The down arrow selects the next row and loads it as the current preset, whose name the
    // header then shows.
    driver->pressKey (juce::KeyPress (juce::KeyPress::downKey));
    tick();
    EXPECT_EQ (browser->presetsList->getSelectedRow(), row + 1);
    EXPECT_EQ ((PresetObject*) manager().getCurrentPreset(), shownPresets()[(size_t) row + 1]);
    EXPECT_EQ (headerName(), shownPresets()[(size_t) row + 1]->name);
}

TEST_F (EditorBrowserTest, TheCurrentPresetStaysInViewAfterAResizeAndAtReopening)
{
    auto& list = *browser->presetsList;
    const auto shown = shownPresets();
    // More than 40 presets are needed, so the middle row has to be scrolled to be seen.
    ASSERT_GT (shown.size(), 40u);

    // A preset from the middle of the list, chosen with the mouse at the design size.
    const int row = (int) shown.size() / 2;
    driver->click (rowPoint (list, row, 100.0f));
    tick();
    ASSERT_EQ (list.getSelectedRow(), row);
    ASSERT_EQ ((PresetObject*) manager().getCurrentPreset(), shown[(size_t) row]);

    const juce::Colour selectedRow (0xff00b8f8);
    const auto expectCurrentRowShown = [&] (const juce::String& when, const juce::String& snapshotName)
    {
        const auto image = UITest::writeSnapshot (*editor, snapshotName);
        const auto rowArea = list.getRowPosition (row, true);
        const auto visibleArea = list.getViewport()->getBounds();
        // The row must lie wholly inside the viewport's bounds.
        EXPECT_TRUE (visibleArea.contains (rowArea)) << when << ": row at " << rowArea.toString().toStdString()
                                                     << ", list shows " << visibleArea.toString().toStdString();

        // The selected row's fill, drawn in the preset list where the row lies.
        const auto rowInEditor = editor->getLocalArea (&list, rowArea.reduced (rowArea.getHeight() / 4));
        EXPECT_GT (UITest::fractionNear (image, rowInEditor, selectedRow, 10), 0.3f) << when;
    };

    expectCurrentRowShown ("at the design size", "browser-current-preset-design-size");

    // The smallest size with the browser open: rows get lower, the list's pixel offset stays.
    editor->setSize (784, 350);
    tick();
    expectCurrentRowShown ("after a resize to the smallest size", "browser-current-preset-smallest-size");

    // Scrolled away with the wheel, closed, resized while closed, opened again.
    driver->wheel (driver->centreOf (list), 8.0f);
    UITest::pumpMessages (20);
    ASSERT_FALSE (list.getViewport()->getBounds().contains (list.getRowPosition (row, true))) << "the wheel scrolled the row away";
    header->togglePresetBrowser();
    ASSERT_FALSE (browser->isVisible());
    // After resizing while the browser is closed and then reopening it, the current row must be
    // scrolled back into view.
    editor->setSize (1008, 450);
    header->togglePresetBrowser();
    ASSERT_TRUE (browser->isVisible());
    tick();
    expectCurrentRowShown ("at reopening", "browser-current-preset-reopened");
}
