/*
 * Tests StartupWebQuery against a local test server whose addresses can echo a chosen reply, fail
 * with a status, redirect, hang or refuse the connection. Each test points WebServiceConfig's test
 * override at such addresses with pointAt, runs a query until it finishes, and checks the accepted
 * texts and the requests the server logged. TearDown clears the override after every test. The
 * server is shared by the whole suite and its request log only grows, so tests compare against a
 * count taken before they start.
 */
#include <gtest/gtest.h>

#include "LocalTestServer.h"
#include "StartupWebQuery.h"
#include "WebAddress.h"
#include "WebServiceConfig.h"

namespace
{
    class StartupWebQueryTest  : public testing::Test
    {
    protected:
        // The server belongs to the test environment; the suite keeps only a pointer, set once
        // before any test runs.
        static void SetUpTestSuite()    { server = &NetTestEnvironment::server(); }
        void TearDown() override        { WebServiceConfig::clearTestOverride(); }

        static void pointAt (const juce::String& versionAddress, const juce::String& messageAddress)
        {
            // The first two entries are the version and message addresses the query fetches; a
            // product name, a file address on the same server and two empty entries fill the rest.
            WebServiceConfig::setAddressesForTesting ({ versionAddress, messageAddress, "product", server->address ("/file/"), {}, {} });
        }

        static juce::String text (const juce::String& reply)
        {
            // The server answers the returned address with exactly this text, so a test picks the
            // reply body; the path carries it percent-escaped, as the first test's request log
            // shows.
            return server->textAddress (reply);
        }

        struct Texts
        {
            juce::String version, message;
        };

        static Texts runQuery()
        {
            StartupWebQuery query ("kalvmbcp");
            query.start();
            // EXPECT and not ASSERT, because a fatal assertion cannot return from a helper that
            // returns a value; after a timeout the texts are whatever the query holds then.
            EXPECT_TRUE (waitUntil ([&] { return query.hasFinished(); }));
            return { query.getLatestVersionText(), query.getMessageText() };
        }

        static LocalTestServer* server;
    };

    LocalTestServer* StartupWebQueryTest::server = nullptr;
}

TEST_F (StartupWebQueryTest, AsksForVersionThenMessageOncePerInstance)
{
    const auto before = server->requests().size();
    pointAt (text ("1.3.0\n"), text ("https://www.example.com/news"));

    {
        StartupWebQuery query ("kalvmbcp");
        query.start();
        // A second start on the same instance must not send a second pair of requests: the check
        // below expects exactly two.
        query.start();
        ASSERT_TRUE (waitUntil ([&] { return query.hasFinished(); }));

        EXPECT_EQ (query.getLatestVersionText(), "1.3.0");
        EXPECT_EQ (query.getMessageText(), "https://www.example.com/news");
        EXPECT_TRUE (StartupWebQuery::isNewerVersion (query.getLatestVersionText(), "1.2.0"));
    }

    const auto seen = server->requests();
    // Read after the block, so the query's destructor has finished; version first, then message,
    // each tagged with the product name.
    ASSERT_EQ (seen.size(), before + 2);
    EXPECT_EQ (seen[before],     "/text/1%2E3%2E0%0A?product=kalvmbcp");
    EXPECT_EQ (seen[before + 1], "/text/https%3A%2F%2Fwww%2Eexample%2Ecom%2Fnews?product=kalvmbcp");
}

TEST_F (StartupWebQueryTest, FailuresAndHostileRepliesLeaveTheTextsEmpty)
{
    struct Case
    {
        juce::String version, message;
        const char* expectedVersion;
    };

    // Every message must come back empty; the only version that survives is the bare 1.3.0 reply,
    // which shows a rejected message does not spoil an acceptable version. The rows cover error
    // statuses, redirects to plain http, refused connections, markup, shell syntax and NUL bytes.
    const Case cases[] =
    {
        { server->address ("/status/404"), server->address ("/status/500"), "" },
        { server->address ("/redirect?to=" + juce::URL::addEscapeChars ("http://kalvor-test.invalid/1.3.0", true)),
          server->address ("/redirect?to=" + juce::URL::addEscapeChars ("http://198.51.100.7/msg", true)), "" },
        { server->address ("/big/100"), server->address ("/big/5000"), "" },
        { server->refusedAddress ("/text/1.3.0"), server->refusedAddress ("/text/x"), "" },
        { text ("<html>1.3.0</html>"), text ("https://example.com/$(touch /tmp/kalvor-pwned)"), "" },
        { text ("1.3.0;reboot"), text ("https://example.com/`touch /tmp/kalvor-pwned`"), "" },
        { text ("1.3.0"), text ("https://example.com/a;touch /tmp/kalvor-pwned"), "1.3.0" },
        // A NUL byte makes the whole reply malformed, not just what follows it.
        { server->address ("/text/1%2E3%2E0%00%01%02binary"),
          server->address ("/text/https%3A%2F%2Fexample%2Ecom%2Fok%00%24%28touch%20%2Ftmp%2Fkalvor-pwned%29"), "" },
        { server->address ("/text/%001%2E3%2E0"), server->address ("/text/https%3A%2F%2Fexample%2Ecom%2Fok%00"), "" },
    };

    // The marker appears only if some reply text were run by a shell; deleting it first means any
    // marker found later comes from this test.
    const juce::File marker ("/tmp/kalvor-pwned");
    marker.deleteFile();

    for (const auto& c : cases)
    {
        pointAt (c.version, c.message);
        const auto texts = runQuery();

        EXPECT_EQ (texts.version, juce::String (c.expectedVersion)) << c.version;
        EXPECT_TRUE (texts.message.isEmpty()) << c.message << " gave " << texts.message;
    }

    EXPECT_FALSE (marker.exists());
}

TEST_F (StartupWebQueryTest, DestructionReturnsWhileTheServerNeverAnswers)
{
    pointAt (server->address ("/hang"), server->address ("/hang"));
    const auto before = server->requests().size();

    auto query = std::make_unique<StartupWebQuery> ("kalvmbcp");
    query->start();
    // Waiting for the version request makes the destruction below happen while that request is in
    // flight.
    ASSERT_TRUE (server->waitForRequests (before + 1));

    // Destruction cancels the request it waits on; the message request never goes out.
    query.reset();
    // Reaching this line shows reset did not wait for the unanswered reply; the log holds the
    // version request alone.
    EXPECT_EQ (server->requests().size(), before + 1);
}

TEST_F (StartupWebQueryTest, TheBuildAddressesNeverLeaveTheMachine)
{
    // Without an override, getBuildAddresses gives the addresses compiled into the build.
    WebServiceConfig::clearTestOverride();
    const auto build = WebServiceConfig::getBuildAddresses();

    for (auto& address : { build.versionAddress, build.messageAddress })
    {
        WebAddress::Parts parts;

        // A build address that parses with a real host skips the test, so no request leaves the
        // machine.
        if (WebAddress::parse (address, parts) && ! WebAddress::isPlaceholderHost (parts.host))
            GTEST_SKIP() << "built with real service addresses";
    }

    const auto texts = runQuery();
    EXPECT_TRUE (texts.version.isEmpty());
    EXPECT_TRUE (texts.message.isEmpty());
}
