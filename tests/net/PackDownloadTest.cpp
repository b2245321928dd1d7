/*
 * Runs pack downloads end to end against the local test server. Each test starts with an empty
 * documents folder and an empty shared preset folder. It registers shared packs whose package
 * addresses the download prefix maps onto the server's /file routes, then starts a PresetManager
 * that reads them. downloadPack moves a pack into the downloading state and hands the fetch to the
 * PresetDownloadQueue. The tests poll the pack's atomic state until it leaves downloading, then
 * check the pack folder, the server's request log, stdout progress lines and, after a reload,
 * which presets the manager finds and where.
 */
#include <gtest/gtest.h>

#include "LocalTestServer.h"
#include "MultibandCompressorParameterList.h"
#include "PresetDownloadQueue.h"
#include "PresetFolders.h"
#include "PresetManager.h"
#include "PresetTestSupport.h"
#include "WebServiceConfig.h"

namespace
{
    class PackDownloadTest  : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // HOME points at the run's temporary folder, so this wipes only that folder's
            // Documents, and every installed pack from an earlier test goes with it; the shared
            // folder is cleared too so packs from other tests do not linger.
            juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).deleteRecursively();
            sharedPresetFolder().deleteRecursively();

            // The packs must exist before startManager, because the manager reads the shared
            // folder when it starts. The drum address carries a query and a fragment, and the
            // broken pack names an archive the server cannot deliver.
            addSharedPack ("Bass Pack", "https://packs.example.com/bass/good.zip", { "GOOD", "SECOND" });
            addSharedPack ("Drum Pack", "https://packs.example.com/drums/second.zip?edition=2#notes", { "OTHER" });
            addSharedPack ("Broken Pack", "https://packs.example.com/gone/missing.zip", { "LOST" });

            WebServiceConfig::setAddressesForTesting ({ {}, {}, "product", server().address ("/file/"), {}, {} });
            startManager();
            // Created after the manager; TearDown destroys it first.
            queue = std::make_unique<PresetDownloadQueue>();
        }

        /** (Re)starts the preset manager, which reads the shared folder's packs. */
        void startManager()
        {
            // The old manager is destroyed before the new one reads the folder, so any
            // PresetDirectory or Preset pointer taken earlier is dangling afterwards and must be
            // looked up again.
            manager.reset();
            manager = startSharedFolderManager (standIn);
        }

        void TearDown() override
        {
            queue.reset();
            manager.reset();
            WebServiceConfig::clearTestOverride();
        }

        static LocalTestServer& server()   { return NetTestEnvironment::server(); }

        static juce::File packsFolder()
        {
            return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("KALVOR")
                       .getChildFile ("KALVOR Multiband Compressor").getChildFile ("Packs");
        }

        // Exact-name linear search over the manager's directories; pack names come out upper-cased
        // ("Bass Pack" is found as "BASS PACK"). Returns nullptr when absent, which callers assert
        // before dereferencing.
        PresetDirectory* directory (const juce::String& name) const
        {
            for (auto* d : manager->getDirectories())
                if (d->name == name)
                    return d;

            return nullptr;
        }

        // Same exact-name search over presets; a preset of a pack that is not yet installed is
        // listed with an empty path.
        Preset* preset (const juce::String& name) const
        {
            for (auto* p : manager->getPresets())
                if (p->name == name)
                    return p;

            return nullptr;
        }

        // Uses waitUntil's 20 s bound, so a download that never ends fails the assertion instead
        // of blocking the run; returns true for any end state, installed or back to downloadable.
        static bool waitForEnd (PresetDirectory& pack)
        {
            return waitUntil ([&] { return pack.packInfo.state != PackInfo::downloading; });
        }

        // The presets list changes only after pending pack loads finish and the pending work runs,
        // so newly installed files get their paths only after both steps.
        void reload()
        {
            manager->finishPendingPackLoads();
            manager->handlePendingWork();
        }

        PackProcessorStandIn standIn;
        std::unique_ptr<PresetManager> manager;
        std::unique_ptr<PresetDownloadQueue> queue;
    };
}

