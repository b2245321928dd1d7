#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Checks on web addresses before the product requests or opens them.

    Only plain addresses are accepted: "scheme://host[:port][/path][?query][#anchor]"
    made of letters, digits and - . _ ~ : / ? # % + , = & (a % followed by two hex
    digits), with no user name in front of the host. Requests go to HTTPS
    addresses; plain HTTP is accepted only for a loopback host (this machine).
*/
class WebAddress
{
public:
    struct Parts
    {
        juce::String scheme;  ///< lower case
        juce::String host;    ///< lower case; an IPv6 host keeps its brackets
        int port = -1;        ///< -1 when the address names none
    };

    /** Splits a plain address into its parts; false when it is not one. */
    static bool parse (const juce::String& address, Parts& result);

    /** True when the text is made of plain URL characters only (see above). */
    static bool isPlainUrlText (const juce::String& text);

    static bool isLoopbackHost (const juce::String& host);

    /** Hosts under the reserved ".invalid" domain never resolve: they are not looked up. */
    static bool isPlaceholderHost (const juce::String& host);

    /** HTTPS to any real host, or HTTP to a loopback host. */
    static bool isAllowedRequestAddress (const juce::String& address);

    /** A redirect may go to an allowed HTTPS address; to plain HTTP only from a
        plain-HTTP loopback address to another loopback address.
    */
    static bool isAllowedRedirect (const juce::String& from, const juce::String& to);

    /** Whether a text may be opened in the web browser: a plain HTTPS address
        (a plain-HTTP loopback address only while a test override of the web
        service is set).
    */
    static bool isSafeToOpen (const juce::String& text);

    static constexpr int maxAddressLength = 2048;
};
