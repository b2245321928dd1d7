/*
 * Tests PresetDownloadQueue against the local server. addDownload takes a delegate, an address and
 * a target file; the queue fetches in the background, reports progress fractions and one finished
 * result to the delegate, and prints progress lines to stdout. RecordingDelegate keeps these
 * reports under a mutex, because they may arrive on another thread while the test thread polls
 * them. The tests cover success, failures that must leave no file, coalescing of a repeated
 * request, and cancellation without reports when the queue is destroyed, also within a time bound.
 * They also check the helpers for fractions, progress lines and download addresses.
 */
#include <gtest/gtest.h>

#include "LocalTestServer.h"
#include "PresetDownloadQueue.h"
#include "WebServiceConfig.h"

#include <cmath>
#include <mutex>

namespace
{
    /** Records what a download reports. */
    class RecordingDelegate  : public DownloadItemDelegate
    {
    public:
        // Every fraction is kept in order, so tests can check the last one and the range of all of
        // them.
        void downloadProgress (float fraction) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            fractions.push_back (fraction);
        }

        void downloadFinished (bool success) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            results.push_back (success);
        }

        std::vector<bool> getResults() const
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return results;
        }

        std::vector<float> getFractions() const
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return fractions;
        }

        // Polls getResults, which takes the lock each time; false once waitUntil's 20 s bound
        // passes, so a lost report fails instead of hanging.
        bool waitForResults (size_t n) const
        {
            return waitUntil ([this, n] { return getResults().size() >= n; });
        }

    private:
        mutable std::mutex mutex;
        std::vector<float> fractions;
        std::vector<bool> results;
    };

    class PresetDownloadQueueTest  : public testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            archives = NetTestEnvironment::archives();
            root = NetTestEnvironment::makeTemporaryFolder();
            server = &NetTestEnvironment::server();
        }

        // Each name gets its own folder, so downloads never share a target and a leftover file
        // points to one case.
        juce::File target (const juce::String& name) const
        {
            return root.getChildFile ("downloads").getChildFile (name).getChildFile ("temp.zip");
        }

        static juce::File root;
        static juce::File archives;
        // Points at the run-wide server; set once in SetUpTestSuite.
        static LocalTestServer* server;
    };

    juce::File PresetDownloadQueueTest::root;
    juce::File PresetDownloadQueueTest::archives;
    LocalTestServer* PresetDownloadQueueTest::server = nullptr;
}

TEST_F (PresetDownloadQueueTest, DownloadsIntoTheTargetWithProgressLines)
{
    PresetDownloadQueue queue;
    RecordingDelegate delegate;
    const auto file = target ("A");

    testing::internal::CaptureStdout();
    ASSERT_TRUE (queue.addDownload (&delegate, server->address ("/file/packs/good.zip"), file));
    ASSERT_TRUE (delegate.waitForResults (1));
    const auto output = juce::String (testing::internal::GetCapturedStdout());

    EXPECT_EQ (delegate.getResults(), std::vector<bool> { true });

    const auto size = archives.getChildFile ("good.zip").getSize();
    EXPECT_EQ (file.getSize(), size);
    // The final progress line shows the full size twice: with a 2048-byte archive it is "<path> %%
    // 2048 / 2048" and a newline.
    EXPECT_TRUE (output.contains (file.getFullPathName() + " %% " + juce::String (size) + " / " + juce::String (size) + "\n"))
        << output;

    const auto fractions = delegate.getFractions();
    ASSERT_FALSE (fractions.empty());
    // The last fraction must reach exactly 1.0 after a complete download.
    EXPECT_FLOAT_EQ (fractions.back(), 1.0f);
}

TEST_F (PresetDownloadQueueTest, FailedDownloadsReportFailureAndLeaveNoFile)
{
    PresetDownloadQueue queue;
    auto options = PackDownloadTask::getDefaultOptions();
    // A cap of 100 bytes, so the full good.zip download below fails for size alone.
    options.maxBytes = 100;
    queue.setDownloadOptions (options);

    // In order: an error status, a cut-off body, a body over the cap, a port where nothing
    // listens, a redirect to an unresolvable .invalid host, a direct .invalid host, and an empty
    // address.
    const juce::String addresses[] =
    {
        server->address ("/status/404"),
        server->address ("/truncate/packs/good.zip"),
        server->address ("/file/packs/good.zip"),   // larger than the cap of this queue
        server->refusedAddress ("/file/packs/good.zip"),
        server->address ("/redirect?to=" + juce::URL::addEscapeChars ("http://kalvor-test.invalid/good.zip", true)),
        "https://packs.kalvor.invalid/good.zip",
        {},
    };

    std::vector<std::unique_ptr<RecordingDelegate>> delegates;
    int index = 0;

    for (auto& address : addresses)
    {
        delegates.push_back (std::make_unique<RecordingDelegate>());
        // addDownload must accept each one, even the empty address; the failure has to come as a
        // report, not as a refusal.
        ASSERT_TRUE (queue.addDownload (delegates.back().get(), address, target ("F" + juce::String (index++))));
    }

    index = 0;

    for (auto& delegate : delegates)
    {
        ASSERT_TRUE (delegate->waitForResults (1)) << addresses[index];
        EXPECT_EQ (delegate->getResults(), std::vector<bool> { false }) << addresses[index];
        // Each failure must report false once and leave no partial target file.
        EXPECT_FALSE (target ("F" + juce::String (index)).exists()) << addresses[index];

        // Fractions must stay finite and within 0 to 1, even when the total size is unknown or the
        // cap cuts the body off.
        for (auto fraction : delegate->getFractions())
            EXPECT_TRUE (std::isfinite (fraction) && fraction >= 0.0f && fraction <= 1.0f);

        ++index;
    }
}