TEST_F (PackDownloadTest, ASharedFolderPackDownloadsUnpacksAndReloadsItsPresets)
{
    auto* pack = directory ("BASS PACK");
    ASSERT_NE (pack, nullptr);
    ASSERT_NE (preset ("GOOD"), nullptr);
    EXPECT_TRUE (preset ("GOOD")->path.isEmpty());

    testing::internal::CaptureStdout();
    pack->downloadPack (queue.get());
    // Checked right after the call, so the switch to downloading happens before downloadPack
    // returns, while the fetch runs elsewhere.
    EXPECT_EQ (pack->packInfo.state.load(), (int) PackInfo::downloading);
    ASSERT_TRUE (waitForEnd (*pack));
    const juce::String output (testing::internal::GetCapturedStdout());

    EXPECT_EQ (pack->packInfo.state.load(), (int) PackInfo::installed);
    EXPECT_EQ (pack->packInfo.progress.load(), 1.0f);

    const auto folder = packsFolder().getChildFile ("BASS PACK");
    const auto size = NetTestEnvironment::archives().getChildFile ("good.zip").getSize();
    EXPECT_TRUE (output.contains (folder.getChildFile ("temp.zip").getFullPathName() + " %% " + juce::String (size)
                                  + " / " + juce::String (size) + "\n")) << output;
    // The archive is deleted once unpacked; only the presets remain in the pack folder.
    EXPECT_FALSE (folder.getChildFile ("temp.zip").exists());
    EXPECT_TRUE (folder.getChildFile ("GOOD.mbcprs").existsAsFile());
    EXPECT_TRUE (server().requests().contains ("/file/packs.example.com/bass/good.zip"));

    reload();
    auto* good = preset ("GOOD");
    ASSERT_NE (good, nullptr);
    EXPECT_EQ (good->path, folder.getChildFile ("GOOD.mbcprs").getFullPathName());
    ASSERT_TRUE (manager->loadPreset (good));
    EXPECT_EQ ((double) standIn.state.getChildWithProperty ("id", "InputGain").getProperty ("value"), -6.0);

    // Asked again, the installed pack is complete: installed at once, without a download.
    const auto requestsBefore = server().requests().size();
    // A complete installed pack is marked installed synchronously; an unchanged request count
    // shows nothing was fetched.
    pack->downloadPack (queue.get());
    EXPECT_EQ (pack->packInfo.state.load(), (int) PackInfo::installed);
    reload();
    EXPECT_EQ (server().requests().size(), requestsBefore);
}

// The second bass request arrives while the first is still busy, and drums are asked for right
// after; both packs must still install.
TEST_F (PackDownloadTest, RequestsWhileBusyAndBackToBackAreAllServed)
{
    auto* bass = directory ("BASS PACK");
    auto* drums = directory ("DRUM PACK");
    ASSERT_NE (bass, nullptr);
    ASSERT_NE (drums, nullptr);

    testing::internal::CaptureStdout();
    bass->downloadPack (queue.get());
    bass->downloadPack (queue.get());
    drums->downloadPack (queue.get());
    ASSERT_TRUE (waitForEnd (*bass));
    ASSERT_TRUE (waitForEnd (*drums));
    testing::internal::GetCapturedStdout();

    EXPECT_EQ (bass->packInfo.state.load(), (int) PackInfo::installed);
    EXPECT_EQ (drums->packInfo.state.load(), (int) PackInfo::installed);
    // The drum request path has no "?edition=2" or "#notes": the query and fragment are dropped
    // when the download address is built.
    EXPECT_TRUE (server().requests().contains ("/file/packs.example.com/drums/second.zip"));

    reload();
    ASSERT_NE (preset ("OTHER"), nullptr);
    EXPECT_TRUE (juce::File (preset ("OTHER")->path).existsAsFile());
    // SECOND comes from the same bass archive as GOOD, so both presets of that pack got paths.
    EXPECT_TRUE (juce::File (preset ("SECOND")->path).existsAsFile());
}

