#pragma once

#include <juce_core/juce_core.h>

#include "DownloadItem.h"

#include <atomic>
#include <deque>

//==============================================================================
/** Starts pack downloads one after another on a thread of its own.

    New requests go to the front, and the front item is started: the newest
    request is served first, and a request made while an older download runs
    starts at once beside it. The thread starts with the first request and then
    looks at the queue every 100 ms while it holds items (it sleeps while the
    queue is empty), so a request can never arrive unseen.

    A finished item leaves the queue on the next pass; a request for a pack
    whose earlier download has finished (successfully or not) makes a new item,
    while a request for a pack whose download is still queued or running is
    served by that download.

    Destruction stops the thread and cancels every download; no delegate hears
    from the queue afterwards.
*/
class PresetDownloadQueue  : public juce::Thread
{
public:
    PresetDownloadQueue();
    ~PresetDownloadQueue() override;

    /** Queues a download (message thread) and starts the thread when needed.
        Returns false when a download for this delegate is already queued or
        running.
    */
    bool addDownload (DownloadItemDelegate* delegate, const juce::String& address, const juce::File& target);

    /** True while a download for this delegate is queued or running. */
    bool hasPendingDownload (DownloadItemDelegate* delegate) const;

    int getNumItems() const;
    int getAddedCount() const;
    int getStartedCount() const;
    float getStartedFraction() const;

    /** Limits for the downloads started from now on (tests use small ones). */
    void setDownloadOptions (const HttpFetcher::Options& options);

    /** The address a pack archive is downloaded from: the configured download
        prefix followed by the package address without its query and anchor and
        without its first "https://". Empty when the result is not an address
        the product may request.
    */
    static juce::String makeDownloadAddress (const juce::URL& packageUrl);

    void run() override;

private:
    void startDownload (DownloadItem& item);

    mutable juce::CriticalSection itemsLock, countersLock;
    std::deque<std::unique_ptr<DownloadItem>> items;
    int addedCount = 0, startedCount = 0;
    float startedFraction = 0.0f;
    HttpFetcher::Options downloadOptions;
    std::atomic<bool> stopRequested { false };

    JUCE_DECLARE_NON_COPYABLE (PresetDownloadQueue)
};
