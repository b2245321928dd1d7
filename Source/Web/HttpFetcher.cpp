/*
 * Downloads one HTTP or HTTPS resource with libcurl, following redirects by hand so that every
 * hop's address is checked first. fetchToStream loops over hops under one overall deadline;
 * fetchHop runs a single request on its own easy and multi handle pair, polling so that cancel()
 * can wake it. Transfer's callbacks read the status and Location headers and stream only a 200
 * body into the output, within a byte limit and with progress reports. fetchToMemory wraps
 * fetchToStream and empties the block on failure. cancel() sets a flag and, under wakeLock, wakes
 * the multi handle that fetchHop has registered.
 */
#include "HttpFetcher.h"
#include "SafeText.h"
#include "WebAddress.h"

#include <cctype>
#include <cstring>

#include <curl/curl.h>

//==============================================================================
namespace
{
    // Any other status than these and 200 makes the hop fail with its number.
    bool isRedirectStatus (int status) noexcept
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    /** An absolute address, or an absolute path on the same origin; nothing else. */
    juce::String resolveLocation (const juce::String& from, const juce::String& location)
    {
        const auto trimmed = location.trim();

        if (trimmed.startsWithIgnoreCase ("https://") || trimmed.startsWithIgnoreCase ("http://"))
            return trimmed;

        // A root-relative path keeps the scheme and host of the address it came from; a
        // protocol-relative "//" form is not taken.
        if (trimmed.startsWithChar ('/') && ! trimmed.startsWith ("//"))
        {
            const auto schemeEnd = from.indexOf ("://");
            // The search starts after "://", so the scheme's own slashes are not matched; an
            // address with no path, query or fragment is kept whole.
            const auto pathStart = from.indexOfAnyOf ("/?#", schemeEnd + 3);
            return (pathStart < 0 ? from : from.substring (0, pathStart)) + trimmed;
        }

        // Any other form, such as a relative path, gives empty text.
        return {};
    }

    void initialiseCurlOnce()
    {
        // call_once runs libcurl's global setup a single time, even when fetches start on several
        // threads at once.
        static std::once_flag flag;
        std::call_once (flag, [] { curl_global_init (CURL_GLOBAL_DEFAULT); });
    }

    juce::int64 nowMs() noexcept
    {
        // Used only for differences, to measure the overall deadline.
        return (juce::int64) juce::Time::getMillisecondCounterHiRes();
    }
}

//==============================================================================
/** What one hop's callbacks share with the loop that drives it. */
struct HttpFetcher::Transfer
{
    CURL* easy = nullptr;
    juce::OutputStream* output = nullptr;
    const ProgressCallback* progress = nullptr;
    const std::atomic<bool>* cancelled = nullptr;
    // total stays -1 when the reply gives no length; received counts only bytes accepted into the
    // output.
    juce::int64 maxBytes = 0, received = 0, total = -1;
    // endedAtHeaders marks a non-200 reply stopped on purpose, so fetchHop can tell it apart from
    // a real failure.
    bool bodyStarted = false, acceptingBody = false, endedAtHeaders = false;
    long statusCode = 0;
    juce::String location, failure;

