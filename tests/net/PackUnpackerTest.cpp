/*
 * Runs PackUnpacker::unpack directly on archives made by make_archives.py, with no server
 * involved. Each case copies an archive to temp.zip inside a fresh pack folder that already holds
 * an older GOOD.mbcprs, unpacks it and compares the folder listing with what should be installed.
 * A failed unpack must keep the old file and add nothing. No case may write outside the pack
 * folder or leave the staging folder behind. Pack folder names are checked on their own.
 */
#include <gtest/gtest.h>

#include "LocalTestServer.h"
#include "PackUnpacker.h"

#include <set>

namespace
{
    class PackUnpackerTest  : public testing::Test
    {
    protected:
        // Root and archives are static and made once for the suite; every test and case reuses the
        // same root.
        static void SetUpTestSuite()
        {
            archives = NetTestEnvironment::archives();
            root = NetTestEnvironment::makeTemporaryFolder();
        }

        void SetUp() override
        {
            // Removes the previous case's pack folder and everything in it; createDirectory then
            // makes Packs and TEST PACK again.
            packsFolder.deleteRecursively();
            ASSERT_TRUE (packFolder.createDirectory());
        }

        static std::set<juce::String> listFolder (const juce::File& folder)
        {
            std::set<juce::String> names;

            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
                names.insert (entry.getFile().getFileName());

            return names;
        }

        /** Every file under the test root that is not in the pack folder. */
        juce::StringArray filesOutsideThePack() const
        {
            juce::StringArray outside;

            for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
            {
                const auto file = entry.getFile();

                if (! file.isAChildOf (packFolder)
                    && file != packFolder && file != packsFolder)
                    outside.add (file.getFullPathName());
            }

            return outside;
        }

        static juce::File root;
        static juce::File archives;
        const juce::File packsFolder { root.getChildFile ("Packs") };
        const juce::File packFolder { packsFolder.getChildFile ("TEST PACK") };
    };

    juce::File PackUnpackerTest::root;
    juce::File PackUnpackerTest::archives;
}

TEST_F (PackUnpackerTest, HostileArchivesWriteNothingOutsideThePackAndNoPartialPack)
{
    struct Case
    {
        const char* archive;
        bool ok;
        std::set<juce::String> installed;
    };

    // The hostile archives also hold a valid GOOD entry; it installs while their other entries are
    // skipped and the unpack still succeeds.
    const std::set<juce::String> goodOnly { "GOOD.mbcprs" };

    const Case cases[] =
    {
        { "good.zip",      true,  { "GOOD.mbcprs", "SECOND.mbcprs", "packInfo.plist", "packImage.png" } },
        { "traversal.zip", true,  goodOnly },
        { "absolute.zip",  true,  goodOnly },
        { "symlink.zip",   true,  goodOnly },
        { "folders.zip",   true,  goodOnly },
        { "types.zip",     true,  goodOnly },
        { "bomb.zip",      false, {} },
        { "many.zip",      false, {} },
        { "truncated.zip", false, {} },
        { "corrupt.zip",   false, {} },
        { "notzip.zip",    false, {} },
        { "empty.zip",     false, {} },
    };

    // The path absolute.zip tries to write to; it is deleted before each case so an old copy
    // cannot hide or fake a result.
    const juce::File absoluteTarget ("/tmp/kalvor-evil.mbcprs");

    for (const auto& c : cases)
    {
        // The fixture's SetUp is called again for each case, giving every archive a fresh pack
        // folder.
        SetUp();
        absoluteTarget.deleteFile();

        // An earlier version of the pack, which a failed unpack must leave alone.
        packFolder.getChildFile ("GOOD.mbcprs").replaceWithText ("old");
        const auto temp = packFolder.getChildFile ("temp.zip");
        ASSERT_TRUE (archives.getChildFile (c.archive).copyFileTo (temp));

        // Unpacks in place: the archive is inside the folder it unpacks into.
        const auto outcome = PackUnpacker::unpack (temp, packFolder, "mbcprs", {});
        EXPECT_EQ (outcome.ok, c.ok) << c.archive << ": " << outcome.error;

        // temp.zip stays because unpack does not remove its archive, and GOOD.mbcprs is there
        // either as the old file or as the new one; for good.zip the expected listing has six
        // names.
        auto expected = c.installed;
        expected.insert ("temp.zip");
        expected.insert ("GOOD.mbcprs");
        EXPECT_EQ (listFolder (packFolder), expected) << c.archive;

        const auto goodText = packFolder.getChildFile ("GOOD.mbcprs").loadFileAsString();
        // The file still reads "old" exactly when the unpack failed; a success replaces it.
        EXPECT_EQ (goodText == "old", ! c.ok) << c.archive;

        EXPECT_EQ (filesOutsideThePack(), juce::StringArray()) << c.archive;
        EXPECT_FALSE (absoluteTarget.exists()) << c.archive;
        // The staging folder must be gone after success and failure alike.
        EXPECT_FALSE (packFolder.getChildFile (PackUnpacker::stagingFolderName).exists()) << c.archive;
    }
}

// The stop check returns true at once, so the unpack gives up; the archive is read from the
// archives folder, not copied, so an empty listing means nothing was written.
TEST_F (PackUnpackerTest, AStopRequestAbandonsTheUnpack)
{
    const auto outcome = PackUnpacker::unpack (archives.getChildFile ("good.zip"), packFolder, "mbcprs", {},
                                               [] { return true; });
    EXPECT_FALSE (outcome.ok);
    EXPECT_TRUE (listFolder (packFolder).empty());
}

// Allowed: letters including accented ones, inner spaces, '&' and inner dots. Rejected: empty and
// dot names, either slash, a colon, leading or trailing space, a trailing dot, and control
// characters.
TEST (PackNames, OnlyPlainNamesBecomePackFolders)
{
    for (auto* good : { "BASS PACK", "DRUMS & PERC", "VOL. 2 PACK", "ÉTÉ" })
        EXPECT_TRUE (PackUnpacker::isSafePackFolderName (juce::String::fromUTF8 (good))) << good;

    for (auto* bad : { "", ".", "..", "../EVIL", "A/B", "A\\B", "/ROOT", "C:", " LEADING", "TRAILING ", "DOT.",
                       "TAB\tNAME", "NEW\nLINE" })
        EXPECT_FALSE (PackUnpacker::isSafePackFolderName (bad)) << bad;
}
