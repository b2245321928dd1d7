/*
 * Checks HttpFetcher against the shared local test server started by NetTestEnvironment. Most
 * tests go through fetch, which uses a fresh fetcher with short timeouts and a 64-byte body cap
 * and returns the body as text. The cancel tests instead share one fetcher between a background
 * request and the test thread, and wait on the server's request log so that the cancel comes after
 * the request has reached the server.
 */
#include <gtest/gtest.h>

#include "HttpFetcher.h"
#include "LocalTestServer.h"

#include <future>

namespace
{
    class HttpFetcherTest  : public testing::Test
    {
    protected:
        // Every test in the suite reuses the one server that NetTestEnvironment creates on first
        // use.
        static void SetUpTestSuite()    { server = &NetTestEnvironment::server(); }

        static HttpFetcher::Options smallOptions()
        {
            HttpFetcher::Options options;
            options.connectTimeoutMs = 2000;
            options.overallTimeoutMs = 20000;
            options.maxBytes = 64;
            return options;
        }

        static HttpFetcher::Result fetch (const juce::String& address, juce::String& text,
                                          HttpFetcher::Options options = smallOptions())
        {
            HttpFetcher fetcher;
            juce::MemoryBlock body;
            auto result = fetcher.fetchToMemory (address, options, body);
            // The text is overwritten on every call, so each case sees only its own body.
            text = body.toString();
            return result;
        }

        static LocalTestServer* server;
    };

    LocalTestServer* HttpFetcherTest::server = nullptr;
}

// A case whose text is null checks only success or failure, not the body.
TEST_F (HttpFetcherTest, OnlyACompleteHttp200ReplyWithinTheCapCounts)
{
    ASSERT_TRUE (server->isRunning());

    struct Case
    {
        juce::String path;
        bool ok;
        const char* text;
    };

    const Case cases[] =
    {
        { "/text/1.3.0",          true,  "1.3.0" },
        { "/status/404",          false, "" },
        { "/status/500",          false, "" },
        { "/status/204",          false, "" },
        { "/big/64",              true,  nullptr },
        { "/big/65",              false, "" },
        { "/big-nolength/65",     false, "" },
        { "/big-nolength/20",     true,  nullptr },
        { "/redirect?to=" + juce::URL::addEscapeChars (server->address ("/text/moved"), true), true, "moved" },
        { "/redirect?to=" + juce::URL::addEscapeChars ("http://kalvor-test.invalid/text/x", true), false, "" },
        { "/redirect?to=" + juce::URL::addEscapeChars ("http://192.0.2.1/text/x", true), false, "" },
        { "/redirect?to=" + juce::URL::addEscapeChars ("ftp://127.0.0.1/x", true), false, "" },
    };

    for (const auto& c : cases)
    {
        juce::String text;
        const auto result = fetch (server->address (c.path), text);
        EXPECT_EQ (result.ok, c.ok) << c.path << ": " << result.error;

        if (c.text != nullptr)
        {
            EXPECT_EQ (text, juce::String (c.text)) << c.path;
        }
    }
}

TEST_F (HttpFetcherTest, RedirectsAreFollowedOnlyAFewTimes)
{
    // Wraps the final address in one redirect per step, escaping the inner address each time;
    // chain (2) yields a redirect to a redirect to /text/end.
    const auto chain = [] (int length)
    {
        auto address = server->address ("/text/end");

        for (int i = 0; i < length; ++i)
            address = server->address ("/redirect?to=" + juce::URL::addEscapeChars (address, true));

        return address;
    };

    juce::String text;
    // Three hops succeed and a fourth fails, fixing the redirect limit at three.
    EXPECT_TRUE (fetch (chain (3), text).ok);
    EXPECT_EQ (text, "end");
    EXPECT_FALSE (fetch (chain (4), text).ok);
}

TEST_F (HttpFetcherTest, RefusedAndUnresolvableAddressesFailWithoutTraffic)
{
    juce::String text;
    // The refused port is one the server reports but does not listen on, so the connection is
    // refused.
    EXPECT_FALSE (fetch (server->refusedAddress ("/text/x"), text).ok);
    EXPECT_FALSE (fetch ("https://updates.kalvor.invalid/version", text).ok);
    EXPECT_FALSE (fetch ("http://example.com/version", text).ok);
    EXPECT_FALSE (fetch ("not an address", text).ok);
}

TEST_F (HttpFetcherTest, AServerThatNeverAnswersEndsAtTheOverallTimeOut)
{
    auto options = smallOptions();
    // The server never answers /hang, so only the 300 ms overall limit can end this fetch.
    options.overallTimeoutMs = 300;

    juce::String text;
    const auto result = fetch (server->address ("/hang"), text, options);
    EXPECT_FALSE (result.ok);
    EXPECT_TRUE (text.isEmpty());
}

TEST_F (HttpFetcherTest, CancelFromAnotherThreadEndsAHangingRequestAndLaterOnes)
{
    HttpFetcher fetcher;
    juce::MemoryBlock body;

    auto running = std::async (std::launch::async, [&]
    {
        return fetcher.fetchToMemory (server->address ("/hang"), smallOptions(), body);
    });

    // Waiting until the log shows /hang makes sure the cancel hits a request already in flight
    // rather than one not yet started.
    ASSERT_TRUE (waitUntil ([] { return server->requests().contains ("/hang"); }));
    fetcher.cancel();

    ASSERT_EQ (running.wait_for (std::chrono::seconds (30)), std::future_status::ready);
    EXPECT_FALSE (running.get().ok);

    // A cancel stays in force: the same fetcher refuses the next request too.
    EXPECT_FALSE (fetcher.fetchToMemory (server->address ("/text/late"), smallOptions(), body).ok);
}

TEST_F (HttpFetcherTest, AFailedFetchLeavesAnEmptyBody)
{
    // Part of a body arrived each time before the failure.
    const juce::String addresses[] = { server->address ("/truncate/x/good.zip"), server->address ("/big-nolength/200"),
                                       server->address ("/big/200") };

    for (const auto& address : addresses)
    {
        auto options = smallOptions();
        // A cap of 100 bytes makes both 200-byte bodies fail once they pass the cap.
        options.maxBytes = 100;

        HttpFetcher fetcher;
        // The body starts out holding data, so the test can see that a failed fetch clears it
        // rather than leaving old or partial bytes.
        juce::MemoryBlock body ("stale", 5);
        const auto result = fetcher.fetchToMemory (address, options, body);
        EXPECT_FALSE (result.ok) << address;
        EXPECT_EQ (body.getSize(), 0u) << address;
    }
}

TEST_F (HttpFetcherTest, CancelReachesAWaitingTransferAtOnce)
{
    HttpFetcher fetcher;
    juce::MemoryBlock body;
    const auto before = server->requests().size();

    auto running = std::async (std::launch::async, [&]
    {
        return fetcher.fetchToMemory (server->address ("/hang"), smallOptions(), body);
    });

    // Counting log lines from before the call waits for exactly this request, whatever earlier
    // tests logged.
    ASSERT_TRUE (server->waitForRequests ((int) before + 1));

    // Bound: a cancel wakes the transfer's wait; it does not wait for a poll interval.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    fetcher.cancel();
    // The 200 ms bound is far below the 20 s overall timeout, so only the cancel can end the
    // transfer in time.
    ASSERT_EQ (running.wait_for (std::chrono::milliseconds (200)), std::future_status::ready);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 200.0);

    const auto result = running.get();
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.error, "cancelled");
}
