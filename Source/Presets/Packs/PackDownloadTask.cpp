/*
 * Runs one download on its own juce::Thread, streaming the address into the target file through
 * HttpFetcher. Progress and the final result are relayed to the listener unless cancel has been
 * called.
 */
#include "PackDownloadTask.h"

PackDownloadTask::PackDownloadTask (const juce::String& addressToUse, const juce::File& targetToUse,
                                    const HttpFetcher::Options& optionsToUse, Listener& listenerToUse)
    : juce::Thread ("PackDownloadTask"),
      address (addressToUse),
      target (targetToUse),
      options (optionsToUse),
      listener (listenerToUse)
{
    // Called in the body, after every member including fetcher has been constructed, so run never
    // sees a partly built object.
    startThread();
}

PackDownloadTask::~PackDownloadTask()
{
    cancel();
    // Waits with no time limit for run to return.
    waitForThreadToExit (-1);
}

void PackDownloadTask::cancel()
{
    signalThreadShouldExit();
    // The exit flag only stops the listener calls in run; the fetcher is cancelled as well to end
    // the transfer itself.
    fetcher.cancel();
}

HttpFetcher::Options PackDownloadTask::getDefaultOptions()
{
    HttpFetcher::Options defaults;
    defaults.connectTimeoutMs = 10000;
    // Fifteen minutes overall, with 256 MiB as the largest allowed download.
    defaults.overallTimeoutMs = 15 * 60 * 1000;
    defaults.maxBytes = 256 * 1024 * 1024;
    return defaults;
}

void PackDownloadTask::run()
{
    target.getParentDirectory().createDirectory();
    // Deletes any existing file first, because FileOutputStream appends to an existing file
    // instead of replacing it.
    target.deleteFile();

    auto success = false;

    {
        juce::FileOutputStream output (target);

        if (output.openedOk())
        {
            const auto result = fetcher.fetchToStream (address, options, output,
                                                       [this] (juce::int64 received, juce::int64 total)
                                                       {
                                                           if (! threadShouldExit())
                                                               listener.downloadProgress (received, total);
                                                       });
            output.flush();
            // Success needs both an ok fetch result and a stream that is still clean after
            // flushing.
            success = result.ok && output.getStatus().wasOk();
        }
    }

    // The output stream was closed at the end of the block above, so a partial file can be deleted
    // here.
    if (! success)
        target.deleteFile();

    if (! threadShouldExit())
        listener.downloadFinished (success);
}
