// Packs in the preset browser against the loopback test server: the pack panel
// downloads a pack with visible progress and its presets become loadable; a
// failed download leaves the pack downloadable and says so. Favourites whose
// names hold "/" or double quotes survive the browser closing and reopening.

#include "BrowserTestSupport.h"

#include "LocalTestServer.h"
#include "MultibandCompressorParameterList.h"
#include "Preset.h"
#include "PresetBrowser.h"
#include "PresetDownloadQueue.h"
#include "PresetFolders.h"
#include "PresetManager.h"
#include "PresetTestSupport.h"
#include "UITestSupport.h"
#include "WebServiceConfig.h"

#include <gtest/gtest.h>

using namespace BrowserTest;

namespace
{
    /** Does for the browser what the editor and the header do with the manager. */
    struct EditorStandIn : public RecordingBrowserDelegate
    {
        // After recording the call, it makes the clicked folder the manager's current directory
        // and refills the browser's preset list from the manager's filtered presets. Only because
        // of this does row 0 of the preset list belong to the pack that openPack clicked.
        void directorySelected (PresetDirectory* directory) override
        {
            RecordingBrowserDelegate::directorySelected (directory);
            manager->currentDirectory = directory;
            browser->setPresetItems (manager->getFilteredPresets());
        }

        // The preset is loaded through the manager. The browser's highlight moves to the manager's
        // selected preset only when loadPreset reports success, so a failed load leaves the old
        // selection shown.
        void presetSelected (Preset* preset) override
        {
            RecordingBrowserDelegate::presetSelected (preset);

            if (manager->loadPreset (preset))
                browser->selectPreset (manager->getSelectedPreset());
        }

        // Each favourite toggle stores the manager's favourites at once. The third test expects
        // the new keys in processor.favourites right after its clicks, before anything else runs.
        void favouritesChanged (Preset* preset) override
        {
            RecordingBrowserDelegate::favouritesChanged (preset);
            manager->storeFavourites();
        }

        // SetUp sets both before the browser is given this delegate. Every override dereferences
        // them without a check.
        PresetManager* manager = nullptr;
        PresetBrowser* browser = nullptr;
    };

    class PackBrowserTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Both folders are wiped first, so packs unpacked or favourites stored by an earlier
            // test cannot change the states the assertions expect.
            documentsProductFolder().getParentDirectory().deleteRecursively();
            sharedPresetFolder().deleteRecursively();

            // Three packs with 2, 1 and 3 presets. The tests download the first successfully and
            // watch the second fail. The third only supplies preset names holding "/" and double
            // quotes.
            addSharedPack ("Bass Pack", "https://packs.example.com/bass/good.zip", { "GOOD", "SECOND" });
            addSharedPack ("Broken Pack", "https://packs.example.com/gone/missing.zip", { "LOST" });
            addSharedPack ("Odd Names", "https://packs.example.com/odd/none.zip", { "A/B", "SAY \"HI\"", "PLAIN" });

            // The slow route holds every download for half a second, so its progress shows.
            WebServiceConfig::setAddressesForTesting ({ {}, {}, "product", NetTestEnvironment::server().address ("/slowfile/"), {}, {} });

            // Built after the shared folder is filled, so the manager sees all three packs from
            // the start.
            manager = startSharedFolderManager (processor);

