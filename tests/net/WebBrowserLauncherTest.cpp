#include <gtest/gtest.h>

#include "LocalTestServer.h"
#include "WebBrowserLauncher.h"
#include "WebServiceConfig.h"

namespace
{
    class WebBrowserLauncherTest  : public testing::Test
    {
    protected:
        void SetUp() override
        {
            record.deleteFile();
            WebBrowserLauncher::setOpenerCommandForTesting ({ "/bin/sh",
                LocalTestServer::getTestSourceFolder().getChildFile ("record_arguments.sh").getFullPathName(),
                record.getFullPathName() });
        }

        void TearDown() override
        {
            WebBrowserLauncher::setOpenerCommandForTesting ({});
            WebServiceConfig::clearTestOverride();
            record.deleteFile();
        }

        juce::TemporaryFile recordFile;
        const juce::File record { recordFile.getFile() };
    };
}

TEST_F (WebBrowserLauncherTest, PassesTheAddressAsOneArgumentWithoutAShell)
{
    const juce::String address ("https://www.example.com/news?id=3&lang=en#top");
    ASSERT_TRUE (WebBrowserLauncher::open (address));
    ASSERT_TRUE (waitUntil ([this] { return record.existsAsFile(); }));

    juce::StringArray lines;
    lines.addLines (record.loadFileAsString().trimEnd());
    EXPECT_EQ (lines, juce::StringArray (address));
}

TEST_F (WebBrowserLauncherTest, RefusesAddressesThatAreNotPlainHttps)
{
    const juce::File marker ("/tmp/kalvor-launch-pwned");
    marker.deleteFile();

    for (auto* hostile : { "https://example.com/$(touch /tmp/kalvor-launch-pwned)",
                           "https://example.com/;touch /tmp/kalvor-launch-pwned",
                           "https://example.com/`touch /tmp/kalvor-launch-pwned`",
                           "https://example.com/a' && touch /tmp/kalvor-launch-pwned '",
                           "--help", "-e https://example.com", "file:///etc/passwd", "http://example.com/", "" })
        EXPECT_FALSE (WebBrowserLauncher::open (hostile)) << hostile;

    juce::Thread::sleep (200);
    EXPECT_FALSE (record.exists());
    EXPECT_FALSE (marker.exists());
}

TEST_F (WebBrowserLauncherTest, AMissingOpenerIsReportedAndNothingStarts)
{
    WebBrowserLauncher::setOpenerCommandForTesting ({ "kalvor-no-such-opener" });
    EXPECT_FALSE (WebBrowserLauncher::open ("https://www.example.com/"));

    WebBrowserLauncher::setOpenerCommandForTesting ({ "/nonexistent/opener" });
    EXPECT_FALSE (WebBrowserLauncher::open ("https://www.example.com/"));
}
