// Runs the network tests with HOME pointing at a fresh temporary folder (the
// pack folders live in Documents) and the shared data folder inside it.

#include "LocalTestServer.h"
#include "PresetFolders.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

int main (int argc, char** argv)
{
    char home[] = "/tmp/kalvor-net-tests-XXXXXX";

    if (::mkdtemp (home) == nullptr)
        return 2;

    ::setenv ("HOME", home, 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::unsetenv ("XDG_DOCUMENTS_DIR");

    // The tests talk to their own server on 127.0.0.1 only: never through a proxy.
    ::setenv ("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv ("NO_PROXY", "127.0.0.1,localhost", 1);

    testing::InitGoogleTest (&argc, argv);
    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        PresetFolders::setSharedDataBase (juce::File (home).getChildFile ("machine-data"));
        result = RUN_ALL_TESTS();
        NetTestEnvironment::shutDown();
    }

    juce::File (home).deleteRecursively();
    return result;
}