    /** Called once the headers are complete, before the first body bytes. */
    bool beginBody()
    {
        bodyStarted = true;
        curl_easy_getinfo (easy, CURLINFO_RESPONSE_CODE, &statusCode);

        curl_off_t length = -1;

        // The length is taken only when libcurl reports one that is zero or more.
        if (curl_easy_getinfo (easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
            total = (juce::int64) length;

        // Only a 200 reply's body is delivered; any other reply ends at its headers.
        acceptingBody = statusCode == 200;

        // Returning false makes writeBody return 0, which makes libcurl abort the transfer.
        if (! acceptingBody)
        {
            endedAtHeaders = true;
            return false;
        }

        // A declared length over the limit is refused before a single byte is written.
        if (total > maxBytes)
        {
            failure = "reply too large";
            return false;
        }

        return true;
    }

    static size_t writeBody (char* data, size_t size, size_t count, void* userData)
    {
        auto& self = *static_cast<Transfer*> (userData);
        const auto numBytes = size * count;

        // Returning fewer bytes than given makes libcurl abort, so cancellation stops the transfer
        // at the next chunk.
        if (self.cancelled->load())
            return 0;

        // beginBody runs once, on the first body chunk, after all headers have arrived.
        if (! self.bodyStarted && ! self.beginBody())
            return 0;

        // Catches replies with no or a wrong declared length: with maxBytes 1000 and 900 received,
        // a 200-byte chunk fails before it is written, so the output never exceeds the limit.
        if (self.received + (juce::int64) numBytes > self.maxBytes)
        {
            self.failure = "reply too large";
            return 0;
        }

        if (numBytes > 0 && ! self.output->write (data, numBytes))
        {
            self.failure = "write error";
            return 0;
        }

        self.received += (juce::int64) numBytes;

        // The callback gets -1 as its total when the length is unknown.
        if (*self.progress != nullptr)
            (*self.progress) (self.received, self.total);

        return numBytes;
    }

    /** True when the header line starts with the prefix, ignoring ASCII letter case. */
    static bool lineStartsWith (const char* line, size_t numBytes, const char* prefix) noexcept
    {
        // Header lines are not null-terminated, so only numBytes of the line may be read.
        const auto length = std::strlen (prefix);

        if (numBytes < length)
            return false;

        for (size_t i = 0; i < length; ++i)
            if (std::tolower ((unsigned char) line[i]) != std::tolower ((unsigned char) prefix[i]))
                return false;

        return true;
    }

    /** Only the status line and the redirect address are used. Other header lines are
        never made into text, so a stray byte in one of them costs nothing; an address
        that is not valid text refuses the reply. */
    static size_t readHeader (char* data, size_t size, size_t count, void* userData)
    {
        auto& self = *static_cast<Transfer*> (userData);
        const auto numBytes = size * count;

        // Each reply, interim or redirect included, starts with a status line; clearing here keeps
        // an earlier reply's location from carrying over.
        if (lineStartsWith (data, numBytes, "HTTP/"))
        {
            self.location = {};   // a new reply (after an interim one) starts
        }
        else if (lineStartsWith (data, numBytes, "location:"))
        {
            // The length of "location:"; the trailing line break and spaces go with the trim
            // below.
            constexpr size_t prefixLength = 9;
            const auto text = SafeText::fromBytes (data + prefixLength, numBytes - prefixLength);

            if (! text.has_value())
            {
                self.failure = "malformed reply header";
                // Returning fewer bytes than given aborts the transfer with this reason.
                return 0;
            }

            self.location = text->trim();
        }

        return numBytes;
    }
};

//==============================================================================
HttpFetcher::~HttpFetcher()
{
    // Sets the flag and wakes a transfer in progress, as cancel() does.
    cancel();
}

void HttpFetcher::cancel()
{
    // The flag is set before taking the lock; while it stays set, fetchToStream returns
    // "cancelled" before making a request.
    cancelled = true;

    // The lock keeps fetchHop from clearing activeMulti and freeing the handle between the test
    // and the wake-up.
    const std::lock_guard<std::mutex> lock (wakeLock);

    if (activeMulti != nullptr)
        curl_multi_wakeup (static_cast<CURLM*> (activeMulti));
}

HttpFetcher::Result HttpFetcher::fetchToMemory (const juce::String& address, const Options& options,
                                                juce::MemoryBlock& body)
{
    // Emptied first so the block never mixes earlier contents with this reply.
    body.reset();
    Result result;

    {
        // The stream writes into the block until it is destroyed: it must be gone
        // before the block is cleared below.
        juce::MemoryOutputStream output (body, false);
        result = fetchToStream (address, options, output);
        output.flush();
    }

    // On failure the partial bytes are discarded and the caller gets an empty block.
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

    initialiseCurlOnce();
    // One deadline covers all hops: with 5000 ms, a second hop gets only what the first left; zero
    // or less becomes 1 ms.
    const auto deadlineMs = nowMs() + juce::jmax (1, options.overallTimeoutMs);

    auto current = address;

    // maxRedirects 3 allows hops 0 to 3, four requests in all; a negative value allows one
    // request. A redirect on the last hop ends the loop with "too many redirects".
    for (int hop = 0; hop <= juce::jmax (0, options.maxRedirects); ++hop)
    {
        // Every hop's address is checked, the first one included.
        if (! WebAddress::isAllowedRequestAddress (current))
        {
            result.error = "address refused";
            return result;
        }

        juce::String next;

        switch (fetchHop (current, options, deadlineMs, output, progress, result, next))
        {
            case HopOutcome::done:
                return result;

            case HopOutcome::failed:
                return result;

            case HopOutcome::redirect:
                // The redirect target is checked against the address that sent it before it is
                // requested.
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
                                               juce::int64 deadlineMs, juce::OutputStream& output,
                                               const ProgressCallback& progress, Result& result,
                                               juce::String& redirectTarget)
{
    // Cleared so that a previous hop's status and byte count do not remain in the result.
    result = {};

    const auto fail = [&result] (const juce::String& reason)
    {
        result.ok = false;
        result.error = reason;
        return HopOutcome::failed;
    };

    const auto remainingMs = deadlineMs - nowMs();

    if (cancelled.load())
        return fail ("cancelled");

    if (remainingMs <= 0)
        return fail ("timed out");

    // On every return path the easy handle leaves the multi handle before either is cleaned up.
    struct Handles
    {
        CURL* easy = curl_easy_init();
        CURLM* multi = curl_multi_init();
        bool added = false;

        ~Handles()
        {
            if (added)
                curl_multi_remove_handle (multi, easy);

            if (easy != nullptr)   curl_easy_cleanup (easy);
            if (multi != nullptr)  curl_multi_cleanup (multi);
        }
    } handles;

    if (handles.easy == nullptr || handles.multi == nullptr)
        return fail ("no connection");

    Transfer transfer;
    transfer.easy = handles.easy;
    transfer.output = &output;
    transfer.progress = &progress;
    transfer.cancelled = &cancelled;
    transfer.maxBytes = options.maxBytes;

    auto* easy = handles.easy;
    curl_easy_setopt (easy, CURLOPT_URL, address.toRawUTF8());
    curl_easy_setopt (easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl does not follow redirects itself, so fetchToStream can check each target.
    curl_easy_setopt (easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, as needed when it runs on threads other
    // than the main one.
    curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L);
    // Loopback addresses bypass any proxy.
    curl_easy_setopt (easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt (easy, CURLOPT_CONNECTTIMEOUT_MS, (long) juce::jmax (1, options.connectTimeoutMs));
    // The remaining time is limited to 1 ms up to the largest 32-bit signed value, so it fits a
    // long.
    curl_easy_setopt (easy, CURLOPT_TIMEOUT_MS, (long) juce::jlimit ((juce::int64) 1, (juce::int64) 0x7fffffff, remainingMs));
    curl_easy_setopt (easy, CURLOPT_USERAGENT, "KALVOR Multiband Compressor");
    curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, &Transfer::writeBody);
    curl_easy_setopt (easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt (easy, CURLOPT_HEADERFUNCTION, &Transfer::readHeader);
    curl_easy_setopt (easy, CURLOPT_HEADERDATA, &transfer);

    if (curl_multi_add_handle (handles.multi, easy) != CURLM_OK)
        return fail ("no connection");

    // Marks the easy handle for removal in Handles' destructor.
    handles.added = true;

    {
        const std::lock_guard<std::mutex> lock (wakeLock);
        // Registered so cancel() can wake the poll below.
        activeMulti = handles.multi;
    }

    // The multi handle leaves activeMulti before it is cleaned up, so cancel() never
    // wakes a freed handle.
    struct Unregister
    {
        HttpFetcher& owner;

        ~Unregister()
        {
            const std::lock_guard<std::mutex> lock (owner.wakeLock);
            owner.activeMulti = nullptr;
        }
    } unregister { *this };

    for (;;)
    {
        int running = 0;

        if (cancelled.load())
            return fail ("cancelled");

        if (curl_multi_perform (handles.multi, &running) != CURLM_OK)
            return fail ("transfer error");

        // No running transfers means this one has finished, whether it succeeded or not.
        if (running == 0)
            break;

        if (cancelled.load())
            return fail ("cancelled");

        // The deadline is checked here as well as through libcurl's timeout; the poll below waits
        // at most 200 ms.
        if (nowMs() >= deadlineMs)
            return fail ("timed out");

        // cancel() wakes this wait at once.
        curl_multi_poll (handles.multi, nullptr, 0, 200, nullptr);
    }

    // A cancellation during the last perform still counts.
    if (cancelled.load())
        return fail ("cancelled");

    CURLcode code = CURLE_OK;
    int numMessages = 0;

    // Drains every message and keeps the result for this hop's handle.
    while (auto* message = curl_multi_info_read (handles.multi, &numMessages))
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            code = message->data.result;

    // A reply with no body never calls writeBody, so beginBody runs here to read the status and
    // length.
    if (! transfer.bodyStarted)
        transfer.beginBody();

    result.statusCode = (int) transfer.statusCode;
    // A byte count is reported only for a 200 body.
    result.bytesReceived = transfer.acceptingBody ? transfer.received : 0;

    // An abort caused by stopping at a non-200 reply's headers is not an error; any other error
    // gets a reason, the callbacks' own first.
    if (code != CURLE_OK && ! (transfer.endedAtHeaders && transfer.failure.isEmpty()))
    {
        if (transfer.failure.isNotEmpty())
            return fail (transfer.failure);

        if (code == CURLE_OPERATION_TIMEDOUT)
            return fail ("timed out");

        if (code == CURLE_PARTIAL_FILE)
            return fail ("reply truncated");

        if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_CONNECT)
            return fail ("no connection");

        return fail ("transfer error");
    }

    // Status 0 means no status line was read.
    if (result.statusCode == 0)
        return fail ("no connection");

    if (isRedirectStatus (result.statusCode))
    {
        // The target is empty when Location is missing or in a form resolveLocation does not take;
        // fetchToStream checks it.
        redirectTarget = resolveLocation (address, transfer.location);
        return HopOutcome::redirect;
    }

    if (result.statusCode != 200)
        return fail ("HTTP status " + juce::String (result.statusCode));

    // A declared 500 bytes with 480 received fails as truncated.
    if (transfer.total >= 0 && transfer.received != transfer.total)
        return fail ("reply truncated");

    result.ok = true;
    return HopOutcome::done;
}
