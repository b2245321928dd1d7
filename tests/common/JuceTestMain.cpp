// The main of the JUCE test executables that work with files and settings: it
// points HOME at a fresh temporary folder, so that Documents (the user's presets
// and packs), the settings file and the shared data folder all lie inside it,
// runs the tests with JUCE initialised and removes the folder afterwards.
//
// An executable that needs more set-up or tear-down around the whole run
// registers a ::testing::Environment of its own.

#include "PresetFolders.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

int main (int argc, char** argv)
{
    char home[] = "/tmp/kalvor-tests-XXXXXX";

    if (::mkdtemp (home) == nullptr)
        return 2;

    ::setenv ("HOME", home, 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::unsetenv ("XDG_DOCUMENTS_DIR");

    // Tests only ever talk to their own servers on 127.0.0.1: never through a proxy.
    ::setenv ("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv ("NO_PROXY", "127.0.0.1,localhost", 1);

    testing::InitGoogleTest (&argc, argv);
    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        PresetFolders::setSharedDataBase (juce::File (home).getChildFile ("machine-data"));
        result = RUN_ALL_TESTS();
    }

    juce::File (home).deleteRecursively();
    return result;
}
