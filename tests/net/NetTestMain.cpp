#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include "LocalTestServer.h"

#include <cstdlib>

int main (int argc, char** argv)
{
    // The tests talk to their own server on 127.0.0.1 only: never through a proxy.
    setenv ("no_proxy", "127.0.0.1,localhost", 1);
    setenv ("NO_PROXY", "127.0.0.1,localhost", 1);

    const juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    const auto result = RUN_ALL_TESTS();
    NetTestEnvironment::shutDown();
    return result;
}