TEST_F (PresetDownloadQueueTest, RequestsWhileBusyAreServedAndRepeatsAreCoalesced)
{
    PresetDownloadQueue queue;
    RecordingDelegate first, second;

    // /slowfile keeps the first download running, so the repeat arrives while it is still pending.
    ASSERT_TRUE (queue.addDownload (&first, server->address ("/slowfile/packs/good.zip"), target ("B1")));
    // Same delegate and target while pending: refused and merged, so first still gets exactly one
    // result.
    EXPECT_FALSE (queue.addDownload (&first, server->address ("/slowfile/packs/good.zip"), target ("B1")));
    ASSERT_TRUE (queue.addDownload (&second, server->address ("/slowfile/packs/second.zip"), target ("B2")));

    ASSERT_TRUE (first.waitForResults (1));
    ASSERT_TRUE (second.waitForResults (1));
    EXPECT_EQ (first.getResults(), std::vector<bool> { true });
    EXPECT_EQ (second.getResults(), std::vector<bool> { true });

    // Once a download has finished, asking again starts a new one.
    ASSERT_TRUE (waitUntil ([&] { return ! queue.hasPendingDownload (&first); }));
    ASSERT_TRUE (queue.addDownload (&first, server->address ("/file/packs/good.zip"), target ("B1")));
    ASSERT_TRUE (first.waitForResults (2));
    EXPECT_EQ (first.getResults(), (std::vector<bool> { true, true }));
    // Items leave the queue after they finish, so the count drains to zero.
    EXPECT_TRUE (waitUntil ([&] { return queue.getNumItems() == 0; }));
}

// /hang never answers; waiting until the server logs the request makes sure the queue is destroyed
// while a connection is open.
TEST_F (PresetDownloadQueueTest, DestructionCancelsAHangingDownloadWithoutReporting)
{
    RecordingDelegate delegate;
    const auto before = server->requests().size();

    {
        PresetDownloadQueue queue;
        ASSERT_TRUE (queue.addDownload (&delegate, server->address ("/hang"), target ("H")));
        ASSERT_TRUE (server->waitForRequests (before + 1));
    }

    // Cancelling is silent: no finished report, and no target file.
    EXPECT_TRUE (delegate.getResults().empty());
    EXPECT_FALSE (target ("H").exists());
}

// Each download is confirmed at the server before the next is added, so all eight are open when
// the queue is destroyed, and the 200 ms covers all of them together.
TEST_F (PresetDownloadQueueTest, DestructionWithEightStalledDownloadsReturnsWithinTheBound)
{
    // Bound: 200 ms for the whole queue, however many downloads wait on a silent server.
    constexpr double boundMs = 200.0;
    std::vector<std::unique_ptr<RecordingDelegate>> delegates;
    const auto before = (int) server->requests().size();

    auto queue = std::make_unique<PresetDownloadQueue>();

    // Requested one after another, as a user asks for pack after pack: each starts beside the others.
    for (int i = 0; i < 8; ++i)
    {
        delegates.push_back (std::make_unique<RecordingDelegate>());
        ASSERT_TRUE (queue->addDownload (delegates.back().get(), server->address ("/hang"), target ("S" + juce::String (i))));
        ASSERT_TRUE (server->waitForRequests (before + i + 1));
    }

    const auto start = juce::Time::getMillisecondCounterHiRes();
    queue.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, boundMs);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE (delegates[(size_t) i]->getResults().empty());
        EXPECT_FALSE (target ("S" + juce::String (i)).exists());
    }
}

// 1024 of 4096 gives 0.25; an unknown (-1) or zero total gives 0; more received than the total,
// 5000 of 4096, gives 1.
TEST (DownloadItem, ProgressFractionStaysWithinZeroAndOne)
{
    EXPECT_EQ (DownloadItem::getProgressFraction (1024, 4096), 0.25f);
    EXPECT_EQ (DownloadItem::getProgressFraction (100, -1), 0.0f);
    EXPECT_EQ (DownloadItem::getProgressFraction (100, 0), 0.0f);
    EXPECT_EQ (DownloadItem::getProgressFraction (0, 0), 0.0f);
    EXPECT_EQ (DownloadItem::getProgressFraction (5000, 4096), 1.0f);

    // The line is path, " %% ", received, " / ", total; the trailing newline checked above is
    // added when it is printed.
    EXPECT_EQ (DownloadItem::formatProgressLine (juce::File ("/tmp/T/temp.zip"), 1024, 4096), "/tmp/T/temp.zip %% 1024 / 4096");
}

// A plain TEST, so it sets and clears the address override itself.
TEST (PresetDownloadQueue, DownloadAddressIsThePrefixAndThePackageAddress)
{
    WebServiceConfig::setAddressesForTesting ({ {}, {}, "product", "https://dl.example.com/packs/", {}, {} });
    // The scheme, "?token=1" and "#x" are dropped, and the host and path are appended to the
    // prefix.
    EXPECT_EQ (PresetDownloadQueue::makeDownloadAddress (juce::URL ("https://cdn.example.org/p/Bass.zip?token=1#x")),
               "https://dl.example.com/packs/cdn.example.org/p/Bass.zip");
    // A ".." path, a space in the path and an empty URL each give an empty address.
    EXPECT_EQ (PresetDownloadQueue::makeDownloadAddress (juce::URL ("https://cdn.example.org/../../admin")), "");
    EXPECT_EQ (PresetDownloadQueue::makeDownloadAddress (juce::URL ("https://cdn.example.org/a b.zip")), "");
    EXPECT_EQ (PresetDownloadQueue::makeDownloadAddress (juce::URL()), "");
    WebServiceConfig::clearTestOverride();
}