            UITest::setDesignScale (500.0f, 500.0f);
            browser = std::make_unique<PresetBrowser> (productCategories(), true);
            editor.manager = manager.get();
            editor.browser = browser.get();
            browser->browserDelegate = &editor;
            browser->downloadQueue = &queue;
            browser->setBounds (0, 0, 1000, 400);
            browser->setPackItems (manager->getDirectories());
            browser->setPresetItems (manager->getFilteredPresets());
            driver = std::make_unique<UITest::EventDriver> (*browser);
        }

        void TearDown() override
        {
            // Torn down in this order because the driver wraps the browser and the browser points
            // at the manager's data. The address override is cleared last so no later test uses
            // the slow route.
            driver.reset();
            browser.reset();
            manager.reset();
            WebServiceConfig::clearTestOverride();
        }

        /** Clicks the folder row of a pack and then its first preset, as a user would. */
        PresetDirectory* openPack (const juce::String& name)
        {
            // Rows are matched by the model's stored names. The tests ask for "BASS PACK" for a
            // pack added as "Bass Pack", so the model holds upper-case names while the panel's
            // label keeps the original case.
            const auto& items = browser->packsModel->items;

            for (int row = 0; row < (int) items.size(); ++row)
            {
                if (items[(size_t) row]->name != name)
                    continue;

                // The click lands at x 100 in the row's vertical centre. It is mapped from list
                // coordinates into the browser's, because the driver sends its events relative to
                // the browser.
                auto& list = *browser->packsList;
                const auto area = list.getRowPosition (row, true);
                driver->click (browser->getLocalPoint (&list, juce::Point<float> (100.0f, (float) area.getCentreY())));
                // The first click refilled the preset list through directorySelected, so row 0 now
                // belongs to this pack. Clicking it is what makes the browser show the pack's
                // panel, which the first test checks through shownPack.
                auto& presets = *browser->presetsList;
                const auto first = presets.getRowPosition (0, true);
                driver->click (browser->getLocalPoint (&presets, juce::Point<float> (200.0f, (float) first.getCentreY())));
                return dynamic_cast<PresetDirectory*> (items[(size_t) row]);
            }

            // Reached only when no row has that name. The caller then gets nullptr and stops at
            // its ASSERT_NE.
            ADD_FAILURE() << "no pack " << name;
            return nullptr;
        }

        // One round of the work the plugin would do over time. It finishes pending pack loads,
        // runs the manager's pending work and redraws download progress, then pumps ten
        // message-loop passes for repaints and callbacks. Every wait below calls it, so state
        // changes from the download reach the panel.
        void tick()
        {
            manager->finishPendingPackLoads();
            manager->handlePendingWork();
            browser->refreshDownloadProgress();
            UITest::pumpMessages (10);
        }

        // Declared before browser, so processor, manager, queue and editor are destroyed after the
        // browser that points at them.
        PackProcessorStandIn processor;
        std::unique_ptr<PresetManager> manager;
        PresetDownloadQueue queue;
        EditorStandIn editor;
        std::unique_ptr<PresetBrowser> browser;
        std::unique_ptr<UITest::EventDriver> driver;
    };
}

TEST_F (PackBrowserTest, APackDownloadsWithVisibleProgressAndItsPresetsAppear)
{
    auto* pack = openPack ("BASS PACK");
    ASSERT_NE (pack, nullptr);
    auto& view = *browser->packInfoView;
    EXPECT_EQ (browser->shownPack, pack);
    EXPECT_EQ (view.nameLabel->getText(), "Bass Pack");
    EXPECT_EQ (view.presetCountLabel->getText(), "2 presets");
    ASSERT_TRUE (view.downloadButton->isVisible());
    EXPECT_FALSE (view.statusBar->isVisible());

    // One tick after the click must already show downloading. The slow route holds the file for
    // half a second, which keeps the status bar visible long enough to check it and photograph it.
    driver->click (driver->centreOf (*view.downloadButton));
    tick();
    EXPECT_EQ (pack->packInfo.state.load(), (int) PackInfo::downloading);
    EXPECT_TRUE (view.statusBar->isVisible());
    EXPECT_FALSE (view.downloadButton->isVisible());

    const auto image = UITest::writeSnapshot (*browser, "browser-pack-view");
    // The status bar's bounds are offset by the panel's position into browser coordinates. Some
    // pixel there must be white within a tolerance of 10.
    EXPECT_TRUE (UITest::anyNear (image, view.statusBar->getBounds() + view.getPosition(), juce::Colour (0xffffffff), 10))
        << "the status bar's outline and text";
    // A pixel 3 px inside the panel's left edge and 20 px above its bottom must be the panel's
    // dark fill.
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (view.getX() + 3, view.getBottom() - 20), juce::Colour (0xff1d1d1d), 10))
        << "the pack panel";

    // The wait ends once the state leaves downloading, whatever it becomes. The next tick lets the
    // panel catch up before the final state is checked.
    ASSERT_TRUE (UITest::pumpUntil ([&] { tick(); return pack->packInfo.state.load() != PackInfo::downloading; }, 20000));
    tick();
    EXPECT_EQ (pack->packInfo.state.load(), (int) PackInfo::installed);
    // After installation the progress ends at exactly 1, but the bar and the download button are
    // both hidden.
    EXPECT_EQ (view.statusBar->progress, 1.0f);
    EXPECT_FALSE (view.statusBar->isVisible());
    EXPECT_FALSE (view.downloadButton->isVisible());

    // The presets now load from the unpacked files.
    auto* good = dynamic_cast<Preset*> (browser->presetsModel->items[0]);
    ASSERT_NE (good, nullptr);
    EXPECT_EQ (good->name, "GOOD");
    EXPECT_TRUE (juce::File (good->path).existsAsFile());
    EXPECT_TRUE (manager->presetListChanged.load());
}

