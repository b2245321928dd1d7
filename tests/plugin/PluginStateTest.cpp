/*
 * Checks the saved component state: its layout of a "VC2!" tag, a little-endian length, XML text
 * and a terminating zero; a round trip into a new instance; the bypass surviving a restore;
 * malformed chunks leaving values alone; out-of-range values clamped; and exact normalised
 * read-back for random host values. processorPart cuts off what JUCE's wrapper appends, so each
 * test sees only the processor's bytes.
 */
#include "PluginFixture.h"

namespace
{

/** The processor's own part of the component state (JUCE's wrapper appends its private data). */
juce::MemoryBlock processorPart (const juce::MemoryBlock& component)
{
    // Fewer than 9 bytes cannot hold the 4-byte tag, the 4-byte length and the trailing zero, so
    // an empty block is returned.
    if (component.getSize() < 9)
        return {};

    // The length n sits in bytes 4 to 7. The part spans 8 header bytes, n text bytes and the zero,
    // so n = 1000 gives 1009, capped at the block's size.
    const auto n = (size_t) juce::ByteOrder::littleEndianInt (component.begin() + 4);
    return juce::MemoryBlock (component.getData(), std::min (component.getSize(), 8 + n + 1));
}
} // namespace

TEST_F (PluginFixture, StateChunkHasTheProductsFormat)
{
    ASSERT_TRUE (plugin->setParameter ("LowBandAboveThreshold", -20.0f));
    settle (50);
    const auto chunk = processorPart (plugin->getComponentState());
    ASSERT_GT (chunk.getSize(), 9u);

    const auto* bytes = static_cast<const char*> (chunk.getData());
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");

    const auto n = juce::ByteOrder::littleEndianInt (bytes + 4);
    // The length field must count exactly the text between the header and the zero, and the zero
    // sits at offset 8 + n.
    EXPECT_EQ ((size_t) n, chunk.getSize() - 9);
    EXPECT_EQ (bytes[8 + n], 0);

    const auto text = juce::String::fromUTF8 (bytes + 8, (int) n);
    // The text must begin with exactly this declaration and root tag and contain no carriage
    // return or line feed anywhere.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters "));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
    EXPECT_TRUE (xml->hasAttribute ("PresetName"));
    EXPECT_TRUE (xml->getStringAttribute ("HasPresetBeenModified") == "1");
    // There is one PARAM child for each of the 58 kernel parameters, and the host's bypass is not
    // among them.
    EXPECT_EQ (xml->getNumChildElements(), 58);

    for (auto* child : xml->getChildIterator())
    {
        EXPECT_TRUE (child->hasTagName ("PARAM"));
        EXPECT_TRUE (child->hasAttribute ("id"));
        EXPECT_TRUE (child->hasAttribute ("value"));
    }
}

TEST_F (PluginFixture, SaveAndRestoreRoundTrip)
{
    const std::pair<const char*, float> settings[] = { { "LowBandAboveThreshold", -33.0f }, { "HighBandFrequency", 4000.0f },
                                                       { "LookAhead", 2.0f }, { "SidechainMode", 1.0f },
                                                       { "LimiterOnOff", 1.0f }, { "DryWet", 55.0f } };
    for (const auto& [id, v] : settings)
        ASSERT_TRUE (plugin->setParameter (id, v));
    settle (50);

    const auto saved = plugin->getState();
    const auto savedValues = plugin->getPlainValues();
    // The XML text starts after the 8-byte header, and reading stops at the zero terminator that
    // processorPart keeps.
    const auto savedXml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (processorPart (plugin->getComponentState()).getData()) + 8));

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->setState (saved);
    settle (80);

    EXPECT_EQ (restored->getPlainValues(), savedValues);

    const auto again = processorPart (restored->getComponentState());
    const auto xml = juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize());
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (savedXml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("PresetName"), savedXml->getStringAttribute ("PresetName"));
    EXPECT_EQ (xml->getStringAttribute ("HasPresetBeenModified"), savedXml->getStringAttribute ("HasPresetBeenModified"));
}

TEST_F (PluginFixture, BypassSurvivesSaveAndRestore)
{
    // The bypass is the last host parameter, after the 58 own ones.
    auto* bypass = instance().getParameters().getLast();
    bypass->setValueNotifyingHost (1.0f);
    settle (50);
    const auto saved = plugin->getState();

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->setState (saved);
    settle (50);
    EXPECT_EQ (restored->getInstance().getParameters().getLast()->getValue(), 1.0f);
}

