/*
 * Drives PresetManager through TestInstance and the PresetFilesTest fixture: the lists built at
 * start-up from the factory archive and the user folder, loading and selecting, refusing
 * unreadable files, the list filters, and the background category scan. Loads change the
 * delegate's state, and replaceCount counts them; several tests compare both before and after a
 * call. Work asked for from other threads takes effect only when handlePendingWork runs. Pack
 * changes also need a finishPendingPackLoads call before that, so tests call the two in that
 * order.
 */
#include "PresetTestSupport.h"

namespace
{
    // Keeps the order of the presets, so comparing with an expected vector checks order too.
    std::vector<juce::String> namesOf (const std::vector<Preset*>& presets)
    {
        std::vector<juce::String> names;

        for (auto* p : presets)
            names.push_back (p->name);

        return names;
    }
}

class PresetManagerTest : public PresetFilesTest {};

TEST_F (PresetManagerTest, FreshStartWithTheBuiltArchive)
{
    TestInstance instance;
    auto& manager = *instance.manager;

    std::vector<juce::String> directoryNames;
    for (auto* d : manager.getDirectories())
        directoryNames.push_back (d->name);

    // Order matters: the tests take FAVOURITES as index 2 and FACTORY as index 3.
    EXPECT_EQ (directoryNames, (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "FACTORY" }));

    const auto presets = manager.getPresets();
    ASSERT_FALSE (presets.empty());
    EXPECT_EQ (presets.front()->name, "DEFAULT");
    EXPECT_EQ (presets.front()->source, Preset::defaultState);
    // begin() + 1 skips DEFAULT, which is pinned first; the rest must be sorted by
    // comparePresetObjects.
    EXPECT_TRUE (std::is_sorted (presets.begin() + 1, presets.end(), comparePresetObjects));

    auto* factory = manager.getDirectories()[3];
    EXPECT_EQ (factory->presets.size() + 1, presets.size());   // every factory preset, plus DEFAULT
    // The ALL directory holds no presets of its own; the full list comes from getPresets().
    EXPECT_TRUE (manager.getDirectories()[0]->presets.empty());

    auto* init = manager.getCurrentPreset();
    ASSERT_NE (init, nullptr);
    EXPECT_EQ (init->name, "INIT");
    EXPECT_EQ (init->source, Preset::factoryArchive);
    EXPECT_EQ (init->directory, factory);
    EXPECT_EQ (init->categories, (std::vector<juce::String> { "light", "mix" }));
    EXPECT_EQ (manager.getSelectedPreset(), init);
    EXPECT_EQ (manager.getCurrentPresetName(), "INIT");
    EXPECT_FALSE (manager.presetModified);
    // After start-up no edit is pending, while the start-up load has set currentPresetChanged.
    EXPECT_TRUE (manager.currentPresetChanged);

    const auto& state = instance.delegate.state;
    // Exactly one state replacement, from loading INIT at start-up. Later tests measure against
    // this counter.
    EXPECT_EQ (instance.delegate.replaceCount, 1);
    EXPECT_NEAR (stateValue (state, "InputGain"), -20.0, 1e-9);
    EXPECT_NEAR (stateValue (state, "OutputGain"), 20.0, 1e-9);
    EXPECT_NEAR (stateValue (state, "LowBandFrequency"), 250.629, 1e-4);
    EXPECT_NEAR (stateValue (state, "MidBandBelowRatio"), 0.998443, 1e-6);
    EXPECT_NEAR (stateValue (state, "LimiterOnOff"), 1.0, 1e-9);

    EXPECT_FALSE (manager.getUserDirectory()->packImage.isNull());
    EXPECT_EQ (manager.getUserDirectory()->packImage.getWidth(), 480);
    EXPECT_EQ (manager.getUserDirectory()->packInfo.packName, "User Presets");
}

