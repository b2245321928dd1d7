#include "HeaderTestSupport.h"

#include "PresetManager.h"
#include "WebServiceConfig.h"

#include "Parameter.h"
#include "ParameterList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace HeaderTest;

namespace
{
    class PluginHeaderTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Set first, so the header is created and laid out under this design scale.
            UITest::setDesignScale (500.0f, 500.0f);
            header = makeHeader();
            header->presetManager = &manager();
            header->delegate = &editor;
            // In JUCE, setting the size runs the layout, so the manager and delegate are assigned
            // before it.
            header->setSize (1120, 48);
        }

        PresetManager& manager()    { return fixture.getProcessor().getPresetManager(); }
        juce::UndoManager& undo()   { return fixture.getProcessor().getUndoManager(); }

        /** Lists the presets as the editor does and makes the named one current. */
        Preset* showPresets (const juce::String& selectedName)
        {
            // Gives the header the same filtered list that the arrows step through, so indices in
            // the tests match the header's order.
            header->setPresetList (manager().getFilteredPresets());
            // The name is streamed into the failure message, so a preset that is not found is
            // identified.
            EXPECT_TRUE (manager().selectPresetByName (selectedName, true)) << selectedName;
            editor.tick (*header);
            // May be null if the selection above failed; callers check this before using it.
            return manager().getSelectedPreset();
        }

        UITest::ProcessorFixture fixture;
        // Built on the fixture's processor, so its recorded calls reflect the same preset manager
        // and state that the header uses.
        EditorStandIn editor { fixture.getProcessor() };
        std::unique_ptr<PluginHeader> header;
    };
}

// Bounds are in each child's parent coordinates. Previous, next and preset name are relative to
// the navigator at x 420; the rest are relative to the header. For example, next at 257 plus width
// 22 ends at 279, the navigator's width. Logo and svg logo share one box, and so do product name
// and update.
TEST_F (PluginHeaderTest, LayoutAtTheDesignSize)
{
    struct Case { const char* name; juce::Component* child; juce::Rectangle<int> expected; };

    const Case cases[] = {
        { "logo",           header->logoImageButton.get(),  { 7, 5, 38, 38 } },
        { "logo svg",       header->logoButton.get(),       { 7, 5, 38, 38 } },
        { "navigator",      header->presetNavigator.get(),  { 420, 5, 279, 38 } },
        { "previous",       header->previousButton.get(),   { 0, 13, 22, 22 } },
        { "next",           header->nextButton.get(),       { 257, 13, 22, 22 } },
        { "preset name",    header->presetNameButton.get(), { 24, 0, 229, 38 } },
        { "product name",   header->appNameButton.get(),    { 49, 5, 367, 38 } },
        { "update",         header->updateButton.get(),     { 49, 5, 367, 38 } },
        { "dice",           header->randomiseButton.get(),  { 721, 5, 38, 38 } },
        { "undo",           header->undoButton.get(),       { 781, 5, 38, 38 } },
        { "redo",           header->redoButton.get(),       { 819, 5, 38, 38 } },
        { "help",           header->helpButton.get(),       { 1038, 14, 19, 19 } },
        { "web site",       header->websiteButton.get(),    { 1076, 5, 38, 38 } },
    };

    // Each case names itself in the failure message, so a mismatch points to its child.
    for (const auto& c : cases)
        EXPECT_EQ (c.child->getBounds(), c.expected) << c.name;
}

TEST_F (PluginHeaderTest, StartsWithHelpAndUpdateHiddenAndUndoDisabled)
{
    EXPECT_TRUE (header->appNameButton->isVisible());
    EXPECT_TRUE (header->randomiseButton->isVisible());
    EXPECT_TRUE (header->websiteButton->isVisible());
    EXPECT_TRUE (header->logoImageButton->isVisible());
    // Without an svg, the image logo is used and the svg button is never added as a child, rather
    // than being hidden.
    EXPECT_EQ (header->logoButton->getParentComponent(), nullptr);
    EXPECT_FALSE (header->helpButton->isVisible());
    EXPECT_FALSE (header->updateButton->isVisible());
    EXPECT_FALSE (header->undoButton->isEnabled());
    EXPECT_FALSE (header->redoButton->isEnabled());

    // Passing any element to makeHeader switches to the svg logo; the element's contents are not
    // checked here.
    juce::XmlElement svg ("svg");
    auto withLogo = makeHeader (&svg);
    EXPECT_TRUE (withLogo->logoButton->isVisible());
    EXPECT_EQ (withLogo->logoImageButton->getParentComponent(), nullptr);
}