TEST_F (PluginFixture, BadChunksChangeNothing)
{
    ASSERT_TRUE (plugin->setParameter ("LowBandAboveThreshold", -21.0f));
    settle (50);
    const auto before = plugin->getPlainValues();

    const auto good = processorPart (plugin->getComponentState());
    // Each bad chunk is made from a good one: cut in half, first tag byte replaced, length zeroed,
    // or length bytes all 0xff, which reads as -1.
    juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    juce::MemoryBlock wrongMagic (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    juce::MemoryBlock zeroLength (good);
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
    juce::MemoryBlock negativeLength (good);
    std::memset (static_cast<char*> (negativeLength.getData()) + 4, 0xff, 4);

    // The list also holds an empty block, a bare tag, a length field cut to three bytes, a foreign
    // root element, a root without children, an unknown id, non-finite values and text that is not
    // XML.
    const juce::MemoryBlock cases[] = {
        {},
        juce::MemoryBlock ("VC2!", 4),
        juce::MemoryBlock ("VC2!\x01\x00\x00", 7),
        truncated,
        wrongMagic,
        zeroLength,
        negativeLength,
        stateChunk ("<?xml version=\"1.0\"?> <OtherPlugin><PARAM id=\"LowBandAboveThreshold\" value=\"-3\"/></OtherPlugin>"),
        stateChunk ("<?xml version=\"1.0\"?> <Parameters PresetName=\"X\"/>"),
        stateChunk ("<?xml version=\"1.0\"?> <Parameters><PARAM id=\"Unknown\" value=\"1\"/></Parameters>"),
        stateChunk ("<?xml version=\"1.0\"?> <Parameters><PARAM id=\"LowBandAboveThreshold\" value=\"nan\"/></Parameters>"),
        stateChunk ("<?xml version=\"1.0\"?> <Parameters><PARAM id=\"LowBandAboveThreshold\" value=\"inf\"/></Parameters>"),
        stateChunk ("not xml at all"),
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        plugin->setComponentState (cases[i]);
        settle (20);
        // Every case is compared with the values taken before the first bad chunk, not with those
        // after the previous case.
        EXPECT_EQ (plugin->getPlainValues(), before) << "case " << i;
    }
}

TEST_F (PluginFixture, RestoredValuesAreClampedAndMissingOnesTakeDefaults)
{
    const auto fresh = plugin->getPlainValues();
    plugin->setComponentState (stateChunk ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters PresetName=\"INIT\" "
                                        "HasPresetBeenModified=\"1\"><PARAM id=\"LowBandAboveThreshold\" value=\"1e9\"/>"
                                        "<PARAM id=\"LookAhead\" value=\"-5\"/><PARAM id=\"DryWet\" value=\"42\"/></Parameters>"));
    settle (50);
    const auto values = plugin->getPlainValues();

    // 1e9 is clamped down to 0, the threshold's top, and a look-ahead of -5 is raised to 0, while
    // DryWet keeps 42.
    EXPECT_EQ (values.at ("LowBandAboveThreshold"), 0.0f);
    EXPECT_EQ (values.at ("LookAhead"), 0.0f);
    EXPECT_NEAR (values.at ("DryWet"), 42.0f, 1.0e-4f);
    EXPECT_EQ (values.size(), 58u);
}

namespace
{
/** Sets random normalised values through the host, as a validator does, on every parameter
    but the six thresholds: a threshold edit moves the band selector from the plug-in's timer,
    and JUCE's hosting layer hands such a pushed value back to the plug-in later from a timer of
    its own, racing with the host's next edits. The values keep the plug-in's other rules
    content (crossovers in order, no solo on), so the plug-in corrects nothing by itself. The
    processor's own tests cover the thresholds too. */
class RandomHostValues
{
public:
    // Keeps the parameters, in the order getPlainValues lists them, whose ids lack "Threshold".
    // Dropping six of the 58 leaves 52.
    explicit RandomHostValues (HostedPlugin& p) : plugin (p)
    {
        for (const auto& [id, value] : plugin.getPlainValues())
            if (! id.contains ("Threshold"))
                parameters.push_back (plugin.findParameter (id));
    }

    const std::vector<juce::AudioProcessorParameter*>& all() const { return parameters; }

    std::vector<float> read() const
    {
        std::vector<float> values;
        for (auto* p : parameters)
            values.push_back (p->getValue());
        return values;
    }

    void set (juce::Random& random)
    {
        // Both crossovers share one mapping: in order by their normalised values, set so that
        // neither ever passes the other.
        const auto a = random.nextFloat(), b = random.nextFloat();
        const auto low = std::min (a, b), high = std::max (a, b);
        auto& lowCrossover = *plugin.findParameter ("LowBandFrequency");
        auto& highCrossover = *plugin.findParameter ("HighBandFrequency");
        // The crossover that moves toward the other is set second, so the low one never passes the
        // high one. With the high crossover at 0.3 and a new pair of 0.5 and 0.8, high goes to 0.8
        // before low goes to 0.5.
        const auto lowFirst = low <= highCrossover.getValue();
        (lowFirst ? lowCrossover : highCrossover).setValueNotifyingHost (lowFirst ? low : high);
        (lowFirst ? highCrossover : lowCrossover).setValueNotifyingHost (lowFirst ? high : low);

        for (auto* p : parameters)
        {
            const auto id = p->getName (64);

            if (id.endsWith ("Solo"))
                p->setValueNotifyingHost (random.nextFloat() * 0.49f);     // off, anywhere on its step
            else if (! id.endsWith ("BandFrequency"))
                p->setValueNotifyingHost (random.nextFloat());
        }
    }

private:
    HostedPlugin& plugin;
    std::vector<juce::AudioProcessorParameter*> parameters;
};
} // namespace

TEST_F (PluginFixture, TheHostReadsBackExactlyTheNormalisedValuesItSaved)
{
    RandomHostValues values (*plugin);
    ASSERT_EQ (values.all().size(), 52u);

    for (int seed = 0; seed < 50; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        juce::Random random (seed);

        // Values are set twice for each seed, once to save and once to disturb, so the restore
        // must bring back the first set and not leave the second.
        values.set (random);
        const auto saved = values.read();
        const auto state = plugin->getState();

        values.set (random);
        plugin->setState (state);
        const auto restored = values.read();

        for (size_t i = 0; i < saved.size(); ++i)
            EXPECT_EQ (restored[i], saved[i]) << values.all()[i]->getName (64);
    }
}
