/*
 * Downloads an address into an output stream over HTTP, following redirects one hop at a time so
 * that each hop's address passes the WebAddress checks. fetchToStream starts one Watchdog for the
 * whole call, then calls fetchHop for each hop. fetchHop registers its WebInputStream in
 * activeStream under streamLock, so cancel() and expire() can cancel it from any thread while it
 * connects or reads. After each blocking step fetchHop asks shouldStop() and reports "cancelled"
 * or "timed out", depending on which flag is set. fetchToMemory wraps fetchToStream and clears the
 * block on any failure.
 */
#include "HttpFetcher.h"
#include "WebAddress.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

//==============================================================================
/** Ends the request when the overall time-out has passed. */
class HttpFetcher::Watchdog
{
public:
    Watchdog (HttpFetcher& ownerToUse, int timeoutMs)
        : owner (ownerToUse),
          thread ([this, timeoutMs]
          {
              std::unique_lock<std::mutex> lock (mutex);

              // The predicate covers a destructor that sets finished before this thread starts
              // waiting, and also any spurious wake-up. A timeout of 0 or below becomes 1 ms.
              // expire() runs while the mutex is still held, so the destructor cannot complete in
              // between.
              if (! condition.wait_for (lock, std::chrono::milliseconds (juce::jmax (1, timeoutMs)),
                                        [this] { return finished; }))
                  owner.expire();
          })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }

        condition.notify_all();
        // Because of the join, expire() is never called after the watchdog, and so the fetch call
        // that owns it, has ended.
        thread.join();
    }

private:
    HttpFetcher& owner;
    std::mutex mutex;
    std::condition_variable condition;
    bool finished = false;
    std::thread thread;
};