TEST_F (PluginHeaderTest, ArrowsWrapAndLoadThePresetsValuesWithAClearedHistory)
{
    const auto presets = manager().getFilteredPresets();
    // At least three presets, so the wrap and the following ordinary step land on different
    // presets.
    ASSERT_GE (presets.size(), 3u);
    auto* first = presets.front();
    auto* last = presets.back();

    // The values each preset loads, taken by loading it directly.
    manager().loadPreset (last);
    const auto lastValues = captureValues (fixture.getState());
    manager().loadPreset (first);
    const auto firstValues = captureValues (fixture.getState());

    showPresets (first->name);
    UITest::EventDriver driver (*header);

    // A knob turn leaves an undo step behind; loading a preset clears the history.
    fixture.setPlainValue ("OutputGain", -7.0f);
    // The parameter change reaches the undo manager through the message loop, so the test pumps
    // until an undo step exists.
    ASSERT_TRUE (pumpUntil ([this] { return undo().canUndo(); }));

    // Going back from the first preset wraps to the last, and the loaded values must match a
    // direct load of it.
    driver.click (driver.centreOf (*header->previousButton));
    EXPECT_EQ (manager().getCurrentPreset(), last);
    EXPECT_EQ (captureValues (fixture.getState()), lastValues);
    EXPECT_FALSE (undo().canUndo());

    // Going forward from the last preset wraps back to the first.
    driver.click (driver.centreOf (*header->nextButton));
    EXPECT_EQ (manager().getCurrentPreset(), first);
    EXPECT_EQ (captureValues (fixture.getState()), firstValues);

    // From the first preset, next is an ordinary step to presets[1].
    driver.click (driver.centreOf (*header->nextButton));
    EXPECT_EQ (manager().getCurrentPreset(), presets[1]);

    // The name button only changes on a tick.
    editor.tick (*header);
    EXPECT_EQ (header->presetNameButton->getButtonText(), presets[1]->name);
}

TEST_F (PluginHeaderTest, ArrowsOnAnEmptyListSelectNothing)
{
    header->setPresetList ({});
    // Earlier recordings are cleared, so only calls from the two steps would show.
    editor.calls.clear();

    header->selectAdjacentPreset (1);
    header->selectAdjacentPreset (-1);
    EXPECT_TRUE (editor.calls.isEmpty());
}

TEST_F (PluginHeaderTest, ModifiedMarkFollowsEveryTickAndADeletedPresetsNameLeaves)
{
    // Index 2 relies on at least three filtered presets.
    auto* preset = showPresets (manager().getFilteredPresets()[2]->name);
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (header->presetNameButton->getButtonText(), preset->name);

    fixture.setPlainValue ("OutputGain", -5.0f);
    // After a knob change, the next tick prefixes the shown name with an asterisk.
    editor.tick (*header);
    EXPECT_EQ (header->presetNameButton->getButtonText(), "*" + preset->name);

    // A user preset that is deleted while current leaves the header.
    ASSERT_TRUE (manager().savePreset ("Header Test", {}));
    // The preset saved as "Header Test" is found and shown under its upper-case name.
    ASSERT_TRUE (manager().selectPresetByName ("HEADER TEST", true));
    editor.tick (*header);
    EXPECT_EQ (header->presetNameButton->getButtonText(), "HEADER TEST");

    // Deleting the current preset leaves the name button empty after the next tick.
    ASSERT_TRUE (manager().deletePreset (manager().getCurrentPreset()));
    editor.tick (*header);
    EXPECT_EQ (header->presetNameButton->getButtonText(), juce::String());
}

