// The main of every test executable linked with the product library: HOME in a
// fresh temporary folder with the machine-wide data folder inside it, JUCE's GUI
// initialised for the whole run (editor tests run under xvfb-run), and every test
// starting from the design-scale values a fresh process has.
//
// An executable that needs more set-up or tear-down around the whole run
// registers a ::testing::Environment of its own.

#include "DesignScale.h"
#include "JuceTestRun.h"
#include "PresetFolders.h"

#include <gtest/gtest.h>

namespace
{
    class DesignScaleReset : public testing::EmptyTestEventListener
    {
        void OnTestStart (const testing::TestInfo&) override  { DesignScale::resetToDefaults(); }
    };
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append (new DesignScaleReset());

    return JuceTestRun::run (argv[0], [] (const juce::File& home)
    {
        PresetFolders::setSharedDataBase (home.getChildFile ("machine-data"));
        return RUN_ALL_TESTS();
    });
}
