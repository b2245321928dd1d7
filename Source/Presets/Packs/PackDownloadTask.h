#pragma once

#include <juce_core/juce_core.h>

#include "HttpFetcher.h"

//==============================================================================
/** Downloads one address into a file on a thread of its own. */
class PackDownloadTask  : private juce::Thread
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void downloadProgress (juce::int64 received, juce::int64 total) = 0;
        virtual void downloadFinished (bool success) = 0;
    };

    /** Starts the download at once. The listener is called on the task's thread;
        it is not called after the task has been asked to stop.
    */
    PackDownloadTask (const juce::String& address, const juce::File& target,
                      const HttpFetcher::Options& options, Listener& listener);

    /** Cancels the download and waits for the thread to end. */
    ~PackDownloadTask() override;

    /** Asks the download to end at once, without waiting (any thread). The listener
        hears nothing more. */
    void cancel();

    bool isFinished() const noexcept    { return ! isThreadRunning(); }

    /** The default limits for a pack archive. */
    static HttpFetcher::Options getDefaultOptions();

private:
    void run() override;

    const juce::String address;
    const juce::File target;
    const HttpFetcher::Options options;
    Listener& listener;
    HttpFetcher fetcher;

    JUCE_DECLARE_NON_COPYABLE (PackDownloadTask)
};
