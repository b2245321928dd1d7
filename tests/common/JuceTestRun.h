#pragma once

#include "TemporaryHome.h"
#include "XServerAtoms.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <string>

/**
    The whole run of a JUCE test or benchmark executable, as its main() does it:
    HOME in a fresh temporary folder "/tmp/kalvor-<program>-XXXXXX" (the user's
    presets, packs and settings all lie inside it; removed afterwards), no proxy
    for the loopback test servers, the window-manager atoms a bare X server
    lacks (when there is a display), and JUCE's GUI initialised around
    runEverything, which gets the temporary home folder and returns the exit code.
*/
struct JuceTestRun
{
    static int run (const char* programPath, const std::function<int (const juce::File& home)>& runEverything)
    {
        const std::string program (programPath != nullptr ? programPath : "");
        const TemporaryHome home ("/tmp/kalvor-" + program.substr (program.find_last_of ('/') + 1));

        if (! home.isValid())
            return 2;

        TemporaryHome::bypassProxies();
        const XServerAtoms atoms;
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        return runEverything (home.getFolder());
    }
};
