/*
 * Checks user preset files through a TestInstance's preset manager in a PresetFilesTest fixture.
 * Saving writes exactly the parser's text for the state and lists the preset under the user
 * directory. Saving over a name keeps the existing file whatever its letter case. Presets in the
 * documents product folder are listed, shadowed by same-named files in the preset folder, and
 * moved or removed with them. The tests also cover refused deletes, unsafe names, failed writes
 * that keep the older copy, and the folder lookups with their shared-folder permission check.
 */
#include "PresetTestSupport.h"

class UserPresetTest : public PresetFilesTest {};

TEST_F (UserPresetTest, SaveWritesTheStateAndListsThePreset)
{
    TestInstance instance;
    auto& manager = *instance.manager;
    // The Knee value is set so the saved file and the reload can be checked against 7.25.
    instance.delegate.state.getChildWithProperty ("id", "Knee").setProperty ("value", 7.25, nullptr);

    // The categories are given as "Hard" and "utils". The expected text and the listed preset
    // below both use "hard", so saving lowercases them.
    ASSERT_TRUE (manager.savePreset ("My Preset", { "Hard", "utils" }));

    const auto file = userPresetFolder().getChildFile ("My Preset.mbcprs");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (fileNamesIn (userPresetFolder()), juce::StringArray { "My Preset.mbcprs" });

    // The file holds exactly what the writer makes of the state.
    PresetParser parser;
    // The expected text is the writer's output for the same state and parameter list. The file
    // must match it byte for byte.
    const auto expected = PresetParser::toFileText (*parser.writePreset (instance.delegate.state, &instance.delegate.list, { "hard", "utils" }));
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    EXPECT_EQ (bytes.toString(), expected);
    EXPECT_NE (bytes.toString().indexOf ("<real>7.25</real>"), -1);

    // The file keeps the typed case ("My Preset.mbcprs"), but the listed name is upper case.
    auto* saved = instance.find ("MY PRESET", Preset::userFile);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->path, file.getFullPathName());
    EXPECT_EQ (saved->directory, manager.getUserDirectory());
    EXPECT_EQ (saved->categories, (std::vector<juce::String> { "hard", "utils" }));
    EXPECT_EQ (saved->directoryNames, (std::vector<juce::String> { "ALL", "USER" }));

    // Loading it back gives the saved value.
    instance.delegate.state.getChildWithProperty ("id", "Knee").setProperty ("value", 1.0, nullptr);
    // Knee was moved to 1.0 just above, so getting 7.25 back proves the file was read.
    ASSERT_TRUE (manager.loadPreset (saved));
    EXPECT_NEAR (stateValue (instance.delegate.state, "Knee"), 7.25, 1e-6);
}

TEST_F (UserPresetTest, OverwriteKeepsOneFileWhateverItsLetterCase)
{
    // The file name is lower case; the manager lists it as "LOWER CASE".
    writeFile (userPresetFolder().getChildFile ("lower case.mbcprs"), "<plist><dict><key>Knee</key><real>1</real></dict></plist>");

    TestInstance instance;
    auto& manager = *instance.manager;
    auto* listed = instance.find ("LOWER CASE", Preset::userFile);
    ASSERT_NE (listed, nullptr);
    ASSERT_TRUE (manager.loadPreset (listed));
    EXPECT_EQ (manager.getCurrentPreset(), listed);

    instance.delegate.state.getChildWithProperty ("id", "Knee").setProperty ("value", 9.0, nullptr);
    // Saving under the upper-case name must rewrite "lower case.mbcprs" rather than add "LOWER
    // CASE.mbcprs".
    ASSERT_TRUE (manager.savePreset (manager.getCurrentPreset()->name, manager.getCurrentPreset()->categories));

    EXPECT_EQ (fileNamesIn (userPresetFolder()), juce::StringArray { "lower case.mbcprs" });
    // The writer's layout uses CRLF line ends and a four-space indent, so the value is searched
    // for in that form.
    EXPECT_NE (userPresetFolder().getChildFile ("lower case.mbcprs").loadFileAsString().indexOf ("<key>Knee</key>\r\n    <real>9</real>"), -1);

    // The rescan keeps the current preset (now a new object for the same file).
    ASSERT_NE (manager.getCurrentPreset(), nullptr);
    // After the save the current preset is a new object, so it is compared by name, not by
    // pointer.
    EXPECT_EQ (manager.getCurrentPreset()->name, "LOWER CASE");

    int count = 0;
    for (auto* p : manager.getPresets())
        count += p->name == "LOWER CASE" ? 1 : 0;

    // The rescan must not leave a duplicate entry for the rewritten file.
    EXPECT_EQ (count, 1);
}

