#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>

//==============================================================================
/** Fetches one web address with limits, on the calling thread.

    Every request has a connection time-out, an overall time-out and a size cap;
    only a final HTTP 200 reply counts as success. Redirects are followed here
    (not by the network layer) so that each hop is checked: a redirect may lead
    to HTTPS, and to plain HTTP only between loopback addresses. Addresses that
    fail WebAddress::isAllowedRequestAddress are not contacted at all.

    Transfers are driven through libcurl's multi interface on the calling thread.
    cancel() may be called from any other thread: it wakes the transfer's wait at
    once, so a running request ends within milliseconds (also one waiting on a
    server that accepted and never answers), and every later request fails
    without touching the network.
*/
class HttpFetcher
{
public:
    struct Options
    {
        int connectTimeoutMs = 10000;
        int overallTimeoutMs = 60000;
        juce::int64 maxBytes = 64 * 1024;
        int maxRedirects = 3;
    };

    struct Result
    {
        bool ok = false;
        int statusCode = 0;             ///< of the last reply; 0 when none came
        juce::int64 bytesReceived = 0;  ///< body bytes delivered to the caller
        juce::String error;             ///< short reason when not ok
    };

    /** Called after each block with the bytes received so far and the total
        announced by the server (-1 when it announced none).
    */
    using ProgressCallback = std::function<void (juce::int64 received, juce::int64 total)>;

    HttpFetcher() = default;
    ~HttpFetcher();

    Result fetchToMemory (const juce::String& address, const Options& options, juce::MemoryBlock& body);

    /** Writes the body to the stream as it arrives. On failure the stream may
        hold part of the body: the caller discards it.
    */
    Result fetchToStream (const juce::String& address, const Options& options,
                          juce::OutputStream& output, const ProgressCallback& progress = {});

    /** Ends a running request and refuses all later ones. Thread-safe. */
    void cancel();

    bool isCancelled() const noexcept   { return cancelled.load(); }

private:
    enum class HopOutcome { done, redirect, failed };

    HopOutcome fetchHop (const juce::String& address, const Options& options, juce::int64 deadlineMs,
                         juce::OutputStream& output, const ProgressCallback& progress, Result& result,
                         juce::String& redirectTarget);

    struct Transfer;

    std::mutex wakeLock;
    void* activeMulti = nullptr;   ///< the running transfer's multi handle, under wakeLock
    std::atomic<bool> cancelled { false };

    JUCE_DECLARE_NON_COPYABLE (HttpFetcher)
};