TEST_F (PluginHeaderTest, DiceChangesTheRandomisableParametersInOneUndoStep)
{
    showPresets (manager().getFilteredPresets().front()->name);
    UITest::EventDriver driver (*header);
    const auto before = captureValues (fixture.getState());

    driver.click (driver.centreOf (*header->randomiseButton));
    // The dice's changes arrive through the message loop, so the test waits for the undo step
    // before reading values.
    ASSERT_TRUE (pumpUntil ([this] { return undo().canUndo(); }));
    const auto randomised = captureValues (fixture.getState());

    // Exactly the parameters that take part in randomisation change.
    const auto& list = *fixture.getProcessor().getKernel().parameterList;
    // Parameters whose index is in this list are excluded from randomisation and skipped below.
    const auto skipped = list.getNonRandomisedParameterIndices();
    std::set<juce::String> randomisable, continuous, changed;

    for (auto* p : list.ownParameters)
    {
        if (std::find (skipped.begin(), skipped.end(), p->index) != skipped.end())
            continue;

        randomisable.insert (juce::String (p->identifier));

        // A switch may land on the value it had; every continuous value moves.
        if (p->type != ParameterType::boolean)
            continuous.insert (juce::String (p->identifier));
    }

    // A value counts as changed unless it is approximately equal to its earlier value; before.at
    // throws if an id is missing from the earlier capture.
    for (const auto& [id, value] : randomised)
        if (! juce::approximatelyEqual (value, before.at (id)))
            changed.insert (id);

    // With this parameter layout, 27 parameters take part in randomisation.
    EXPECT_EQ (randomisable.size(), 27u);
    // Changed must be a subset of randomisable, and continuous a subset of changed; std::includes
    // needs sorted ranges, which std::set provides.
    EXPECT_TRUE (std::includes (randomisable.begin(), randomisable.end(), changed.begin(), changed.end()));
    EXPECT_TRUE (std::includes (changed.begin(), changed.end(), continuous.begin(), continuous.end()));

    editor.tick (*header);
    EXPECT_TRUE (header->undoButton->isEnabled());
    EXPECT_FALSE (header->redoButton->isEnabled());

    // One undo restores every value, which shows the dice made a single step.
    driver.click (driver.centreOf (*header->undoButton));
    EXPECT_EQ (captureValues (fixture.getState()), before);
    editor.tick (*header);
    EXPECT_FALSE (header->undoButton->isEnabled());
    EXPECT_TRUE (header->redoButton->isEnabled());

    driver.click (driver.centreOf (*header->redoButton));
    EXPECT_EQ (captureValues (fixture.getState()), randomised);
    editor.tick (*header);
    EXPECT_TRUE (header->undoButton->isEnabled());
    EXPECT_FALSE (header->redoButton->isEnabled());
}

// Only a three-part numeric version above the current one shows the indicator. The cases imply the
// current version compares as 1.2.0: equal is false and 1.2.1 is true. Parts compare as numbers,
// so 1.10.0 beats 1.2.0. Other part counts, signs, letters and trailing text are rejected.
TEST_F (PluginHeaderTest, UpdateIndicatorOnlyForANewerVersion)
{
    const std::pair<const char*, bool> cases[] = {
        { "1.3.0", true }, { "1.2.1", true }, { "2.0.0", true }, { "1.10.0", true },
        { "1.2.0", false }, { "1.1.9", false }, { "0.9.9", false }, { "", false },
        { "garbage", false }, { "2", false }, { "2.0", false }, { "1.2.x", false }, { "9.9.9.9", false },
        { "-1.5.0", false }, { "1.3.0<script>", false }, { "2-0-1", false },
    };

    for (const auto& [text, shown] : cases)
    {
        // A fresh header per case, because a shown indicator stays shown, as the end of the test
        // checks.
        auto fresh = makeHeader();
        fresh->latestVersionText = text;
        fresh->update();
        EXPECT_EQ (fresh->updateButton->isVisible(), shown) << text;
    }

    // Once shown it stays, whatever arrives later.
    header->latestVersionText = "1.3.0";
    header->update();
    header->latestVersionText = "1.0.0";
    header->update();
    EXPECT_TRUE (header->updateButton->isVisible());
}

