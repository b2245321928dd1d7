// The main of the test executables that load the built VST3 bundle through the console
// host's hosting code: JUCE's message thread is theirs, as a DAW's main thread would be.

#include "JuceTestRun.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    return JuceTestRun::run (argv[0], [] (const juce::File&) { return RUN_ALL_TESTS(); });
}
