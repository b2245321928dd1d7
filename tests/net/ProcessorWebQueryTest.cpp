/*
 * Checks the processor's start-up web queries against the local server. The version and message
 * addresses are /text routes that answer with a chosen reply. Each processor instance asks for the
 * version and then the message, once each, with a product query appended. The tests check the
 * stored texts, that destruction returns while a request hangs, and that an error status or an
 * unaccepted reply leaves both texts empty. They also check that destroying a processor with
 * stalled downloads in its queue stays within a time bound.
 */
#include <gtest/gtest.h>

#include "LocalTestServer.h"
#include "MultibandCompressorProcessor.h"
#include "WebServiceConfig.h"

namespace
{
    class ProcessorWebQueryTest  : public testing::Test
    {
    protected:
        // Clears the addresses each test sets, so no test leaves them for the next.
        void TearDown() override    { WebServiceConfig::clearTestOverride(); }

        static LocalTestServer& server()   { return NetTestEnvironment::server(); }

        static juce::String text (const juce::String& reply)
        {
            return server().textAddress (reply);
        }
    };
}

TEST_F (ProcessorWebQueryTest, EachInstanceAsksForVersionThenMessageOnce)
{
    WebServiceConfig::setAddressesForTesting ({ text ("1.3.0"), text ("https://www.example.com/news"), "product", {}, {}, {} });
    const auto before = server().requests().size();

    {
        MultibandCompressorProcessor processor;
        // The message is asked for second, so once it is set both replies have arrived.
        ASSERT_TRUE (waitUntil ([&] { return processor.getMessageText().isNotEmpty(); }));
        EXPECT_EQ (processor.getLatestVersionText(), "1.3.0");
        EXPECT_EQ (processor.getMessageText(), "https://www.example.com/news");
    }

    const auto seen = server().requests();
    // Exactly two new requests; each path is the percent-encoded reply, e.g. "1.3.0" becomes
    // "1%2E3%2E0", followed by "?product=kalvmbcp".
    ASSERT_EQ (seen.size(), before + 2);
    EXPECT_EQ (seen[before], "/text/1%2E3%2E0?product=kalvmbcp");
    EXPECT_EQ (seen[before + 1], "/text/https%3A%2F%2Fwww%2Eexample%2Ecom%2Fnews?product=kalvmbcp");
}

TEST_F (ProcessorWebQueryTest, DestructionReturnsWhileTheServerNeverAnswers)
{
    WebServiceConfig::setAddressesForTesting ({ server().address ("/hang"), server().address ("/hang"), "product", {}, {}, {} });
    const auto before = server().requests().size();

    {
        MultibandCompressorProcessor processor;
        // Only the first query reaches the server; destruction happens while it hangs.
        ASSERT_TRUE (server().waitForRequests (before + 1));
    }

    // Still one request after destruction: the message query is never sent while the version query
    // has no answer.
    EXPECT_EQ (server().requests().size(), before + 1);
}

TEST_F (ProcessorWebQueryTest, HostileRepliesLeaveTheTextsEmpty)
{
    WebServiceConfig::setAddressesForTesting ({ server().address ("/status/500"),
                                                text ("https://example.com/$(touch /tmp/kalvor-pwned)"), "product", {}, {}, {} });
    const auto before = server().requests().size();

    MultibandCompressorProcessor processor;
    ASSERT_TRUE (server().waitForRequests (before + 2)) << server().requests().joinIntoString ("\n");
    // The server logs a request before the processor has handled the reply, so this pause lets
    // both replies be processed before the texts are checked.
    juce::Thread::sleep (100);
    EXPECT_TRUE (processor.getLatestVersionText().isEmpty());
    EXPECT_TRUE (processor.getMessageText().isEmpty());
}

TEST_F (ProcessorWebQueryTest, RemovingAnInstanceWithEightStalledPackDownloadsReturnsWithinTheBound)
{
    // Bound: 200 ms, as a host removes plug-ins on its user-interface thread.
    constexpr double boundMs = 200.0;

    // Counts finished reports; the test expects none after the processor is destroyed.
    struct Silent  : DownloadItemDelegate
    {
        void downloadProgress (float) override      {}
        void downloadFinished (bool) override       { ++finished; }
        std::atomic<int> finished { 0 };
    };

    // Both queries get 404 at once, so they are over before the downloads start.
    WebServiceConfig::setAddressesForTesting ({ server().address ("/status/404"), server().address ("/status/404"), "product", {}, {}, {} });
    const auto folder = NetTestEnvironment::makeTemporaryFolder();
    std::vector<std::unique_ptr<Silent>> delegates;

    const auto atStart = (int) server().requests().size();
    auto processor = std::make_unique<MultibandCompressorProcessor>();
    // Waiting for both queries first means later request counts include only the downloads.
    ASSERT_TRUE (server().waitForRequests (atStart + 2));
    const auto before = (int) server().requests().size();

    for (int i = 0; i < 8; ++i)
    {
        delegates.push_back (std::make_unique<Silent>());
        ASSERT_TRUE (processor->getDownloadQueue().addDownload (delegates.back().get(), server().address ("/hang"),
                                                                folder.getChildFile ("P" + juce::String (i)).getChildFile ("temp.zip")));
        ASSERT_TRUE (server().waitForRequests (before + i + 1));
    }

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Destroying the processor also destroys its queue; all eight stalled downloads must end
    // within the bound without reporting.
    processor.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, boundMs);

    for (auto& d : delegates)
        EXPECT_EQ (d->finished.load(), 0);
}