TEST_F (PluginHeaderTest, HelpAndUpdateOpenTheirAddressesThroughTheLauncher)
{
    LaunchRecorder recorder;
    // Only the last two addresses matter here: the clicks below expect them as the web site and
    // the update base.
    WebServiceConfig::setAddressesForTesting ({ {}, {}, {}, {}, "https://www.example.com/compressor", "https://www.example.com/update?product=" });
    UITest::EventDriver driver (*header);

    // With no message text, the help button stays hidden.
    header->update();
    EXPECT_FALSE (header->helpButton->isVisible());

    // The message text is the address that the help button opens.
    header->messageText = "https://www.example.com/help?topic=start";
    header->latestVersionText = "1.3.0";
    header->update();
    ASSERT_TRUE (header->helpButton->isVisible());
    ASSERT_TRUE (header->updateButton->isVisible());

    driver.click (driver.centreOf (*header->helpButton));
    EXPECT_EQ (recorder.waitForAddresses(), juce::StringArray ("https://www.example.com/help?topic=start"));

    // The indicator lies over the product name: its click opens the update page, not About.
    LaunchRecorder updateRecorder;
    driver.click (driver.centreOf (*header->updateButton));
    // The update address is the configured base with a product code appended.
    EXPECT_EQ (updateRecorder.waitForAddresses(), juce::StringArray ("https://www.example.com/update?product=kalvmbcp"));
    EXPECT_FALSE (header->overlaysManager->aboutOverlay->isVisible());

    LaunchRecorder siteRecorder;
    driver.click (driver.centreOf (*header->websiteButton));
    EXPECT_EQ (siteRecorder.waitForAddresses(), juce::StringArray ("https://www.example.com/compressor"));

    // Clears the override, so later tests see the build's own addresses.
    WebServiceConfig::clearTestOverride();
}

// Help texts containing shell characters, a non-https scheme or a leading dash must open nothing.
// The marker file would only appear if a shell ran the embedded command.
TEST_F (PluginHeaderTest, UnsafeAddressesAreNotOpened)
{
    const juce::File marker ("/tmp/kalvor-header-pwned");
    // Deleted first, so a file left from an earlier run cannot fail the final check.
    marker.deleteFile();

    for (auto* hostile : { "https://example.com/;touch /tmp/kalvor-header-pwned",
                           "https://example.com/$(touch /tmp/kalvor-header-pwned)",
                           "https://example.com/`touch /tmp/kalvor-header-pwned`",
                           "http://www.example.com/help", "file:///etc/passwd", "javascript:alert(1)",
                           "--help", "-e https://example.com" })
    {
        LaunchRecorder recorder;
        auto fresh = makeHeader();
        fresh->messageText = hostile;
        fresh->update();
        // triggerClick is asynchronous in JUCE, so messages are pumped before checking the
        // recorder.
        fresh->helpButton->triggerClick();
        UITest::pumpMessages (20);
        EXPECT_TRUE (recorder.nothingOpened()) << hostile;
    }

    // The build's own placeholder addresses are never opened either.
    LaunchRecorder recorder;
    // A newer version makes the update button visible, so its click takes effect.
    header->latestVersionText = "2.0.0";
    header->update();
    header->updateButton->triggerClick();
    header->websiteButton->triggerClick();
    UITest::pumpMessages (20);
    EXPECT_TRUE (recorder.nothingOpened());
    EXPECT_FALSE (marker.exists());
}

TEST_F (PluginHeaderTest, SaveAndDeleteWithoutACurrentPreset)
{
    // A user preset that is deleted while current leaves no current preset behind.
    ASSERT_TRUE (manager().savePreset ("Header Gone", {}));
    ASSERT_TRUE (manager().selectPresetByName ("HEADER GONE", true));
    ASSERT_TRUE (manager().deletePreset (manager().getCurrentPreset()));
    ASSERT_EQ (manager().getCurrentPreset(), nullptr);

    // When save-as is given no categories, it receives this filter.
    manager().categoryFilter = { "hard", "mix" };
    editor.calls.clear();

    // Save goes to "save as" under the last name given (none yet) with the category filter;
    // delete does nothing.
    header->savePreset();
    header->savePresetAs ("My Sound", { "mix" });
    header->savePreset();
    header->deleteCurrentPreset();

    // The first save has an empty name, which gives two spaces before the categories. The last
    // save reuses My Sound, the last name given, together with the filter.
    EXPECT_EQ (editor.calls, juce::StringArray ({ "savePresetAs  [hard,mix]", "savePresetAs My Sound [mix]",
                                                  "savePresetAs My Sound [hard,mix]" }));
}

