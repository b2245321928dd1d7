/*
 * Fetches, once and on its own thread, the latest version and a message address: fetchOnlineInfo
 * asks the version address and then the message address through one HttpFetcher, adding the
 * product code as a query parameter, and keeps each reply only when its check passes. The results
 * sit in two strings under textLock for the getters, and the destructor cancels the fetcher and
 * waits, so the task never outlives the object it captures.
 */
#include "StartupWebQuery.h"

#include "SafeText.h"
#include "WebAddress.h"
#include "WebServiceConfig.h"

#include <array>

namespace
{
    bool parseVersionTriple (const juce::String& text, std::array<int, 3>& result)
    {
        const auto parts = juce::StringArray::fromTokens (text, ".", {});

        if (parts.size() != 3)
            return false;

        for (int i = 0; i < 3; ++i)
        {
            const auto& part = parts[i];

            if (part.isEmpty() || part.length() > 5 || ! part.containsOnly ("0123456789"))
                return false;

            result[(size_t) i] = part.getIntValue();
        }

        return true;
    }
}

StartupWebQuery::StartupWebQuery (const juce::String& code)
    : productCode (code)
{
}

StartupWebQuery::~StartupWebQuery()
{
    cancelAndWait();
}

void StartupWebQuery::start()
{
    // exchange returns the old flag, so only the first call launches the task, even when two
    // threads call at once.
    if (started.exchange (true))
        return;

    task = std::async (std::launch::async, [this] { fetchOnlineInfo(); });
}

void StartupWebQuery::cancelAndWait()
{
    fetcher.cancel();

    // The future is valid only after start; without it there is nothing to wait for.
    if (task.valid())
        task.wait();
}

void StartupWebQuery::fetchOnlineInfo()
{
    const auto addresses = WebServiceConfig::getAddresses();

    const auto withProductCode = [&] (const juce::String& address)
    {
        return juce::URL (address).withParameter (addresses.queryParameterName, productCode).toString (true);
    };

    const auto version = acceptVersionText (fetchText (withProductCode (addresses.versionAddress), maxVersionBytes));

    {
        // The version is published before the message request begins, so a reader gets it without
        // waiting for the second reply.
        const juce::ScopedLock sl (textLock);
        latestVersionText = version;
    }

    const auto message = acceptMessageText (fetchText (withProductCode (addresses.messageAddress), maxMessageBytes));

    {
        const juce::ScopedLock sl (textLock);
        messageText = message;
    }

    // Set last, so once hasFinished is true both texts are final.
    finished = true;
}

juce::String StartupWebQuery::fetchText (const juce::String& address, juce::int64 maxBytes)
{
    HttpFetcher::Options options;
    // Caps the wait at 5 s to connect and 15 s for the whole request; maxBytes is 32 for the
    // version and 4096 for the message.
    options.connectTimeoutMs = 5000;
    options.overallTimeoutMs = 15000;
    options.maxBytes = maxBytes;

    juce::MemoryBlock body;

    if (! fetcher.fetchToMemory (address, options, body).ok)
        return {};

    // A reply that is not valid text (a NUL byte included) is malformed as a whole.
    return SafeText::fromBytes (body).value_or (juce::String());
}

juce::String StartupWebQuery::getLatestVersionText() const
{
    const juce::ScopedLock sl (textLock);
    return latestVersionText;
}

juce::String StartupWebQuery::getMessageText() const
{
    const juce::ScopedLock sl (textLock);
    return messageText;
}

juce::String StartupWebQuery::acceptVersionText (const juce::String& reply)
{
    const auto text = reply.trim();
    std::array<int, 3> version {};
    return parseVersionTriple (text, version) ? text : juce::String();
}

juce::String StartupWebQuery::acceptMessageText (const juce::String& reply)
{
    const auto text = reply.trim();
    return WebAddress::isSafeToOpen (text) ? text : juce::String();
}

bool StartupWebQuery::isNewerVersion (const juce::String& fetchedVersion, const juce::String& currentVersion)
{
    std::array<int, 3> fetched {}, current {};

    if (! parseVersionTriple (fetchedVersion.trim(), fetched) || ! parseVersionTriple (currentVersion.trim(), current))
        return false;

    // std::array compares element by element, so 1.10.0 is newer than 1.9.0, where comparing the
    // strings would say otherwise.
    return fetched > current;
}
