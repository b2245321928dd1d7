/*
 * Table tests for WebAddress's checks and for StartupWebQuery's static checks on reply texts; none
 * sends a request. The rows expect https to a real host to pass both the request and the open
 * check, loopback http to pass the request check only, and plain http elsewhere to pass neither. A
 * loopback link opens only while WebServiceConfig's test override is set, so the tests that rely
 * on the build's addresses clear it first. Version texts must be exactly three dot-separated
 * numbers, and a message must be an address that may be opened.
 */
#include <gtest/gtest.h>

#include "StartupWebQuery.h"
#include "WebAddress.h"
#include "WebServiceConfig.h"

namespace
{
    // One row per address: whether a request may be sent to it and whether it may be opened in a
    // browser.
    struct AddressCase
    {
        const char* address;
        bool request;
        bool open;
    };
}

TEST (WebAddress, RequestsGoToHttpsOrLoopbackAndOnlyPlainAddressesOpen)
{
    // The loopback rows expect isSafeToOpen to be false, which holds only with no test override
    // set.
    WebServiceConfig::clearTestOverride();

    // Upper-case scheme and host still pass. A host under .invalid is refused for requests too.
    // Shell syntax, quotes, a newline, a bad percent escape, user info, a space in the host, a
    // label starting with a hyphen, a port above 65535 and an address with no host are each
    // refused both ways.
    const AddressCase cases[] =
    {
        { "https://www.example.com/news?id=3&lang=en#top", true,  true  },
        { "https://example.com:8443/a-b_c~d/%41",          true,  true  },
        { "HTTPS://Example.COM/",                          true,  true  },
        { "http://example.com/",                           false, false },
        { "http://127.0.0.1:8080/version",                 true,  false },
        { "http://localhost/version",                      true,  false },
        { "https://updates.kalvor.invalid/version",        false, false },
        { "ftp://example.com/file",                        false, false },
        { "file:///etc/passwd",                            false, false },
        { "javascript:alert(1)",                           false, false },
        { "https://user@example.com/",                     false, false },
        { "https://example.com/$(touch /tmp/x)",           false, false },
        { "https://example.com/`id`",                      false, false },
        { "https://example.com/a;rm -rf ~",                false, false },
        { "https://example.com/a|b",                       false, false },
        { "https://example.com/a'b\"c",                    false, false },
        { "https://example.com/a\nb",                      false, false },
        { "https://example.com/%zz",                       false, false },
        { "https://exa mple.com/",                         false, false },
        { "https://-bad.example.com/",                     false, false },
        { "https://example.com:99999/",                    false, false },
        { "https://",                                      false, false },
        { "",                                              false, false },
    };

    for (const auto& c : cases)
    {
        const auto address = juce::String::fromUTF8 (c.address);
        EXPECT_EQ (WebAddress::isAllowedRequestAddress (address), c.request) << c.address;
        // Each failure names the address, so one broken row is easy to find in the output.
        EXPECT_EQ (WebAddress::isSafeToOpen (address), c.open) << c.address;
    }

    // A 3000-character path is refused for opening although it is otherwise plain https, so length
    // alone can reject an address.
    EXPECT_FALSE (WebAddress::isSafeToOpen ("https://example.com/" + juce::String::repeatedString ("a", 3000)));
}

TEST (WebAddress, LoopbackLinksOpenOnlyUnderATestOverride)
{
    // With loopback addresses in the override, a loopback http link may open, while http to a
    // public host still may not.
    WebServiceConfig::setAddressesForTesting ({ "http://127.0.0.1:1/v", "http://127.0.0.1:1/m", "p", "http://127.0.0.1:1/", {}, {} });
    EXPECT_TRUE (WebAddress::isSafeToOpen ("http://127.0.0.1:8080/help"));
    EXPECT_FALSE (WebAddress::isSafeToOpen ("http://example.com/help"));
    WebServiceConfig::clearTestOverride();
    // Clearing the override takes that permission away again.
    EXPECT_FALSE (WebAddress::isSafeToOpen ("http://127.0.0.1:8080/help"));
}

TEST (WebAddress, RedirectsToPlainHttpAreRefused)
{
    // https to https passes across hosts; any step down from https to http fails, even to
    // loopback; loopback to loopback on another port passes; loopback to a public http host or to
    // a file address fails.
    EXPECT_TRUE  (WebAddress::isAllowedRedirect ("https://a.example/x", "https://b.example/y"));
    EXPECT_FALSE (WebAddress::isAllowedRedirect ("https://a.example/x", "http://a.example/y"));
    EXPECT_FALSE (WebAddress::isAllowedRedirect ("https://a.example/x", "http://127.0.0.1/y"));
    EXPECT_TRUE  (WebAddress::isAllowedRedirect ("http://127.0.0.1:5/x", "http://127.0.0.1:6/y"));
    EXPECT_FALSE (WebAddress::isAllowedRedirect ("http://127.0.0.1:5/x", "http://example.com/y"));
    EXPECT_FALSE (WebAddress::isAllowedRedirect ("http://127.0.0.1:5/x", "file:///etc/passwd"));
}

TEST (StartupWebQuery, VersionTextsAreComparedAsThreeNumbers)
{
    // 1.10.0 beats 1.9.9, so the parts compare as numbers, not as text; a trailing newline does
    // not stop the comparison.
    EXPECT_TRUE  (StartupWebQuery::isNewerVersion ("1.3.0", "1.2.0"));
    EXPECT_TRUE  (StartupWebQuery::isNewerVersion ("1.10.0", "1.9.9"));
    EXPECT_TRUE  (StartupWebQuery::isNewerVersion ("2.0.0\n", "1.2.0"));
    EXPECT_FALSE (StartupWebQuery::isNewerVersion ("1.2.0", "1.2.0"));
    EXPECT_FALSE (StartupWebQuery::isNewerVersion ("1.1.9", "1.2.0"));

    // Wrong part counts, non-digits, a sign, empty parts, inner spaces and an eight-digit part are
    // all rejected: isNewerVersion is false and acceptVersionText returns empty.
    for (auto* garbage : { "", "garbage", "<html>1.3.0</html>", "1.3", "1.3.0.1", "9-9-9", "-1.3.0",
                           "1.3.x", "1..3", " 1. 3.0", "99999999.0.0" })
    {
        EXPECT_FALSE (StartupWebQuery::isNewerVersion (garbage, "1.2.0")) << garbage;
        EXPECT_TRUE (StartupWebQuery::acceptVersionText (garbage).isEmpty()) << garbage;
    }

    // Leading spaces and a trailing CR LF are trimmed before the check, leaving the bare version.
    EXPECT_EQ (StartupWebQuery::acceptVersionText (" 1.3.0\r\n"), "1.3.0");
}

TEST (StartupWebQuery, MessagesAreAcceptedOnlyAsSafeAddresses)
{
    WebServiceConfig::clearTestOverride();
    // A trailing newline is trimmed, and the accepted text is the bare address.
    EXPECT_EQ (StartupWebQuery::acceptMessageText ("https://www.example.com/news\n"), "https://www.example.com/news");

    // Shell substitutions and separators, plain http, a space in the path, text that is not an
    // address and a file address each give an empty result.
    for (auto* hostile : { "https://example.com/$(touch /tmp/kalvor-pwned)", "https://x.example/;reboot",
                           "`reboot`", "http://example.com/", "https://example.com/a b", "Buy now!",
                           "file:///etc/passwd" })
        EXPECT_TRUE (StartupWebQuery::acceptMessageText (hostile).isEmpty()) << hostile;
}