TEST_F (PluginHeaderTest, SaveAndDeleteActOnTheCurrentPreset)
{
    auto* preset = showPresets (manager().getFilteredPresets()[1]->name);
    ASSERT_NE (preset, nullptr);
    ASSERT_EQ (manager().getCurrentPreset(), preset);
    // The save-as is recorded too; clearing afterwards leaves only the two calls under test.
    header->savePresetAs ("My Sound", { "mix" });
    editor.calls.clear();

    header->savePreset();
    header->deleteCurrentPreset();
    // With a current preset, save overwrites it and delete deletes it, each identified by name.
    const juce::StringArray expected { "overwritePreset " + preset->name, "deletePreset " + preset->name };
    EXPECT_EQ (editor.calls, expected);
}

TEST_F (PluginHeaderTest, ForwardsBrowserActionsOnlyWithADelegate)
{
    header->categoryFilterChanged ({ "hard" });
    header->searchTextChanged ("bass");
    header->favouritesChanged (nullptr);
    header->savePresetAs ("My Sound", { "mix" });

    EXPECT_EQ (editor.calls, juce::StringArray ({ "setCategoryFilter", "setSearchText", "favouritesChanged",
                                                  "savePresetAs My Sound [mix]" }));

    // Without a delegate nothing is forwarded, not even the dice.
    header->delegate = nullptr;
    editor.calls.clear();
    header->savePresetAs ("Other", {});
    header->savePreset();
    header->deleteCurrentPreset();
    header->randomiseButton->triggerClick();
    UITest::pumpMessages (20);
    EXPECT_TRUE (editor.calls.isEmpty());
    // The save-as made without a delegate does not replace the remembered name.
    EXPECT_EQ (header->lastSaveAsName, "My Sound");
}

TEST_F (PluginHeaderTest, SnapshotShowsNameIconsAndArrows)
{
    showPresets (manager().getFilteredPresets().front()->name);
    // A dark background, so white strokes and the grey outline stand out in the snapshot.
    struct Painted : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1d1d1d)); }
    } editorBackground;
    editorBackground.setSize (1120, 48);
    editorBackground.addAndMakeVisible (*header);

    const auto image = UITest::writeSnapshot (editorBackground, "header");

    // Dice, undo and redo are white strokes; the arrows are white triangles; the
    // preset name field has a grey outline; the product name is written in white.
    EXPECT_TRUE (UITest::anyNear (image, header->randomiseButton->getBounds(), juce::Colours::white, 40));
    // The navigator's first 22 pixels, moved down 8, cover the previous arrow at navigator x 0, y
    // 13.
    EXPECT_TRUE (UITest::anyNear (image, header->presetNavigator->getBounds().withWidth (22).translated (0, 8),
                                  juce::Colours::white, 40));
    EXPECT_TRUE (UITest::anyNear (image, header->appNameButton->getBounds(), juce::Colours::white, 40));
    EXPECT_TRUE (UITest::anyNear (image, header->appNameButton->getBounds(), juce::Colour (0xff00b8f8), 40));
    EXPECT_TRUE (UITest::anyNear (image, header->websiteButton->getBounds(), juce::Colour (0xffffcc00), 40));

    // The name button's bounds are in navigator coordinates, so the navigator's position is added:
    // 24 plus 420 gives x 444. A 3-pixel strip at that left edge must hold the outline grey.
    const auto nameBox = header->presetNameButton->getBounds() + header->presetNavigator->getPosition();
    EXPECT_TRUE (UITest::anyNear (image, nameBox.withWidth (3), juce::Colour (0xff808080), 40));

    // With a message and a newer version: the white help icon and the red indicator.
    header->messageText = "https://www.example.com/help";
    header->latestVersionText = "1.3.0";
    header->update();
    const auto updated = UITest::writeSnapshot (editorBackground, "header-update-help");
    EXPECT_TRUE (UITest::anyNear (updated, header->helpButton->getBounds(), juce::Colours::white, 40));
    // More than half of the update button's area, 8 pixels in from each edge, must be near the
    // indicator red.
    EXPECT_GT (UITest::fractionNear (updated, header->updateButton->getBounds().reduced (8), juce::Colour (0xffff6759), 12), 0.5f);

    // Detached before the local background is destroyed, because the header outlives it as a
    // fixture member.
    editorBackground.removeChildComponent (header.get());
}