TEST_F (PresetManagerTest, ArchiveEntriesFollowTheOrderFileAndOnlyExistingPresets)
{
    juce::StringArray order;
    juce::File (KALVOR_SOURCE_DIR "/Resources/Presets/factory-order.txt").readLines (order);
    order.removeEmptyStrings();
    // The order file must name 111 files once empty lines are dropped.
    ASSERT_EQ (order.size(), 111);

    juce::MemoryInputStream stream (BinaryData::FactoryPresets_zip, (size_t) BinaryData::FactoryPresets_zipSize, false);
    juce::ZipFile zip (stream);
    ASSERT_GE (zip.getNumEntries(), 3);
    // The archive starts with its two directory entries, so the first file entry is index 2.
    EXPECT_EQ (zip.getEntry (0)->filename, "Presets/");
    EXPECT_EQ (zip.getEntry (1)->filename, "Presets/Factory/");

    int next = 2;

    for (const auto& fileName : order)
    {
        // Names without a source file are skipped. Each existing one must be the next archive
        // entry, in the order file's order.
        if (juce::File (KALVOR_SOURCE_DIR "/Resources/Presets/Factory").getChildFile (fileName).existsAsFile())
        {
            ASSERT_LT (next, zip.getNumEntries());
            EXPECT_EQ (zip.getEntry (next++)->filename, "Presets/Factory/" + fileName);
        }
    }

    // No entries beyond the matched ones: the archive holds just the two directories and the
    // listed existing files.
    EXPECT_EQ (next, zip.getNumEntries());

    // Names from file names: a trailing space stays, mixed case is upper-cased.
    TestInstance instance;

    // Expected name is the file name without ".mbcprs", upper-cased, with "LOW LOCK " keeping its
    // space before the extension. Each pair is checked only if its entry is in the archive.
    for (auto [entry, name] : { std::pair { "LOW LOCK .mbcprs", "LOW LOCK " }, std::pair { "Vox Glow.mbcprs", "VOX GLOW" },
                                std::pair { "SOMETHING More.mbcprs", "SOMETHING MORE" } })
    {
        if (zip.getIndexOfFileName (juce::String ("Presets/Factory/") + entry) >= 0)
        {
            EXPECT_NE (instance.find (name, Preset::factoryArchive), nullptr) << name;
        }
    }
}

TEST_F (PresetManagerTest, SelectAndLoad)
{
    TestInstance instance;
    auto& manager = *instance.manager;
    auto* init = manager.getCurrentPreset();

    // Loading the current preset again changes nothing but the selection.
    auto* other = manager.getPresets().front();
    // front() is DEFAULT, whose InputGain is 0, unlike INIT's -20.
    manager.loadPreset (other);
    ASSERT_EQ (manager.getCurrentPreset(), other);
    EXPECT_NEAR (stateValue (instance.delegate.state, "InputGain"), 0.0, 1e-9);

    manager.presetModified = true;
    const auto replaced = instance.delegate.replaceCount;
    // With an edit pending, loading the preset that is already current returns false, replaces
    // nothing and keeps the edit flag.
    EXPECT_FALSE (manager.loadPreset (other));
    EXPECT_EQ (instance.delegate.replaceCount, replaced);
    EXPECT_TRUE (manager.presetModified);

    // Lookup ignores case. With false, INIT becomes current and selected without the state being
    // replaced, as the unchanged replaceCount shows.
    EXPECT_TRUE (manager.selectPresetByName ("init", false));
    EXPECT_EQ (manager.getCurrentPreset(), init);
    EXPECT_EQ (manager.getSelectedPreset(), init);
    EXPECT_EQ (instance.delegate.replaceCount, replaced);

    // An unknown name returns false and leaves the current preset as it was.
    EXPECT_FALSE (manager.selectPresetByName ("no such preset", true));
    EXPECT_EQ (manager.getCurrentPreset(), init);
    EXPECT_FALSE (manager.loadPreset (nullptr));

    // A selection asked for from another thread happens on the message thread.
    std::thread ([&manager] { manager.requestPresetSelection ("default"); }).join();
    // join() ensures the request was made, yet nothing changes until handlePendingWork applies it.
    EXPECT_EQ (manager.getCurrentPreset(), init);
    manager.handlePendingWork();
    EXPECT_EQ (manager.getCurrentPresetName(), "DEFAULT");
}

