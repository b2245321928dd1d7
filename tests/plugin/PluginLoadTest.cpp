/*
 * Checks, on the fixture's freshly loaded and prepared instance, what a host reads about the
 * plug-in without rendering audio: its description, its three named buses, and which main and
 * sidechain channel layouts it accepts or refuses.
 */
#include "PluginFixture.h"

TEST_F (PluginFixture, DescribesItselfAsTheProduct)
{
    const auto& d = plugin->getDescription();
    EXPECT_EQ (d.name, "KALVOR Multiband Compressor");
    EXPECT_EQ (d.manufacturerName, "KALVOR");
    EXPECT_EQ (d.version, "1.2.0");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
}

TEST_F (PluginFixture, HasNamedInputSidechainAndOutputBuses)
{
    ASSERT_EQ (instance().getBusCount (true), 2);
    ASSERT_EQ (instance().getBusCount (false), 1);
    EXPECT_EQ (instance().getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (instance().getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (instance().getBus (false, 0)->getName(), "Output");
}

TEST_F (PluginFixture, AcceptsMonoAndStereoWithAnySidechain)
{
    // Every pairing of a mono or stereo main bus with zero, one or two sidechain channels must be
    // accepted, and the streamed values name any failing pair.
    for (int main : { 1, 2 })
        for (int side : { 0, 1, 2 })
            EXPECT_TRUE (plugin->setLayout (main, side)) << main << " main, " << side << " sidechain";
}

TEST_F (PluginFixture, RefusesMismatchedOrWiderMainBuses)
{
    // The instance is released first, so the layouts are queried on an instance that is not
    // prepared.
    plugin->release();
    auto layout = instance().getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    EXPECT_FALSE (instance().checkBusesLayoutSupported (layout));

    layout.inputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    EXPECT_FALSE (instance().checkBusesLayoutSupported (layout));
}
