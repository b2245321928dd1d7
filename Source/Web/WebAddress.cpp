/*
 * Validates web addresses in layers. isPlainUrlText filters characters and percent escapes, parse
 * splits out scheme, host and port and checks the host, and the policy checks for requests,
 * redirects and browser opening build on parse plus the loopback and placeholder tests. Every
 * function here is static and keeps no state of its own; only isSafeToOpen reads shared state, the
 * test-override flag of WebServiceConfig.
 */
#include "WebAddress.h"
#include "WebServiceConfig.h"

namespace
{
    bool isPlainUrlCharacter (juce::juce_wchar c) noexcept
    {
        // Only ASCII letters and digits pass here; any other character falls to the switch. '@'
        // and whitespace are not in the switch, so a user name in front of the host is refused.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return true;

        switch (c)
        {
            case '-': case '.': case '_': case '~': case ':': case '/': case '?':
            case '#': case '%': case '+': case ',': case '=': case '&':
                return true;
            default:
                return false;
        }
    }

    bool isHostCharacter (juce::juce_wchar c) noexcept
    {
        // Upper-case letters are absent because parse lowers the authority before the host is
        // checked.
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    bool isValidHostName (const juce::String& host)
    {
        if (host.isEmpty() || host.length() > 253)
            return false;

        // The only bracketed host accepted is the IPv6 loopback, so every other IPv6 literal
        // fails.
        if (host.startsWithChar ('[') || host.endsWithChar (']'))
            return host == "[::1]";

        for (auto c : host)
            if (! isHostCharacter (c))
                return false;

        // Each dot-separated label is refused when empty or when it begins or ends with '-', so
        // 'a-.com' fails.
        for (auto& label : juce::StringArray::fromTokens (host, ".", {}))
            if (label.isEmpty() || label.startsWithChar ('-') || label.endsWithChar ('-'))
                return false;

        return true;
    }
}

bool WebAddress::isPlainUrlText (const juce::String& text)
{
    if (text.isEmpty() || text.length() > maxAddressLength)
        return false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (! isPlainUrlCharacter (c))
            return false;

        // A '%' needs two hex digits after it: 'a%2F' passes, while 'a%2' fails when the
        // terminator is read as the second digit, which returns before the pointer moves past the
        // end.
        if (c == '%')
        {
            auto next = p;

            for (int i = 0; i < 2; ++i)
            {
                ++next;

                if (juce::CharacterFunctions::getHexDigitValue (*next) < 0)
                    return false;
            }
        }
    }

    return true;
}

bool WebAddress::parse (const juce::String& address, Parts& result)
{
    // Cleared first so that a failed parse never leaves parts of an earlier address behind.
    result = {};

    if (! isPlainUrlText (address))
        return false;

    const auto schemeEnd = address.indexOf ("://");

    // Both -1 (no separator) and 0 (empty scheme, as in '://x') fail.
    if (schemeEnd <= 0)
        return false;

    const auto scheme = address.substring (0, schemeEnd).toLowerCase();

    if (scheme != "https" && scheme != "http")
        return false;

    const auto rest = address.substring (schemeEnd + 3);
    const auto authorityEnd = rest.indexOfAnyOf ("/?#");
    const auto authority = (authorityEnd < 0 ? rest : rest.substring (0, authorityEnd)).toLowerCase();

    juce::String host = authority;
    int port = -1;

    const auto colon = authority.lastIndexOfChar (':');

    // An authority ending in ']' is a bare IPv6 literal whose colons are not a port. For
    // '[::1]:8080' the last colon comes before '8080', so the port is 8080 and the host is
    // '[::1]'.
    if (colon >= 0 && ! authority.endsWithChar (']'))
    {
        const auto portText = authority.substring (colon + 1);

        // Up to five digits are read, so leading zeros pass ('00080' gives 80). An empty port
        // ('host:'), 0 and 65536 are refused.
        if (portText.isEmpty() || portText.length() > 5 || ! portText.containsOnly ("0123456789"))
            return false;

        port = portText.getIntValue();

        if (port < 1 || port > 65535)
            return false;

        host = authority.substring (0, colon);
    }

    if (! isValidHostName (host))
        return false;

    result.scheme = scheme;
    result.host = host;
    result.port = port;
    return true;
}

bool WebAddress::isLoopbackHost (const juce::String& host)
{
    if (host == "localhost" || host == "[::1]")
        return true;

    const auto octets = juce::StringArray::fromTokens (host, ".", {});

    if (octets.size() != 4 || octets[0] != "127")
        return false;

    for (auto& octet : octets)
        if (octet.isEmpty() || octet.length() > 3 || ! octet.containsOnly ("0123456789") || octet.getIntValue() > 255)
            return false;

    return true;
}

bool WebAddress::isPlaceholderHost (const juce::String& host)
{
    return host == "invalid" || host.endsWith (".invalid");
}

bool WebAddress::isAllowedRequestAddress (const juce::String& address)
{
    Parts parts;

    if (! parse (address, parts) || isPlaceholderHost (parts.host))
        return false;

    // A placeholder host is refused even over HTTPS; plain HTTP is allowed only to loopback.
    return parts.scheme == "https" || isLoopbackHost (parts.host);
}

bool WebAddress::isAllowedRedirect (const juce::String& from, const juce::String& to)
{
    Parts source, target;

    // The target must itself pass as a request address; it is parsed again only to read its scheme
    // and host.
    if (! parse (from, source) || ! isAllowedRequestAddress (to) || ! parse (to, target))
        return false;

    if (target.scheme == "https")
        return true;

    // An HTTPS source may not redirect to plain HTTP, even on loopback, because the source must
    // already be plain HTTP.
    return source.scheme == "http" && isLoopbackHost (source.host) && isLoopbackHost (target.host);
}

bool WebAddress::isSafeToOpen (const juce::String& text)
{
    Parts parts;

    if (! parse (text, parts) || isPlaceholderHost (parts.host))
        return false;

    if (parts.scheme == "https")
        return true;

    // Unlike a request, a plain-HTTP loopback address is opened only while WebServiceConfig has a
    // test override set.
    return isLoopbackHost (parts.host) && WebServiceConfig::isTestOverrideActive();
}