TEST_F (PresetManagerTest, UnreadablePresetFileLeavesTheStateAlone)
{
    // BROKEN breaks off before its closing tags. HOSTILE is well formed but declares an entity.
    writeFile (userPresetFolder().getChildFile ("BROKEN.mbcprs"), "<plist><dict><key>InputGain</key><real>5</real>");
    writeFile (userPresetFolder().getChildFile ("HOSTILE.mbcprs"),
               "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"1\">]><plist><dict><key>InputGain</key><real>&a;</real></dict></plist>");

    TestInstance instance;
    auto& manager = *instance.manager;
    const auto before = instance.delegate.state.createCopy();
    const auto replaced = instance.delegate.replaceCount;

    for (auto name : { "BROKEN", "HOSTILE" })
    {
        auto* preset = instance.find (name);
        ASSERT_NE (preset, nullptr) << name;   // still listed
        // Both are listed by the scan but refuse to load, and INIT stays current.
        EXPECT_FALSE (manager.loadPreset (preset)) << name;
        EXPECT_EQ (manager.getCurrentPreset()->name, "INIT");
    }

    EXPECT_EQ (instance.delegate.replaceCount, replaced);
    EXPECT_TRUE (instance.delegate.state.isEquivalentTo (before));

    // A pack preset whose file is not downloaded yet loads the defaults.
    manager.addPackPreset (userPresetFolder().getChildFile ("NOT YET.mbcprs"), manager.getUserDirectory());
    auto* pending = instance.find ("NOT YET", Preset::packFile);
    ASSERT_NE (pending, nullptr);
    EXPECT_TRUE (manager.loadPreset (pending));
    // Loading it succeeds and sets the manager's default state.
    EXPECT_TRUE (instance.delegate.state.isEquivalentTo (manager.getDefaultState()));
}

TEST_F (PresetManagerTest, Filters)
{
    TestInstance instance;
    auto& manager = *instance.manager;
    const auto all = manager.getPresets();

    // With no directory, category or search filter, the filtered list equals the full list, order
    // included.
    EXPECT_EQ (manager.getFilteredPresets(), all);

    manager.setFavourite (instance.find ("INIT"), true);
    // Index 2 is FAVOURITES, and INIT is its only preset after setFavourite.
    manager.currentDirectory = manager.getDirectories()[2];
    EXPECT_EQ (namesOf (manager.getFilteredPresets()), std::vector<juce::String> { "INIT" });

    manager.currentDirectory = manager.getUserDirectory();
    // No user preset files exist here, so nothing passes.
    EXPECT_TRUE (manager.getFilteredPresets().empty());

    // nullptr means no directory filter, so only the category filter applies.
    manager.currentDirectory = nullptr;
    manager.categoryFilter = { "mix" };
    const auto mixed = manager.getFilteredPresets();
    EXPECT_FALSE (mixed.empty());

    for (auto* p : mixed)
    {
        EXPECT_NE (p->source, Preset::defaultState);
        EXPECT_NE (std::find (p->categories.begin(), p->categories.end(), "mix"), p->categories.end());
    }

    // INIT passes through "light" alone, so one matching category is enough.
    manager.categoryFilter = { "nothing", "light" };
    EXPECT_NE (std::find (manager.getFilteredPresets().begin(), manager.getFilteredPresets().end(), instance.find ("INIT")),
               manager.getFilteredPresets().end());

    manager.categoryFilter.clear();

    // The search is a case-insensitive substring match on the name: all three spellings find INIT,
    // and every result contains "nit" in some case.
    for (auto search : { "nit", "NIT", "InI" })
    {
        manager.searchText = search;
        const auto found = namesOf (manager.getFilteredPresets());
        EXPECT_NE (std::find (found.begin(), found.end(), "INIT"), found.end()) << search;

        for (const auto& name : found)
            EXPECT_TRUE (name.containsIgnoreCase ("nit")) << name;
    }

    // Checked only if the archive has VOX GLOW; then "glow" must match it alone.
    if (instance.find ("VOX GLOW") != nullptr)
    {
        manager.searchText = "glow";
        EXPECT_EQ (namesOf (manager.getFilteredPresets()), std::vector<juce::String> { "VOX GLOW" });
    }

    manager.searchText = "zzzz";
    EXPECT_TRUE (manager.getFilteredPresets().empty());
}

