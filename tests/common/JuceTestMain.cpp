// The main of the JUCE test executables that work with files and settings: it
// points HOME at a fresh temporary folder, so that Documents (the user's presets
// and packs), the settings file and the shared data folder all lie inside it,
// runs the tests with JUCE initialised and removes the folder afterwards.
//
// An executable that needs more set-up or tear-down around the whole run
// registers a ::testing::Environment of its own.

#include "PresetFolders.h"
#include "TemporaryHome.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    const TemporaryHome home ("/tmp/kalvor-tests");

    if (! home.isValid())
        return 2;

    TemporaryHome::bypassProxies();

    testing::InitGoogleTest (&argc, argv);
    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        PresetFolders::setSharedDataBase (home.getFolder().getChildFile ("machine-data"));
        result = RUN_ALL_TESTS();
    }

    return result;
}
