/*
 * Checks the preset tree's building blocks: the fixed names of directories, how a preset's
 * directory names follow its favourite mark, the sort orders of directories and presets, and which
 * names the folder sanitiser lets through. Every object is built on the stack. A preset given a
 * directory pointer shows up in that directory's presets list. The tests also check what is left
 * after the preset is destroyed.
 */
#include "PresetTestSupport.h"

TEST (PresetTree, FavouriteFlagAndDirectoryNames)
{
    // For the user type the given name is not used; the directory is always called "USER".
    PresetDirectory user (PackInfo::userType, "ignored");
    EXPECT_EQ (user.name, "USER");

    {
        // Passing &user registers the preset there. Its directory names are "ALL" followed by the
        // names given.
        Preset preset ("A", &user, { "USER" }, {});
        EXPECT_EQ (user.presets, std::vector<Preset*> { &preset });
        EXPECT_EQ (preset.directoryNames, (std::vector<juce::String> { "ALL", "USER" }));

        preset.setFavourite (true);
        // The expectation records that a second true call appends "FAVOURITES" again. A single
        // false call then removes both entries.
        preset.setFavourite (true);
        EXPECT_EQ (preset.directoryNames, (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "FAVOURITES" }));

        preset.setFavourite (false);
        EXPECT_EQ (preset.directoryNames, (std::vector<juce::String> { "ALL", "USER" }));
        EXPECT_FALSE (preset.favourite);
    }

    // The preset went out of scope above. The test expects it to have unregistered itself from the
    // directory.
    EXPECT_TRUE (user.presets.empty());
}

TEST (PresetTree, Orders)
{
    PresetDirectory all (PackInfo::allType, {}), favourites (PackInfo::favouritesType, {}), user (PackInfo::userType, {});
    // A directory built from a folder takes the folder's name in upper case ("Bass Pack" gives
    // "BASS PACK") and keeps the full path as given.
    PresetDirectory bass (juce::File ("/packs/Bass Pack")), alpha (PackInfo::packType, "ALPHA"), maker (PackInfo::packType, "ZED");
    maker.packInfo.makerPack = true;
    EXPECT_EQ (bass.name, "BASS PACK");
    EXPECT_EQ (bass.path, "/packs/Bass Pack");

    std::vector<PresetDirectory*> directories { &bass, &maker, &user, &alpha, &favourites, &all };
    std::sort (directories.begin(), directories.end(), comparePresetDirectories);
    // The fixed order is all, user, favourites, then packs. A maker pack sorts ahead of the
    // others, even when named "ZED". Ordinary packs sort by name, so ALPHA comes before BASS PACK.
    EXPECT_EQ (directories, (std::vector<PresetDirectory*> { &all, &user, &favourites, &maker, &alpha, &bass }));

    Preset defaultPreset ("DEFAULT", nullptr, {}, {});
    Preset fileDefault ("/x/DEFAULT.mbcprs", "DEFAULT", nullptr, {}, {});
    Preset lower ("/x/a.mbcprs", "a", nullptr, {}, {});
    Preset upper ("/x/B.mbcprs", "B", nullptr, {}, {});
    Preset prefix ("/x/BB.mbcprs", "BB", nullptr, {}, {});

    std::vector<Preset*> presets { &lower, &prefix, &fileDefault, &upper, &defaultPreset };
    std::sort (presets.begin(), presets.end(), comparePresetObjects);
    // The DEFAULT preset without a path comes first. The rest sort by code unit: 'B' (66) < 'D'
    // (68) < 'a' (97). "B" comes before "BB" because it is a prefix. So the file-backed DEFAULT
    // lands between "BB" and "a".
    EXPECT_EQ (presets, (std::vector<Preset*> { &defaultPreset, &upper, &prefix, &fileDefault, &lower }));
}

TEST (PresetTree, NameSanitiser)
{
    // The sanitiser refuses a name by returning an empty string. It refuses blank names, path
    // parts and separators, and a leading dot. It also refuses control characters, the characters
    // : ? * | < > and ", and any name of 101 or more characters.
    const juce::String refused[] = { "", "   ", "..", "../evil", "a/../b", "a/b", "a\\b", ".hidden", "x\ny", juce::String ("tab\there"),
                                     "a:b", "what?", "star*", "pipe|", "<tag>", "quote\"", juce::String::repeatedString ("x", 101),
                                     juce::String (juce::CharPointer_UTF8 ("bell\x07")) };

    for (const auto& name : refused)
        EXPECT_TRUE (PresetFolders::sanitiseName (name).isEmpty()) << name;

    // Accepted names come back unchanged. These include a trailing space, an inner dot, exactly
    // 100 characters and non-ASCII letters.
    const juce::String accepted[] = { "MY PRESET", "LOW LOCK ", "Vox Glow", "DE-ESSER", "A.B", juce::String::repeatedString ("x", 100),
                                      juce::String (juce::CharPointer_UTF8 ("K\xc3\xa4se")) };

    for (const auto& name : accepted)
        EXPECT_EQ (PresetFolders::sanitiseName (name), name) << name;
}
