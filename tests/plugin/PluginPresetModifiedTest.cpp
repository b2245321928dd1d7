// The preset's modified flag as a host sees it in the saved state: the host prepares the
// plug-in, plays blocks, changes parameters and restores states through the VST3 interfaces
// (component state first, then the controller's copy of it), and the flag must only say
// "modified" when a parameter's value really changed.

#include "PluginFixture.h"

namespace
{
struct SavedFlags
{
    juce::String presetName, modified;
};

SavedFlags flagsIn (const juce::MemoryBlock& componentState)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize());

    if (xml == nullptr)
        return { "<unreadable>", "<unreadable>" };

    return { xml->getStringAttribute ("PresetName", "<missing>"),
             xml->getStringAttribute ("HasPresetBeenModified", "<missing>") };
}

/** Plays a few host blocks of silence and lets the plug-in's timer and messages run. */
void playBlocks (HostedPlugin& plugin, int count = 8)
{
    juce::AudioBuffer<float> silence (2, 512 * count);
    silence.clear();
    OfflineRenderer renderer (plugin);
    renderer.setBlockSize (512);
    juce::AudioBuffer<float> out;
    renderer.render (silence, nullptr, out);
    HostedPlugin::pumpMessages (120);
}

/** A chunk saved by an instance that was changed as given (empty: untouched) before saving. */
juce::MemoryBlock chunkFrom (HostedPlugin& plugin, const std::map<juce::String, float>& changes)
{
    for (const auto& [id, value] : changes)
        EXPECT_TRUE (plugin.setParameter (id, value)) << id;

    playBlocks (plugin);
    return plugin.getState();
}

juce::MemoryBlock componentPart (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}
} // namespace

TEST_F (PluginFixture, FreshInstanceSavesItsPresetAsUnmodified)
{
    playBlocks (*plugin);
    const auto flags = flagsIn (plugin->getComponentState());
    EXPECT_EQ (flags.presetName, "INIT");
    EXPECT_EQ (flags.modified, "0");

    // The host's own sync of every parameter to the value it already has is no edit either.
    for (auto* p : instance().getParameters())
        p->setValueNotifyingHost (p->getValue());

    playBlocks (*plugin);
    EXPECT_EQ (flagsIn (plugin->getComponentState()).modified, "0");
}

TEST_F (PluginFixture, ChangingAParameterMarksThePresetModified)
{
    playBlocks (*plugin);

    // Setting the value it already has changes nothing ...
    const auto current = plain ("DryWet");
    ASSERT_TRUE (plugin->setParameter ("DryWet", current));
    playBlocks (*plugin);
    EXPECT_EQ (flagsIn (plugin->getComponentState()).modified, "0");

    // ... a real change, by the host or automation, does.
    ASSERT_TRUE (plugin->setParameter ("DryWet", 40.0f));
    playBlocks (*plugin);
    const auto flags = flagsIn (plugin->getComponentState());
    EXPECT_EQ (flags.presetName, "INIT");
    EXPECT_EQ (flags.modified, "1");
}

TEST_F (PluginFixture, RestoredStateKeepsTheSavedModifiedFlag)
{
    // Chunks from instances that were left alone, or edited (the band selector then follows
    // the threshold edit, so a stale push of its old value would show in the values too).
    struct Case
    {
        const char* name;
        std::map<juce::String, float> changes;
        const char* expected;
    };

    const Case cases[] = {
        { "untouched", {}, "0" },
        { "edited", { { "HighBandAboveThreshold", -31.0f }, { "LowBandFrequency", 180.0f } }, "1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto source = load();
        ASSERT_NE (source, nullptr);
        source->prepare (48000.0, 512);
        const auto chunk = chunkFrom (*source, c.changes);
        const auto savedValues = source->getPlainValues();
        ASSERT_EQ (flagsIn (componentPart (chunk)).modified, c.expected);

        // Into an instance that has been playing and was edited meanwhile.
        ASSERT_TRUE (plugin->setParameter ("OutputGain", 4.0f));
        playBlocks (*plugin);
        ASSERT_EQ (flagsIn (plugin->getComponentState()).modified, "1");

        plugin->setState (chunk); // component setState, then the controller's setComponentState
        playBlocks (*plugin);
        EXPECT_EQ (flagsIn (plugin->getComponentState()).modified, c.expected) << "restored while playing";
        EXPECT_EQ (flagsIn (plugin->getComponentState()).presetName, "INIT");
        EXPECT_EQ (plugin->getPlainValues(), savedValues);

        // Into a new instance, restored before the host prepares it, as a project is reopened.
        auto reopened = load();
        ASSERT_NE (reopened, nullptr);
        reopened->setState (chunk);
        reopened->prepare (48000.0, 512);
        playBlocks (*reopened);
        EXPECT_EQ (flagsIn (reopened->getComponentState()).modified, c.expected) << "reopened";
        EXPECT_EQ (reopened->getPlainValues(), savedValues) << "reopened";

        // Saved again untouched, it stays as it was.
        auto again = load();
        ASSERT_NE (again, nullptr);
        again->prepare (48000.0, 512);
        playBlocks (*again);
        again->setState (reopened->getState());
        playBlocks (*again);
        EXPECT_EQ (flagsIn (again->getComponentState()).modified, c.expected) << "second generation";
    }
}