//==============================================================================
namespace
{
    bool isRedirectStatus (int status) noexcept
    {
        // Only these codes are followed; any other status that is not 200, such as 304, fails the
        // hop.
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    /** An absolute address, or an absolute path on the same origin; nothing else. */
    juce::String resolveLocation (const juce::String& from, const juce::String& location)
    {
        const auto trimmed = location.trim();

        if (trimmed.startsWithIgnoreCase ("https://") || trimmed.startsWithIgnoreCase ("http://"))
            return trimmed;

        if (trimmed.startsWithChar ('/') && ! trimmed.startsWith ("//"))
        {
            const auto schemeEnd = from.indexOf ("://");
            const auto pathStart = from.indexOfAnyOf ("/?#", schemeEnd + 3);
            return (pathStart < 0 ? from : from.substring (0, pathStart)) + trimmed;
        }

        return {};
    }
}

//==============================================================================
HttpFetcher::~HttpFetcher()
{
    cancel();
}

void HttpFetcher::cancel()
{
    // This file never clears cancelled, so once it is set every later fetch on this object fails
    // at once.
    cancelled = true;
    cancelActiveStream();
}

void HttpFetcher::expire()
{
    timedOut = true;
    cancelActiveStream();
}

void HttpFetcher::cancelActiveStream()
{
    const juce::ScopedLock sl (streamLock);

    if (activeStream != nullptr)
        activeStream->cancel();
}

HttpFetcher::Result HttpFetcher::fetchToMemory (const juce::String& address, const Options& options,
                                                juce::MemoryBlock& body)
{
    body.reset();
    juce::MemoryOutputStream output (body, false);
    auto result = fetchToStream (address, options, output);
    // Flushing makes the block's size match the bytes written before the result is used.
    output.flush();

    // A failed fetch never leaves a partial reply in the block.
    if (! result.ok)
        body.reset();

    return result;
}

HttpFetcher::Result HttpFetcher::fetchToStream (const juce::String& address, const Options& options,
                                                juce::OutputStream& output, const ProgressCallback& progress)
{
    Result result;

    if (cancelled.load())
    {
        result.error = "cancelled";
        return result;
    }

    // Only timedOut is reset for each call. The watchdog times all hops of this call together, not
    // each request on its own.
    timedOut = false;
    const Watchdog watchdog (*this, options.overallTimeoutMs);

    auto current = address;

    // With maxRedirects 2 the loop runs hops 0 to 2: three requests, two redirects followed. A
    // third redirect ends the loop with "too many redirects". Negative values act as 0.
    for (int hop = 0; hop <= juce::jmax (0, options.maxRedirects); ++hop)
    {
        if (! WebAddress::isAllowedRequestAddress (current))
        {
            result.error = "address refused";
            return result;
        }

        juce::String next;

        switch (fetchHop (current, options, output, progress, result, next))
        {
            case HopOutcome::done:
                return result;

            case HopOutcome::failed:
                return result;

            case HopOutcome::redirect:
                if (! WebAddress::isAllowedRedirect (current, next))
                {
                    result.error = "redirect refused";
                    return result;
                }

                current = next;
                break;
        }
    }

    result.error = "too many redirects";
    return result;
}

HttpFetcher::HopOutcome HttpFetcher::fetchHop (const juce::String& address, const Options& options,
                                               juce::OutputStream& output, const ProgressCallback& progress,
                                               Result& result, juce::String& redirectTarget)
{
    // Each hop starts from a fresh result, so a redirect's status never leaks into the next hop's
    // outcome.
    result = {};

    auto stream = std::make_unique<juce::WebInputStream> (juce::URL (address), false);
    // The stream follows no redirects by itself; fetchToStream checks each target before it is
    // requested.
    stream->withConnectionTimeout (juce::jmax (1, options.connectTimeoutMs))
           .withNumRedirectsToFollow (0);

    {
        const juce::ScopedLock sl (streamLock);
        activeStream = stream.get();
    }

    // The stream leaves activeStream before it is destroyed, so cancel() never
    // reaches a deleted stream.
    const auto unregister = [this]
    {
        const juce::ScopedLock sl (streamLock);
        activeStream = nullptr;
    };

    const auto fail = [&] (const juce::String& reason)
    {
        unregister();
        result.ok = false;
        result.error = reason;
        return HopOutcome::failed;
    };

    if (shouldStop())
        return fail (cancelled.load() ? "cancelled" : "timed out");

    const auto connected = stream->connect (nullptr);

    // cancel() or expire() may cancel the stream while connect blocks, so the flags are checked
    // before the connect result is trusted.
    if (shouldStop())
        return fail (cancelled.load() ? "cancelled" : "timed out");

    if (! connected || stream->isError())
        return fail ("no connection");

    result.statusCode = stream->getStatusCode();

    if (isRedirectStatus (result.statusCode))
    {
        redirectTarget = resolveLocation (address, stream->getResponseHeaders()["Location"]);
        unregister();
        return HopOutcome::redirect;
    }

    if (result.statusCode != 200)
        return fail ("HTTP status " + juce::String (result.statusCode));

    const auto total = stream->getTotalLength();

    // A declared length over the limit fails before any byte is read. total is -1 when the server
    // sends no length, and then this check passes.
    if (total > options.maxBytes)
        return fail ("reply too large");

    juce::HeapBlock<char> buffer (8192);

    for (;;)
    {
        // This asks for at most one byte past the limit, so a reply that is too large is caught.
        // With maxBytes 10000 after 8192 bytes, wanted is 1809; if 1809 more bytes arrive the
        // count reaches 10001 and the hop fails.
        const auto wanted = (int) juce::jmin ((juce::int64) 8192, options.maxBytes + 1 - result.bytesReceived);
        const auto numRead = stream->read (buffer.get(), juce::jmax (1, wanted));

        if (shouldStop())
            return fail (cancelled.load() ? "cancelled" : "timed out");

        if (numRead <= 0)
            break;

        if (result.bytesReceived + numRead > options.maxBytes)
            return fail ("reply too large");

        if (! output.write (buffer.get(), (size_t) numRead))
            return fail ("write error");

        result.bytesReceived += numRead;

        if (progress != nullptr)
            progress (result.bytesReceived, total);

        // With a known length the loop stops as soon as that length is reached, without waiting
        // for the stream to end.
        if (total >= 0 && result.bytesReceived >= total)
            break;
    }

    if (stream->isError())
        return fail ("transfer error");

    // A reply that ends before its declared length fails, even when every read succeeded.
    if (total >= 0 && result.bytesReceived != total)
        return fail ("reply truncated");

    unregister();
    result.ok = true;
    return HopOutcome::done;
}
