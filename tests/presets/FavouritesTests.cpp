/*
 * Tests favourites as stored in a shared settings file, with one SOURCE/NAME line per favourite.
 * Marking or unmarking through a test instance's manager rewrites that text, and restoreFavourites
 * marks presets from such text. The tests expect several instances and SettingsFile objects using
 * one file to merge their writes rather than overwrite each other. Results are read back through
 * an instance's delegate settings or a fresh SettingsFile.
 */
#include "PresetTestSupport.h"

class FavouritesTest : public PresetFilesTest {};

TEST_F (FavouritesTest, TextFormatAndRestore)
{
    TestInstance instance;
    auto& manager = *instance.manager;
    auto* init = instance.find ("INIT");
    // Picks whichever of presets 1 and 2 is not INIT, so two distinct presets are marked.
    auto* other = manager.getPresets()[1] != init ? manager.getPresets()[1] : manager.getPresets()[2];

    manager.setFavourite (init, true);
    manager.setFavourite (other, true);

    const auto first = other->getFavouriteLine() + "\n", second = juce::String ("FACTORY/INIT\n");
    // The line order follows preset names: whichever of the two names sorts lower is written
    // first.
    EXPECT_EQ (instance.delegate.settings.readFavourites(), other->name < init->name ? first + second : second + first);
    EXPECT_TRUE (init->showsIn ("FAVOURITES"));

    manager.setFavourite (other, false);
    EXPECT_EQ (instance.delegate.settings.readFavourites(), "FACTORY/INIT\n");
    EXPECT_FALSE (other->showsIn ("FAVOURITES"));

    // Restore: exact, case-sensitive, exactly two fields per line.
    manager.restoreFavourites ("factory/INIT\nFACTORY/init\nFACTORY/INIT/X\nFACTORY\n\nALL/DEFAULT\n");
    // No restored line matches INIT exactly, so the mark it held before the restore is cleared
    // rather than kept.
    EXPECT_FALSE (init->favourite);
    EXPECT_TRUE (manager.getPresets().front()->favourite);
}

TEST_F (FavouritesTest, TwoInstancesSharingOneSettingsFileLoseNothing)
{
    // A user preset file, so every instance created below lists USER/MINE.
    writeFile (userPresetFolder().getChildFile ("MINE.mbcprs"), "<plist><dict/></plist>");

    auto a = std::make_unique<TestInstance>();
    auto b = std::make_unique<TestInstance>();

    a->manager->setFavourite (a->find ("INIT"), true);
    b->manager->setFavourite (b->find ("MINE"), true);

    // B did not see A's change, yet storing B's kept it.
    EXPECT_EQ (b->delegate.settings.readFavourites(), "FACTORY/INIT\nUSER/MINE\n");
    EXPECT_TRUE (b->find ("INIT")->favourite);

    // Closing A (which stores its favourites) erases nothing B set.
    a.reset();
    EXPECT_EQ (b->delegate.settings.readFavourites(), "FACTORY/INIT\nUSER/MINE\n");

    // A preset saved in B and marked there survives a store by an instance that never listed it.
    ASSERT_TRUE (b->manager->savePreset ("NEW ONE", {}));
    b->manager->setFavourite (b->find ("NEW ONE"), true);

    auto c = std::make_unique<TestInstance>();
    // Moving the file away before C scans means C never lists NEW ONE. C's store must still keep
    // its line.
    userPresetFolder().getChildFile ("NEW ONE.mbcprs").moveFileTo (userPresetFolder().getChildFile ("elsewhere.txt"));
    c->manager->scanUserPresets();
    // Unmarking INIT in C drops only that line. The lines B wrote stay.
    c->manager->setFavourite (c->find ("INIT"), false);
    EXPECT_EQ (c->delegate.settings.readFavourites(), "USER/MINE\nUSER/NEW ONE\n");

    // Deleting a preset removes its line; the others stay.
    userPresetFolder().getChildFile ("elsewhere.txt").moveFileTo (userPresetFolder().getChildFile ("NEW ONE.mbcprs"));
    b->manager->scanUserPresets();
    ASSERT_TRUE (b->manager->deletePreset (b->find ("MINE", Preset::userFile)));
    EXPECT_EQ (b->delegate.settings.readFavourites(), "USER/NEW ONE\n");

    c.reset();
    b.reset();
    // With every instance closed, a fresh SettingsFile reads what reached the file.
    EXPECT_EQ (SettingsFile().readFavourites(), "USER/NEW ONE\n");
}

TEST_F (FavouritesTest, SettingsFileLocationAndProductName)
{
    const auto location = SettingsFile::getSettingsFileLocation();
    EXPECT_TRUE (location.isAChildOf (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config")));

    {
        SettingsFile settings;
        EXPECT_TRUE (location.existsAsFile());
        EXPECT_EQ (settings.getPropertiesFile().getValue (SettingsFile::productKey), SettingsFile::productName);
        EXPECT_TRUE (settings.readFavourites().isEmpty());
        EXPECT_TRUE (settings.storeFavourites ("FACTORY/INIT\n"));
    }

    // Deleting the file between uses must not break a new SettingsFile: it recreates the file and
    // starts with no favourites.
    location.deleteFile();
    SettingsFile fresh;
    EXPECT_TRUE (location.existsAsFile());
    EXPECT_TRUE (fresh.readFavourites().isEmpty());
}

TEST_F (FavouritesTest, AStoreKeepsWhatAnotherInstanceWroteSinceTheLastRead)
{
    SettingsFile a;
    EXPECT_TRUE (a.readFavourites().isEmpty());

    // Written after A's read: A's next store must take it in, not write over it from memory.
    {
        SettingsFile b;
        b.getPropertiesFile().setValue ("FromB", "kept");
        ASSERT_TRUE (b.storeFavourites ("USER/B\n"));
    }

    ASSERT_TRUE (a.storeFavourites ("USER/A\n"));

    SettingsFile after;
    EXPECT_EQ (after.readFavourites(), "USER/A\n");
    // B's unrelated key survives A's store too, so a store merges the whole file, not just the
    // favourites text.
    EXPECT_EQ (after.getPropertiesFile().getValue ("FromB"), "kept");
}
