/*
 * Tests WebBrowserLauncher with a LaunchRecorder member that records the addresses handed to the
 * opener. A plain https address must arrive intact as one entry; hostile or non-https input must
 * be refused before anything starts; a missing opener program must make open return false.
 * TearDown clears the web service test override.
 */
#include <gtest/gtest.h>

#include "LaunchRecorder.h"
#include "WebBrowserLauncher.h"
#include "WebServiceConfig.h"

namespace
{
    class WebBrowserLauncherTest  : public testing::Test
    {
    protected:
        void TearDown() override
        {
            WebServiceConfig::clearTestOverride();
        }

        LaunchRecorder recorder;
    };
}

TEST_F (WebBrowserLauncherTest, PassesTheAddressAsOneArgumentWithoutAShell)
{
    const juce::String address ("https://www.example.com/news?id=3&lang=en#top");
    ASSERT_TRUE (WebBrowserLauncher::open (address));
    // The '&' and '#' in the query and fragment arrive intact in a single entry, though a shell
    // would treat both specially.
    EXPECT_EQ (recorder.waitForAddresses(), juce::StringArray (address));
}

TEST_F (WebBrowserLauncherTest, RefusesAddressesThatAreNotPlainHttps)
{
    const juce::File marker ("/tmp/kalvor-launch-pwned");
    marker.deleteFile();

    // Shell syntax, a broken quote, text that looks like command-line options, a file address,
    // plain http and the empty string must each make open return false.
    for (auto* hostile : { "https://example.com/$(touch /tmp/kalvor-launch-pwned)",
                           "https://example.com/;touch /tmp/kalvor-launch-pwned",
                           "https://example.com/`touch /tmp/kalvor-launch-pwned`",
                           "https://example.com/a' && touch /tmp/kalvor-launch-pwned '",
                           "--help", "-e https://example.com", "file:///etc/passwd", "http://example.com/", "" })
        EXPECT_FALSE (WebBrowserLauncher::open (hostile)) << hostile;

    // The recorder shows none reached the opener, and the missing marker shows no shell ran a
    // command embedded in them.
    EXPECT_TRUE (recorder.nothingOpened());
    EXPECT_FALSE (marker.exists());
}

TEST_F (WebBrowserLauncherTest, AMissingOpenerIsReportedAndNothingStarts)
{
    // Both an opener name that does not resolve and an absolute path that does not exist make open
    // return false.
    WebBrowserLauncher::setOpenerCommandForTesting ({ "kalvor-no-such-opener" });
    EXPECT_FALSE (WebBrowserLauncher::open ("https://www.example.com/"));

    WebBrowserLauncher::setOpenerCommandForTesting ({ "/nonexistent/opener" });
    EXPECT_FALSE (WebBrowserLauncher::open ("https://www.example.com/"));
}