TEST_F (UserPresetTest, ProductFolderPresets)
{
    // The product folder's "shadowed" and the preset folder's "SHADOWED" match regardless of case;
    // the preset-folder file wins.
    writeFile (documentsProductFolder().getChildFile ("Old One.mbcprs"), "<plist><dict/></plist>");
    writeFile (documentsProductFolder().getChildFile ("shadowed.mbcprs"), "<plist><dict/></plist>");
    writeFile (userPresetFolder().getChildFile ("SHADOWED.mbcprs"), "<plist><dict/></plist>");
    writeFile (userPresetFolder().getChildFile ("A.B.mbcprs"), "<plist><dict/></plist>");
    writeFile (userPresetFolder().getChildFile ("other.txt"), "x");
    // Files in subfolders and files without the .mbcprs extension must not be listed.
    writeFile (userPresetFolder().getChildFile ("sub/NESTED.mbcprs"), "<plist><dict/></plist>");

    TestInstance instance;
    auto& manager = *instance.manager;

    EXPECT_NE (instance.find ("OLD ONE", Preset::userFile), nullptr);
    EXPECT_NE (instance.find ("A.B", Preset::userFile), nullptr);
    EXPECT_EQ (instance.find ("NESTED"), nullptr);
    EXPECT_EQ (instance.find ("OTHER"), nullptr);
    ASSERT_NE (instance.find ("SHADOWED", Preset::userFile), nullptr);
    EXPECT_EQ (instance.find ("SHADOWED", Preset::userFile)->path, userPresetFolder().getChildFile ("SHADOWED.mbcprs").getFullPathName());
    // The three user presets are OLD ONE, A.B and SHADOWED. The shadowed product-folder copy is
    // not counted.
    EXPECT_EQ (manager.getUserDirectory()->presets.size(), 3u);

    // Saving a product-folder preset's name moves it into the preset folder.
    ASSERT_TRUE (manager.savePreset ("Old One", {}));
    EXPECT_FALSE (documentsProductFolder().getChildFile ("Old One.mbcprs").exists());
    EXPECT_TRUE (userPresetFolder().getChildFile ("Old One.mbcprs").existsAsFile());

    // Deleting the shadowing preset also removes the product-folder copy.
    ASSERT_TRUE (manager.deletePreset (instance.find ("SHADOWED", Preset::userFile)));
    EXPECT_FALSE (documentsProductFolder().getChildFile ("shadowed.mbcprs").exists());
    EXPECT_FALSE (userPresetFolder().getChildFile ("SHADOWED.mbcprs").exists());
    EXPECT_EQ (instance.find ("SHADOWED"), nullptr);
    EXPECT_EQ (manager.getCurrentPreset(), nullptr);
    EXPECT_EQ (manager.getSelectedPreset(), nullptr);
}

TEST_F (UserPresetTest, DeleteRemovesOnlyTheUserPresetsOwnFile)
{
    writeFile (userPresetFolder().getChildFile ("init.mbcprs"), "<plist><dict/></plist>");
    writeFile (userPresetFolder().getChildFile ("my preset.mbcprs"), "<plist><dict/></plist>");

    TestInstance instance;
    auto& manager = *instance.manager;
    // The factory archive has an INIT preset while the user folder holds init.mbcprs; find's type
    // argument tells them apart.
    auto* factoryInit = instance.find ("INIT", Preset::factoryArchive);
    ASSERT_NE (factoryInit, nullptr);

    // The factory preset is not a user preset: the user's file of the same name stays.
    EXPECT_FALSE (manager.deletePreset (factoryInit));
    // The first listed preset and a null pointer are refused as well.
    EXPECT_FALSE (manager.deletePreset (manager.getPresets().front()));
    EXPECT_FALSE (manager.deletePreset (nullptr));
    EXPECT_TRUE (userPresetFolder().getChildFile ("init.mbcprs").existsAsFile());

    // A lower-case file is found and deleted through its own path.
    ASSERT_TRUE (manager.deletePreset (instance.find ("MY PRESET", Preset::userFile)));
    EXPECT_EQ (fileNamesIn (userPresetFolder()), juce::StringArray { "init.mbcprs" });
    EXPECT_EQ (instance.find ("MY PRESET"), nullptr);
    EXPECT_NE (instance.find ("INIT", Preset::factoryArchive), nullptr);
}

