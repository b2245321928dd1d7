#pragma once

#include <juce_core/juce_core.h>

#include "HttpFetcher.h"

#include <atomic>
#include <future>

//==============================================================================
/** The start-up web query: asks the maker's web service, once and in the
    background, for the latest published version and a message for the user.

    The version request runs first, then the message request; each carries the
    product code as a query parameter. Replies are accepted only when they are
    what they claim to be: the version as three dotted numbers, the message as
    a plain HTTPS address (see WebAddress::isSafeToOpen). Anything else, an
    error status, a reply that is too large, a time-out or no connection leaves
    the text empty. The texts can be read from any thread at any time.

    Destruction cancels the requests and returns promptly, even when the server
    accepted the connection and never answers.
*/
class StartupWebQuery
{
public:
    explicit StartupWebQuery (const juce::String& productCode);
    ~StartupWebQuery();

    /** Starts the query on a thread of its own; later calls do nothing. */
    void start();

    /** Runs the query on the calling thread (start() runs this). */
    void fetchOnlineInfo();

    /** Cancels the requests and waits until the task has ended. */
    void cancelAndWait();

    juce::String getLatestVersionText() const;
    juce::String getMessageText() const;

    /** True once both requests have ended (answered, failed or cancelled). */
    bool hasFinished() const noexcept   { return finished.load(); }

    /** The reply as a version text ("1.3.0"), or empty when it is not one. */
    static juce::String acceptVersionText (const juce::String& reply);

    /** The reply as a web address safe to open, or empty when it is not one. */
    static juce::String acceptMessageText (const juce::String& reply);

    /** True when both texts are versions of three dotted numbers and the first
        is greater; anything unreadable is never newer.
    */
    static bool isNewerVersion (const juce::String& fetchedVersion, const juce::String& currentVersion);

    static constexpr juce::int64 maxVersionBytes = 32;
    static constexpr juce::int64 maxMessageBytes = 4096;

private:
    juce::String fetchText (const juce::String& address, juce::int64 maxBytes);

    const juce::String productCode;
    HttpFetcher fetcher;
    std::future<void> task;
    std::atomic<bool> started { false }, finished { false };

    mutable juce::CriticalSection textLock;
    juce::String latestVersionText, messageText;

    JUCE_DECLARE_NON_COPYABLE (StartupWebQuery)
};
