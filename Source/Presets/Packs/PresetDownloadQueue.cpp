/*
 * Runs pack downloads from a background thread. addDownload pushes a DownloadItem onto the front
 * of a deque under itemsLock and wakes the thread. Each pass of run() removes finished items,
 * starts the front item if it has not started, then waits. The added and started counts and the
 * started fraction can be read from any thread; the started ones have a lock of their own.
 * Destruction sets stopRequested first so no new item is accepted, then cancels the items, stops
 * the thread and destroys the items outside the lock.
 */
#include "PresetDownloadQueue.h"
#include "WebAddress.h"
#include "WebServiceConfig.h"

PresetDownloadQueue::PresetDownloadQueue()
    : juce::Thread ("PresetDownloadQueue"),
      downloadOptions (PackDownloadTask::getDefaultOptions())
{
}

PresetDownloadQueue::~PresetDownloadQueue()
{
    // Set before waking the thread, so run() leaves its loop and addDownload refuses new requests
    // from here on.
    stopRequested = true;
    signalThreadShouldExit();
    notify();

    // Every download is told to stop at once, so they all end together instead of one
    // after another. Items are started under itemsLock, so none starts unseen.
    {
        const juce::ScopedLock sl (itemsLock);

        for (auto& item : items)
            item->cancel();
    }

    // Gives run() up to five seconds to leave its loop.
    stopThread (5000);

    // Deleting the items cancels their downloads and waits for their threads,
    // so no delegate is called once this returns.
    std::deque<std::unique_ptr<DownloadItem>> remaining;

    {
        const juce::ScopedLock sl (itemsLock);
        // The items are moved out under the lock and destroyed after it is released, so itemsLock
        // is not held while they wind down.
        remaining.swap (items);
    }

    remaining.clear();
}

bool PresetDownloadQueue::addDownload (DownloadItemDelegate* delegate, const juce::String& address,
                                       const juce::File& target)
{
    if (stopRequested.load())
        return false;

    {
        const juce::ScopedLock sl (itemsLock);

        // One unfinished item per delegate; a finished item for the same delegate does not block a
        // new request.
        for (auto& item : items)
            if (item->getDelegate() == delegate && ! item->isDone())
                return false;

        // Inserting at the front, while run() only ever starts items.front(), makes the newest
        // request the next one started.
        items.push_front (std::make_unique<DownloadItem> (delegate, address, target));
        ++addedCount;
    }

    if (! isThreadRunning())
        startThread();

    // Wakes run() if it is waiting indefinitely on an empty queue.
    notify();
    return true;
}

bool PresetDownloadQueue::hasPendingDownload (DownloadItemDelegate* delegate) const
{
    const juce::ScopedLock sl (itemsLock);

    for (auto& item : items)
        if (item->getDelegate() == delegate && ! item->isDone())
            return true;

    return false;
}

int PresetDownloadQueue::getNumItems() const
{
    const juce::ScopedLock sl (itemsLock);
    return (int) items.size();
}

int PresetDownloadQueue::getAddedCount() const
{
    const juce::ScopedLock sl (itemsLock);
    return addedCount;
}

int PresetDownloadQueue::getStartedCount() const
{
    const juce::ScopedLock sl (countersLock);
    return startedCount;
}

float PresetDownloadQueue::getStartedFraction() const
{
    const juce::ScopedLock sl (countersLock);
    return startedFraction;
}

void PresetDownloadQueue::setDownloadOptions (const HttpFetcher::Options& options)
{
    const juce::ScopedLock sl (itemsLock);
    downloadOptions = options;
}

void PresetDownloadQueue::run()
{
    while (! threadShouldExit() && ! stopRequested.load())
    {
        std::vector<std::unique_ptr<DownloadItem>> finished;
        bool empty;

        {
            const juce::ScopedLock sl (itemsLock);

            // Finished items are moved into a local vector rather than destroyed while the lock is
            // held.
            for (auto it = items.begin(); it != items.end();)
            {
                if ((*it)->isDone())
                {
                    finished.push_back (std::move (*it));
                    it = items.erase (it);
                }
                else
                {
                    ++it;
                }
            }

            // stopRequested is checked again because the destructor can set it between passes.
            if (! items.empty() && ! items.front()->isStarted() && ! stopRequested.load())
                startDownload (*items.front());

            empty = items.empty();
        }

        // A finished item's thread is ending; waiting for it happens outside the lock.
        finished.clear();

        // A wait of -1 lasts until notify(); with items present the thread polls every 100 ms to
        // notice items that have become done.
        wait (empty ? -1 : 100);
    }
}

void PresetDownloadQueue::startDownload (DownloadItem& item)
{
    // run() holds itemsLock here, the same lock setDownloadOptions takes, so the options are not
    // read while they change.
    item.start (downloadOptions);

    const juce::ScopedLock sl (countersLock);
    ++startedCount;

    // Guards against division by zero; for example, 3 added and 2 started gives about 0.667.
    if (addedCount > 0)
        startedFraction = (float) startedCount / (float) addedCount;
}

juce::String PresetDownloadQueue::makeDownloadAddress (const juce::URL& packageUrl)
{
    const auto packageAddress = packageUrl.toString (false);

    if (packageAddress.isEmpty())
        return {};

    const auto withoutScheme = packageAddress.replaceFirstOccurrenceOf ("https://", {});
    const auto address = WebServiceConfig::getAddresses().packDownloadPrefix + withoutScheme;

    // A ".." anywhere in the result, or an address WebAddress does not allow, gives the empty
    // string, which downloadPack treats as nothing to fetch.
    if (address.contains ("..") || ! WebAddress::isAllowedRequestAddress (address))
        return {};

    return address;
}