// Stdout stays captured across both attempts and is released after the retry, since each attempt
// may print progress lines.
TEST_F (PackDownloadTest, AFailedDownloadLeavesARetryableStateAndNoArchive)
{
    auto* broken = directory ("BROKEN PACK");
    ASSERT_NE (broken, nullptr);

    testing::internal::CaptureStdout();
    broken->downloadPack (queue.get());
    ASSERT_TRUE (waitForEnd (*broken));

    // Failure puts the pack back to downloadable with progress 0, which is what makes a second
    // downloadPack possible.
    EXPECT_EQ (broken->packInfo.state.load(), (int) PackInfo::downloadable);
    EXPECT_EQ (broken->packInfo.progress.load(), 0.0f);
    const auto folder = packsFolder().getChildFile ("BROKEN PACK");
    EXPECT_FALSE (folder.getChildFile ("temp.zip").exists());
    // Zero children means neither temp.zip nor any partial preset survives the failure.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // Once the server has the archive, asking again installs the pack.
    broken->packInfo.packageUrl = juce::URL ("https://packs.example.com/gone/lost.zip");
    broken->downloadPack (queue.get());
    ASSERT_TRUE (waitForEnd (*broken));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ (broken->packInfo.state.load(), (int) PackInfo::installed);
}

// Packs built directly, without the manager. For a dot name or a name with a slash, getPackFolder
// returns an empty string, so no path can be formed from it.
TEST_F (PackDownloadTest, APackNameNeverLeadsOutOfThePacksFolder)
{
    for (auto* hostile : { "..", "../../ESCAPED", "A/B", "." })
    {
        PresetDirectory pack (PackInfo::packType, hostile);
        pack.packInfo.packageUrl = juce::URL ("https://packs.example.com/x.zip");
        EXPECT_TRUE (pack.getPackFolder().isEmpty()) << hostile;
    }

    // Without a package address even a plain name yields no folder, and asking never creates one
    // on disk.
    PresetDirectory noAddress (PackInfo::packType, "PLAIN");
    EXPECT_TRUE (noAddress.getPackFolder().isEmpty());
    EXPECT_FALSE (packsFolder().getChildFile ("PLAIN").exists());

    PresetDirectory plain (PackInfo::packType, "PLAIN");
    plain.packInfo.packageUrl = juce::URL ("https://packs.example.com/x.zip");
    EXPECT_EQ (plain.getPackFolder(), packsFolder().getChildFile ("PLAIN").getFullPathName());
}

// Each archive is checked against the names its pack lists: a missing listed preset, a short
// archive directory or a bad CRC-32 rejects the whole install.
TEST_F (PackDownloadTest, AnInstallIsVerifiedAgainstWhatThePackLists)
{
    struct Case
    {
        const char* folder;
        const char* archive;
        juce::StringArray listed;
        bool installs;
    };

    const Case cases[] =
    {
        { "Lacking Pack",   "good.zip",      { "GOOD", "SECOND", "LOST" }, false },   // a listed preset is not in the archive
        { "Short Pack",     "shortdir.zip",  { "GOOD" },                   false },   // the directory ends early
        { "Checksum Pack",  "badcrc.zip",    { "GOOD" },                   false },   // an entry's CRC-32 is wrong
        { "Case Pack",      "mixedcase.zip", { "Warm Bus" },               true },    // listed upper-cased, stored as given
    };

    // These packs are added after SetUp started the manager, so it is restarted to read them.
    for (const auto& c : cases)
        addSharedPack (c.folder, juce::String ("https://packs.example.com/v/") + c.archive, c.listed);

    startManager();
    testing::internal::CaptureStdout();

    for (const auto& c : cases)
    {
        // The folder names are upper-cased here because the manager lists packs that way, e.g.
        // "Case Pack" becomes "CASE PACK".
        auto* pack = directory (juce::String (c.folder).toUpperCase());
        ASSERT_NE (pack, nullptr) << c.folder;

        pack->downloadPack (queue.get());
        ASSERT_TRUE (waitForEnd (*pack)) << c.folder;

        // The pack folder is named after the upper-cased pack name, e.g. Packs/CHECKSUM PACK.
        const auto folder = packsFolder().getChildFile (pack->name);
        EXPECT_FALSE (folder.getChildFile ("temp.zip").exists()) << c.folder;

        if (! c.installs)
        {
            EXPECT_EQ (pack->packInfo.state.load(), (int) PackInfo::downloadable) << c.folder;
            EXPECT_EQ (pack->packInfo.progress.load(), 0.0f) << c.folder;
            // A rejected install must leave a message for the user and an empty pack folder.
            EXPECT_TRUE (pack->getDownloadMessage().isNotEmpty()) << c.folder;
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << c.folder;
            continue;
        }

        EXPECT_EQ (pack->packInfo.state.load(), (int) PackInfo::installed) << c.folder << pack->getDownloadMessage();
        EXPECT_TRUE (pack->getDownloadMessage().isEmpty()) << c.folder;
    }

    testing::internal::GetCapturedStdout();

    // The installed pack's preset is found whatever its letter case, loads its values, and a
    // second request finds the pack complete without downloading again.
    reload();
    // Found as "WARM BUS" although the installed file keeps the archive's spelling "Warm
    // Bus.mbcprs".
    auto* warm = preset ("WARM BUS");
    ASSERT_NE (warm, nullptr);
    EXPECT_EQ (warm->path, packsFolder().getChildFile ("CASE PACK").getChildFile ("Warm Bus.mbcprs").getFullPathName());
    ASSERT_TRUE (manager->loadPreset (warm));
    EXPECT_EQ ((double) standIn.state.getChildWithProperty ("id", "InputGain").getProperty ("value"), -6.0);

    const auto requestsBefore = server().requests().size();
    directory ("CASE PACK")->downloadPack (queue.get());
    EXPECT_EQ (directory ("CASE PACK")->packInfo.state.load(), (int) PackInfo::installed);
    EXPECT_EQ (server().requests().size(), requestsBefore);
}

