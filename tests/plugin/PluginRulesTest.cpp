/*
 * Checks the corrections the plug-in makes by itself after a host edit: crossovers kept in order,
 * each band's threshold pair kept consistent with the edited band selected, one solo at a time,
 * and the same correction for automation from another thread. Corrections come back through the
 * message loop, so each edit is followed by a pump.
 */
#include "PluginFixture.h"

namespace
{
/** Sets a value as a user would, then waits for the plug-in's corrections to come back. */
void userSets (HostedPlugin& p, const char* id, float value)
{
    ASSERT_TRUE (p.setParameter (id, value)) << id;
    // 120 ms lets the plug-in's timer run and its pushed values reach the host before anything is
    // read back.
    HostedPlugin::pumpMessages (120);
}
} // namespace

TEST_F (PluginFixture, CrossoversAreKeptInOrderWithGestures)
{
    userSets (*plugin, "LowBandFrequency", 250.0f);
    userSets (*plugin, "HighBandFrequency", 2500.0f);

    ParameterRecorder low (*plugin->findParameter ("LowBandFrequency"));
    // Moving the high crossover to 200, below the low one at 250, must pull the low one down to
    // meet it inside a begin and end gesture.
    userSets (*plugin, "HighBandFrequency", 200.0f);

    EXPECT_NEAR (plain ("LowBandFrequency"), plain ("HighBandFrequency"), 0.5f);
    EXPECT_NEAR (plain ("HighBandFrequency"), 200.0f, 1.0f);
    EXPECT_TRUE (low.sawGestureAroundValue());

    // The host's own view of the pushed value agrees with the plug-in's.
    auto* hostLow = plugin->findParameter ("LowBandFrequency");
    EXPECT_NEAR (hostLow->getValue(), hostLow->getValueForText (juce::String (plain ("LowBandFrequency"))), 2.0e-3f);

    // Equal is allowed: nothing moves.
    userSets (*plugin, "HighBandFrequency", 2500.0f);
    userSets (*plugin, "LowBandFrequency", 2500.0f);
    EXPECT_NEAR (plain ("HighBandFrequency"), 2500.0f, 5.0f);
}

TEST_F (PluginFixture, ThresholdPairsStayConsistentAndSelectTheBand)
{
    userSets (*plugin, "MidBandAboveThreshold", -12.0f);
    userSets (*plugin, "LowBandAboveThreshold", -12.0f);
    userSets (*plugin, "LowBandBelowThreshold", -24.0f);
    EXPECT_EQ (plain ("BandSelector"), 0.0f);

    userSets (*plugin, "LowBandAboveThreshold", -30.0f);
    EXPECT_NEAR (plain ("LowBandBelowThreshold"), -30.0f, 0.05f);

    ParameterRecorder selector (*plugin->findParameter ("BandSelector"));
    // Raising mid's below-threshold to -10, past its above-threshold at -12, lifts the
    // above-threshold and selects band index 1.
    userSets (*plugin, "MidBandBelowThreshold", -10.0f);
    EXPECT_NEAR (plain ("MidBandAboveThreshold"), -10.0f, 0.05f);
    EXPECT_EQ (plain ("BandSelector"), 1.0f);
    EXPECT_TRUE (selector.sawGestureAroundValue());

    userSets (*plugin, "HighBandAboveThreshold", -6.0f);
    EXPECT_EQ (plain ("BandSelector"), 2.0f);
}

TEST_F (PluginFixture, OnlyOneBandIsSoloed)
{
    userSets (*plugin, "LowBandSolo", 1.0f);
    EXPECT_EQ (plain ("LowBandSolo"), 1.0f);

    userSets (*plugin, "HighBandSolo", 1.0f);
    EXPECT_EQ (plain ("LowBandSolo"), 0.0f);
    EXPECT_EQ (plain ("MidBandSolo"), 0.0f);
    EXPECT_EQ (plain ("HighBandSolo"), 1.0f);

    userSets (*plugin, "HighBandSolo", 0.0f);
    EXPECT_EQ (plain ("HighBandSolo"), 0.0f);
}

TEST_F (PluginFixture, AutomationFromAnotherThreadIsCorrectedToo)
{
    userSets (*plugin, "LowBandFrequency", 300.0f);

    // A host applying automation on a worker thread.
    std::thread automation ([this]
    {
        for (int i = 0; i < 50; ++i)
            plugin->findParameter ("HighBandFrequency")->setValueNotifyingHost (0.001f * (float) (i % 3));
    });
    automation.join();
    settle (150);

    EXPECT_LE (plain ("LowBandFrequency"), plain ("HighBandFrequency") + 0.5f);
}
