#include "LaunchRecorder.h"

#include "WebBrowserLauncher.h"

LaunchRecorder::LaunchRecorder()
{
    record.deleteFile();
    WebBrowserLauncher::setOpenerCommandForTesting ({ "/bin/sh", KALVOR_RECORD_SCRIPT, record.getFullPathName() });
}

LaunchRecorder::~LaunchRecorder()
{
    WebBrowserLauncher::setOpenerCommandForTesting ({});
    record.deleteFile();
}

juce::StringArray LaunchRecorder::waitForAddresses() const
{
    // The script writes a file beside the record and renames it: once the record exists it is whole.
    for (int i = 0; i < 2000 && ! record.existsAsFile(); ++i)
        juce::Thread::sleep (10);

    juce::StringArray lines;
    lines.addLines (record.loadFileAsString().trimEnd());
    return lines;
}

bool LaunchRecorder::nothingOpened() const
{
    juce::Thread::sleep (200);
    return ! record.exists();
}
