// The host's bypass through the built bundle, as a DAW switches it: JUCE's VST3 hosting sets the
// plug-in's bypass parameter in the process call of every block rendered with
// processBlockBypassed, and clears it in the first one rendered with processBlock.

#include "PluginFixture.h"

#include "BypassScenarios.h"

namespace
{
BypassScenarios::BlockRenderer rendererOf (juce::AudioPluginInstance& instance)
{
    return [&instance] (juce::AudioBuffer<float>& block, bool bypassed)
    {
        juce::MidiBuffer midi;

        if (bypassed)
            instance.processBlockBypassed (block, midi);
        else
            instance.processBlock (block, midi);
    };
}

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
    struct Case
    {
        float lookAhead;
        double rate;
        int blockSize;
    };

    const Case cases[] = { { 0.0f, 44100.0, 512 }, { 1.0f, 44100.0, 512 }, { 2.0f, 44100.0, 512 },
                           { 0.0f, 96000.0, 512 }, { 1.0f, 96000.0, 512 }, { 2.0f, 96000.0, 512 },
                           { 2.0f, 48000.0, 333 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("look-ahead ") + juce::String (c.lookAhead) + ", " + juce::String (c.rate)
                      + " Hz, blocks of " + juce::String (c.blockSize));
        const auto p = loadTurnedDown (c.rate, c.blockSize, c.lookAhead);
        ASSERT_NE (p, nullptr);
        const auto latency = p->getLatency();
        EXPECT_EQ (latency > 0, c.lookAhead > 0.0f);

        EXPECT_EQ (BypassScenarios::bypassedOutputAgainstDelayedInput (rendererOf (p->getInstance()),
                                                                      hostChannels (p->getInstance()), c.rate,
                                                                      c.blockSize, latency),
                   0.0f);
    }
}

TEST_F (PluginFixture, LeavingABypassPlaysNothingOfTheAudioBeforeIt)
{
    const auto p = loadTurnedDown (48000.0, 512, 2.0f);
    ASSERT_NE (p, nullptr);
    EXPECT_LT (BypassScenarios::peakAfterLeavingABypass (rendererOf (p->getInstance()), hostChannels (p->getInstance()),
                                                         48000.0, 512),
               1.0e-5f); // -100 dBFS
}

TEST_F (PluginFixture, SwitchingTheBypassDoesNotClick)
{
    const auto p = loadTurnedDown (48000.0, 512, 2.0f);
    ASSERT_NE (p, nullptr);
    const auto steps = BypassScenarios::switchingASine (rendererOf (p->getInstance()), hostChannels (p->getInstance()),
                                                        48000.0, 512);
    EXPECT_LT (steps.largest, 1.25f * steps.sinesOwn);
}

TEST_F (PluginFixture, AHostsBypassIsNoEditOfThePreset)
{
    BypassScenarios::switchingASine (rendererOf (instance()), hostChannels (instance()), 48000.0, 512);
    settle (120);

    const auto state = plugin->getComponentState();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("HasPresetBeenModified"), "0");
}
