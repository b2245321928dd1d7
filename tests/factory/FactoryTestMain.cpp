// Runs the factory preset tests with HOME pointing at a fresh temporary folder, so
// that the preset manager's user and shared folders all lie inside it.

#include "PresetFolders.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

int main (int argc, char** argv)
{
    char home[] = "/tmp/kalvor-factory-tests-XXXXXX";

    if (::mkdtemp (home) == nullptr)
        return 2;

    ::setenv ("HOME", home, 1);
    ::unsetenv ("XDG_CONFIG_HOME");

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
