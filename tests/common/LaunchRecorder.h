#pragma once

#include <juce_core/juce_core.h>

/**
    For its life, the web browser launcher starts a script that writes the
    addresses it is handed into a file, instead of a browser; afterwards the
    launcher uses the system's opener again.
*/
class LaunchRecorder
{
public:
    LaunchRecorder();
    ~LaunchRecorder();

    LaunchRecorder (const LaunchRecorder&) = delete;
    LaunchRecorder& operator= (const LaunchRecorder&) = delete;

    /** The addresses of the first launch (waits for it, within a generous bound). */
    juce::StringArray waitForAddresses() const;

    /** True when nothing was launched within a short wait. */
    bool nothingOpened() const;

private:
    juce::TemporaryFile recordFile;
    const juce::File record { recordFile.getFile() };
};
