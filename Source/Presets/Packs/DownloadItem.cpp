/*
 * Connects one PackDownloadTask to a DownloadItemDelegate. The task's thread reports raw byte
 * counts, which are printed to standard output under a shared mutex and turned into a 0..1
 * fraction for the delegate.
 */
#include "DownloadItem.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace
{
    std::mutex& getOutputMutex()
    {
        // A single mutex serves every item, so progress lines from concurrent downloads never
        // interleave.
        static std::mutex mutex;
        return mutex;
    }
}

DownloadItem::DownloadItem (DownloadItemDelegate* delegateToUse, const juce::String& addressToUse,
                            const juce::File& targetToUse)
    : delegate (delegateToUse),
      address (addressToUse),
      target (targetToUse)
{
}

DownloadItem::~DownloadItem()
{
    // Resetting the task cancels it and waits for its thread to end, so no callback reaches this
    // item after it is destroyed.
    task.reset();
}

void DownloadItem::cancel()
{
    if (task != nullptr)
        task->cancel();
}

void DownloadItem::start (const HttpFetcher::Options& options)
{
    // The exchange makes a second or concurrent call return without creating another task.
    if (started.exchange (true))
        return;

    PackDownloadTask::Listener& listener = *this;
    task = std::make_unique<PackDownloadTask> (address, target, options, listener);
}

float DownloadItem::getProgressFraction (juce::int64 received, juce::int64 total) noexcept
{
    if (total <= 0 || received <= 0)
        return 0.0f;

    // For example, 512 of 2048 bytes gives 0.25, and a received count above the total is clamped
    // to 1.
    const auto fraction = (float) received / (float) total;
    return std::isfinite (fraction) ? juce::jlimit (0.0f, 1.0f, fraction) : 0.0f;
}

juce::String DownloadItem::formatProgressLine (const juce::File& file, juce::int64 received, juce::int64 total)
{
    return file.getFullPathName() + " %% " + juce::String (received) + " / " + juce::String (total);
}

void DownloadItem::downloadProgress (juce::int64 received, juce::int64 total)
{
    {
        const auto line = formatProgressLine (target, received, total) + "\n";
        const std::lock_guard<std::mutex> lock (getOutputMutex());
        std::fputs (line.toRawUTF8(), stdout);
        std::fflush (stdout);
    }

    if (delegate != nullptr)
        delegate->downloadProgress (getProgressFraction (received, total));
}

void DownloadItem::downloadFinished (bool success)
{
    if (delegate != nullptr)
        delegate->downloadFinished (success);

    // Set only after the delegate returns, so isDone is true only once the delegate has been told.
    done = true;
}
