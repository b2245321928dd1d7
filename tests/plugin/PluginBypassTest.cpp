// The host's bypass through the built bundle, as a DAW switches it: JUCE's VST3 hosting sets the
// plug-in's bypass parameter in the process call of every block rendered with
// processBlockBypassed, and clears it in the first one rendered with processBlock.

#include "PluginFixture.h"

#include "BypassScenarios.h"

namespace
{
/** A fresh instance at the rate, turned down (so that the processed signal is never the dry one)
    with the look-ahead given. */
std::unique_ptr<HostedPlugin> loadTurnedDown (double rate, int blockSize, float lookAhead)
{
    juce::String error;
    auto plugin = HostedPlugin::load (juce::File (juce::String (KALVOR_TEST_BUNDLE)), rate, blockSize, error);

    if (plugin == nullptr)
    {
        ADD_FAILURE() << error;
        return nullptr;
    }

    plugin->prepare (rate, blockSize);
    EXPECT_TRUE (plugin->setParameter ("OutputGain", -12.0f));
    EXPECT_TRUE (plugin->setParameter ("LookAhead", lookAhead));
    return plugin;
}

int hostChannels (juce::AudioPluginInstance& instance)
{
    return juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
}
} // namespace

TEST_F (PluginFixture, TheBypassedOutputIsTheInputMovedByTheReportedLatency)
{
    for (const auto& c : BypassScenarios::settings())
    {
        SCOPED_TRACE (c.describe());
        const auto p = loadTurnedDown (c.rate, c.blockSize, c.lookAhead);
        ASSERT_NE (p, nullptr);
        const auto latency = p->getLatency();
        EXPECT_EQ (latency > 0, c.lookAhead > 0.0f);

        auto& host = p->getInstance();
        EXPECT_EQ (BypassScenarios::bypassedOutputAgainstDelayedInput (BypassScenarios::rendererOf (host), hostChannels (host),
                                                                      c.rate, c.blockSize, latency),
                   0.0f);
    }
}

TEST_F (PluginFixture, LeavingABypassPlaysNothingOfTheAudioBeforeIt)
{
    const auto p = loadTurnedDown (48000.0, 512, 2.0f);
    ASSERT_NE (p, nullptr);
    auto& host = p->getInstance();
    EXPECT_LT (BypassScenarios::peakAfterLeavingABypass (BypassScenarios::rendererOf (host), hostChannels (host), 48000.0, 512),
               1.0e-5f); // -100 dBFS
}

TEST_F (PluginFixture, SwitchingTheBypassDoesNotClick)
{
    const auto p = loadTurnedDown (48000.0, 512, 2.0f);
    ASSERT_NE (p, nullptr);
    auto& host = p->getInstance();
    const auto steps = BypassScenarios::switchingASine (BypassScenarios::rendererOf (host), hostChannels (host), 48000.0, 512);
    EXPECT_LT (steps.largest, 1.25f * steps.sinesOwn);
}

TEST_F (PluginFixture, AHostsBypassIsNoEditOfThePreset)
{
    BypassScenarios::switchingASine (BypassScenarios::rendererOf (instance()), hostChannels (instance()), 48000.0, 512);
    settle (120);

    const auto state = plugin->getComponentState();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("HasPresetBeenModified"), "0");
}
