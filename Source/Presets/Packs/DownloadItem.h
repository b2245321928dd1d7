#pragma once

#include <juce_core/juce_core.h>

#include "DownloadItemDelegate.h"
#include "PackDownloadTask.h"

#include <atomic>

//==============================================================================
/** One requested pack download in the PresetDownloadQueue.

    Progress is written to standard output, one line per report: the target
    file's full path, " %% ", the bytes received, " / " and the total (-1 when
    the server announced none); then the delegate gets the fraction.
*/
class DownloadItem  : private PackDownloadTask::Listener
{
public:
    DownloadItem (DownloadItemDelegate* delegate, const juce::String& address, const juce::File& target);

    /** Cancels a running download and waits for it; the delegate hears nothing more. */
    ~DownloadItem() override;

    /** Asks a running download to end, without waiting for it (any thread). */
    void cancel();

    /** Starts the download (once). */
    void start (const HttpFetcher::Options& options);

    DownloadItemDelegate* getDelegate() const noexcept  { return delegate; }
    const juce::String& getAddress() const noexcept     { return address; }
    const juce::File& getTarget() const noexcept        { return target; }

    bool isStarted() const noexcept     { return started.load(); }

    /** True once the delegate has been told that the download finished. */
    bool isDone() const noexcept        { return done.load(); }

    /** The fraction passed to the delegate: received / total within 0 … 1, and
        0 while the total is unknown.
    */
    static float getProgressFraction (juce::int64 received, juce::int64 total) noexcept;

    /** The standard-output line of one progress report, without the line break. */
    static juce::String formatProgressLine (const juce::File& target, juce::int64 received, juce::int64 total);

private:
    void downloadProgress (juce::int64 received, juce::int64 total) override;
    void downloadFinished (bool success) override;

    DownloadItemDelegate* const delegate;
    const juce::String address;
    const juce::File target;
    std::atomic<bool> started { false }, done { false };
    std::unique_ptr<PackDownloadTask> task;

    JUCE_DECLARE_NON_COPYABLE (DownloadItem)
};