// Each case must fail before anything is queued or fetched: the state is still downloadable right
// after the call, a message is set, the queue stays empty and the server sees no request.
TEST_F (PackDownloadTest, ARequestThatCannotStartADownloadNeverStaysDownloading)
{
    addSharedPack ("Empty Pack", "https://packs.example.com/v/good.zip", {});
    addSharedPack ("Gone Pack", "https://packs.example.com/v/good.zip", { "GOOD" });
    // The "/../" path makes the download address empty, so there is nothing to fetch.
    addSharedPack ("Odd Pack", "https://packs.example.com/../v/good.zip", { "GOOD" });
    addSharedPack ("Dotted Pack", "https://packs.example.com/v/good.zip", { "GOOD", "../ESCAPE" });
    startManager();

    // Removed after the manager started, so the manager still lists GONE PACK while its folder no
    // longer exists.
    sharedPresetFolder().getChildFile ("Gone Pack").deleteRecursively();

    auto* broken = directory ("BROKEN PACK");
    ASSERT_NE (broken, nullptr);
    // An empty URL leaves the broken pack with no package address at all.
    broken->packInfo.packageUrl = juce::URL();

    struct Case
    {
        const char* pack;
        bool withQueue;
    };

    const Case cases[] =
    {
        { "EMPTY PACK",  true },    // lists no presets: nothing to install
        { "GONE PACK",   true },    // the shared folder was removed
        { "ODD PACK",    true },    // the package address gives no address to fetch
        { "DOTTED PACK", true },    // a listed name can never be a file
        { "BROKEN PACK", true },    // no package address
        { "BASS PACK",   false },   // no download queue
    };

    const auto requestsBefore = server().requests().size();

    for (const auto& c : cases)
    {
        auto* pack = directory (c.pack);
        ASSERT_NE (pack, nullptr) << c.pack;

        // Only BASS PACK is asked without a queue; its address and names are otherwise valid.
        pack->downloadPack (c.withQueue ? queue.get() : nullptr);
        EXPECT_EQ (pack->packInfo.state.load(), (int) PackInfo::downloadable) << c.pack;
        EXPECT_TRUE (pack->getDownloadMessage().isNotEmpty()) << c.pack;
        EXPECT_EQ (queue->getNumItems(), 0) << c.pack;
    }

    // Counted across all six cases: none of them may reach the server.
    EXPECT_EQ (server().requests().size(), requestsBefore);
}