TEST_F (UserPresetTest, UnsafeNamesAreRefusedAndWriteNothing)
{
    TestInstance instance;
    auto& manager = *instance.manager;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Every file and folder under the home directory is counted, so that any stray write anywhere
    // would change the count.
    const auto before = home.findChildFiles (juce::File::findFilesAndDirectories, true, "*").size();

    // The names cover blanks, relative and absolute paths, separators, a leading dot, a line
    // break, a colon, and a name longer than 100 characters.
    const juce::String names[] = { "", "  ", "..", "../../escaped", "../Presets2/x", "/tmp/absolute", "a/b", "a\\b", ".hidden",
                                   "line\nbreak", "colon:name", juce::String::repeatedString ("n", 300) };

    for (const auto& name : names)
    {
        EXPECT_FALSE (manager.savePreset (name, {})) << name;
        // A refused name gives an empty juce::File. The delete call is made only to show that it
        // touches nothing.
        EXPECT_EQ (manager.writeUserPresetFile (name), juce::File()) << name;
        manager.deleteUserPresetFile (name);
    }

    EXPECT_EQ (home.findChildFiles (juce::File::findFilesAndDirectories, true, "*").size(), before);
    EXPECT_FALSE (juce::File ("/tmp/absolute.mbcprs").exists());
    EXPECT_TRUE (fileNamesIn (userPresetFolder()).isEmpty());
}

TEST_F (UserPresetTest, FailedWriteIsReportedAndLosesNothing)
{
    // This older copy in the product folder must survive the failed save.
    writeFile (documentsProductFolder().getChildFile ("KEEP.mbcprs"), "<plist><dict><key>Knee</key><real>3</real></dict></plist>");

    TestInstance instance;
    auto& manager = *instance.manager;

    // A folder where the file should go: the save fails and the older copy stays.
    userPresetFolder().getChildFile ("KEEP.mbcprs").createDirectory();
    EXPECT_FALSE (manager.savePreset ("KEEP", {}));
    EXPECT_TRUE (documentsProductFolder().getChildFile ("KEEP.mbcprs").existsAsFile());
    // The older copy stays listed after the failure.
    EXPECT_NE (instance.find ("KEEP", Preset::userFile), nullptr);

    // Atomic replacement: the old content stays until the new file is complete.
    const auto target = userPresetFolder().getChildFile ("ATOMIC.mbcprs");
    writeFile (target, "old");
    EXPECT_TRUE (PresetFolders::replaceFileAtomically (target, "new content"));
    EXPECT_EQ (target.loadFileAsString(), "new content");
    // A missing parent folder is not created; the call returns false.
    EXPECT_FALSE (PresetFolders::replaceFileAtomically (userPresetFolder().getChildFile ("missing/x.mbcprs"), "x"));
    // Neither call, successful or failed, may leave a .tmp file behind.
    EXPECT_EQ (userPresetFolder().findChildFiles (juce::File::findFiles, false, "*.tmp").size(), 0);
}

TEST_F (UserPresetTest, FoldersAndSharedFolderSafety)
{
    // An empty subfolder name gives the product folder itself. "Presets" gives the preset folder,
    // which then exists.
    EXPECT_EQ (PresetFolders::getUserPresetFolder ({}), documentsProductFolder());
    EXPECT_EQ (PresetFolders::getUserPresetFolder ("Presets"), userPresetFolder());
    EXPECT_TRUE (userPresetFolder().isDirectory());

    const auto shared = PresetFolders::getSharedPresetFolder ("Presets");
    EXPECT_EQ (shared, PresetFolders::getSharedDataBase().getChildFile ("KALVOR/KALVOR Multiband Compressor/Presets"));
    EXPECT_TRUE (PresetFolders::isTrustedSharedFolder (shared));

    // A world-writable shared folder is not trusted. The write bit is removed again afterwards,
    // which restores the trust.
    EXPECT_EQ (std::system (("chmod o+w \"" + shared.getFullPathName() + "\"").toRawUTF8()), 0);
    EXPECT_FALSE (PresetFolders::isTrustedSharedFolder (shared));
    EXPECT_EQ (std::system (("chmod o-w \"" + shared.getFullPathName() + "\"").toRawUTF8()), 0);

    // A file where a folder level should be: an empty file comes back.
    const auto blocker = documentsProductFolder().getChildFile ("Blocked");
    writeFile (blocker, "x");
    // A regular file in the way of a folder level makes the lookup return an empty juce::File.
    EXPECT_EQ (PresetFolders::getUserPresetFolder ("Blocked/Inner"), juce::File());
}