TEST_F (PresetManagerTest, CategoryScanAndPackReloadReachTheListsOnTheMessageThread)
{
    // Not XML past the categories: only the background line scan can read them.
    writeFile (userPresetFolder().getChildFile ("SCANNED.mbcprs"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<plist version=\"1.0\">\n  <dict>\n    <key>Categories</key>\n"
               "    <array>\n      <string>Hard</string>\n    </array>\n  <dict\n");

    TestInstance instance;   // waits for the scan and lets the message thread take its results
    auto& manager = *instance.manager;
    // The file breaks off at "<dict", so the full reader refuses it. The category still arrives
    // lower-cased, "Hard" becoming "hard".
    auto* scanned = instance.find ("SCANNED");
    ASSERT_NE (scanned, nullptr);
    EXPECT_EQ (scanned->categories, std::vector<juce::String> { "hard" });

    // Pack content: a change reported from a download thread reaches the list
    // only after the next audio block, on the message thread.
    manager.presetListChanged = false;
    // handlePendingWork alone does not report the start-up pack change; it takes the block below
    // first.
    manager.handlePendingWork();
    manager.finishPendingPackLoads();                     // first block consumes the start-up flag
    manager.handlePendingWork();
    EXPECT_TRUE (manager.presetListChanged);

    manager.presetListChanged = false;
    // A report from another thread: neither handlePendingWork nor finishPendingPackLoads alone
    // raises presetListChanged; both, in that order, do.
    std::thread ([&manager] { manager.directoryContentChanged (nullptr); }).join();
    manager.handlePendingWork();
    EXPECT_FALSE (manager.presetListChanged);
    manager.finishPendingPackLoads();
    EXPECT_FALSE (manager.presetListChanged);
    manager.handlePendingWork();
    EXPECT_TRUE (manager.presetListChanged);
    // Applying the change clears packContentChanged again.
    EXPECT_FALSE (manager.packContentChanged);
}

TEST_F (PresetManagerTest, CategoryScanRunsWhileTheListsChange)
{
    // Forty small files, each with the single category creative, give the background scan work to
    // do.
    for (int i = 0; i < 40; ++i)
        writeFile (userPresetFolder().getChildFile ("SCAN " + juce::String (i) + ".mbcprs"),
                   "<plist version=\"1.0\">\n  <dict>\n    <key>Categories</key>\n    <array>\n      <string>creative</string>\n"
                   "    </array>\n  </dict>\n</plist>\n");

    for (int round = 0; round < 2; ++round)
    {
        TestDelegate delegate;
        // Built directly, so round 0 can destroy it with reset() while the scan runs.
        auto manager = std::make_unique<PresetManager> ("mbcprs", BinaryData::FactoryPresets_zip, BinaryData::FactoryPresets_zipSize,
                                                        "INIT", std::make_unique<PresetParser>());
        // The delegate gets its manager pointer before initialise runs.
        delegate.manager = manager.get();
        manager->initialise (&delegate, nullptr, makeDefaultState (delegate.list));

        // The scan keeps running while the user presets are replaced, saved and deleted.
        for (int i = 0; i < 5; ++i)
        {
            // Restarts the user scan. The same name is saved five times, and every save must
            // report success.
            manager->scanUserPresets();
            ASSERT_TRUE (manager->savePreset ("EXTRA", { "utils" }));
            manager->handlePendingWork();
        }

        if (round == 0)
        {
            manager.reset();   // destroyed while scanning: waits for the current file only
            continue;
        }

        // Waits for the scan, then handlePendingWork moves its results into the lists before they
        // are checked.
        manager->waitForCategoryScan();
        manager->handlePendingWork();

        for (auto* p : manager->getPresets())
            if (p->name.startsWith ("SCAN "))
            {
                EXPECT_EQ (p->categories, std::vector<juce::String> { "creative" }) << p->name;
            }

        manager->storeFavourites();
    }
}