TEST_F (PackBrowserTest, AFailedDownloadLeavesThePackDownloadableAndSaysSo)
{
    auto* pack = openPack ("BROKEN PACK");
    ASSERT_NE (pack, nullptr);
    auto& view = *browser->packInfoView;
    driver->click (driver->centreOf (*view.downloadButton));
    tick();

    ASSERT_TRUE (UITest::pumpUntil ([&] { tick(); return pack->packInfo.state.load() != PackInfo::downloading; }, 20000));
    tick();
    // A failed download does not leave a separate failed state. The pack goes back to
    // downloadable, and the failure shows only through the status button's text.
    EXPECT_EQ (pack->packInfo.state.load(), (int) PackInfo::downloadable);
    EXPECT_TRUE (view.downloadButton->isVisible());
    EXPECT_TRUE (view.statusButton->isVisible());
    EXPECT_EQ (view.statusButton->getButtonText(), PresetPackInfoView::failedText);
    EXPECT_FALSE (view.statusBar->isVisible());

    // And it can be asked for again.
    driver->click (driver->centreOf (*view.downloadButton));
    tick();
    EXPECT_EQ (pack->packInfo.state.load(), (int) PackInfo::downloading);
    EXPECT_TRUE (view.statusBar->isVisible());
    ASSERT_TRUE (UITest::pumpUntil ([&] { tick(); return pack->packInfo.state.load() != PackInfo::downloading; }, 20000));
}

TEST_F (PackBrowserTest, FavouritesWithSlashesAndQuotesSurviveClosingAndReopening)
{
    ASSERT_NE (openPack ("ODD NAMES"), nullptr);
    std::vector<Preset*> odd;

    // Only the two awkward names are collected. PLAIN stays out and must not become a favourite.
    for (auto* item : browser->presetsModel->items)
        if (item->name == "A/B" || item->name == "SAY \"HI\"")
            odd.push_back (dynamic_cast<Preset*> (item));

    ASSERT_EQ (odd.size(), 2u);

    for (auto* preset : odd)
    {
        const auto row = browser->presetsModel->indexOf (preset);
        const auto area = browser->presetsList->getRowPosition (row, true);
        // The click lands at x 8, near the row's left edge, and must toggle the row's favourite
        // flag.
        driver->click (browser->getLocalPoint (browser->presetsList.get(), juce::Point<float> (8.0f, (float) area.getCentreY())));
        EXPECT_TRUE (preset->favourite) << preset->name;
    }

    // Keys are the pack name, "/", then the preset name unchanged, so "ODD NAMES/A/B" holds two
    // slashes and the quotes stay as they are.
    EXPECT_TRUE (processor.favourites.contains ("ODD NAMES/A/B"));
    EXPECT_TRUE (processor.favourites.contains ("ODD NAMES/SAY \"HI\""));

    // Closing the browser reads the stored favourites back (as the processor does).
    manager->restoreFavourites (processor.favourites);

    for (auto* preset : odd)
        EXPECT_TRUE (preset->favourite) << preset->name;

    // Starts from no directory and picks the favourites folder. If several had that kind, the last
    // one would win. The filtered list must then hold exactly the two marked presets.
    manager->currentDirectory = nullptr;
    for (auto* directory : manager->getDirectories())
        if (directory->getKind() == PackInfo::favouritesType)
            manager->currentDirectory = directory;

    EXPECT_EQ (manager->getFilteredPresets().size(), 2u);
}
