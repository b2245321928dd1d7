// Hostile project state and hostile files in the user's folders, against the built bundle.

#include "PluginFixture.h"
#include "RepeatedText.h"

#include <string>

namespace
{
using TestText::repeat;

// The XML declaration that starts every hostile state, so each text reads as a real state document
// up to its hostile part.
const juce::String header ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> ");
// One real parameter set to -3, placed ahead of each hostile part. The test first sets this
// parameter to -21, so a chunk counts as refused only if this -3 is not applied either.
const juce::String oneParameter ("<PARAM id=\"LowBandAboveThreshold\" value=\"-3\"/>");

// The name labels a failing check; the text is wrapped by stateChunk before it is handed to the
// plug-in.
struct HostileCase
{
    const char* name;
    juce::String text;
};

// Builds the documents fresh on each call: deep nesting, nesting hidden after comment,
// processing-instruction or CDATA openers, an internal entity used in the preset name, and a
// comment of 200,000 characters.
std::vector<HostileCase> hostileStates()
{
    // An internal DTD entity that expands to the marker "EVIL". The test later searches the saved
    // state for this marker.
    const juce::String entity ("<!DOCTYPE Parameters [<!ENTITY e \"EVIL\">]>");

    return {
        { "100,000 levels", header + "<Parameters>" + oneParameter + repeat ("<a>", 100000) + repeat ("</a>", 100000) + "</Parameters>" },
        { "5,000 levels", header + "<Parameters>" + oneParameter + repeat ("<a>", 5000) + repeat ("</a>", 5000) + "</Parameters>" },
        { "nesting hidden behind <!--> and <?", header + "<Parameters>" + oneParameter + "<!--><? -->" + repeat ("<a>", 20000)
                                                     + "?></Parameters>" },
        { "nesting after CDATA", header + "<Parameters>" + oneParameter + "<![CDATA[<?]]>" + repeat ("<a>", 20000) + "?></Parameters>" },
        { "entity in the preset name", header + entity + "<Parameters PresetName=\"&e;\">" + oneParameter + "</Parameters>" },
        { "entity hidden behind <!--> and <?", header + "<!--><? -->" + entity + "?><Parameters PresetName=\"&e;\">"
                                                     + oneParameter + "</Parameters>" },
        { "larger than a state chunk can be", header + "<Parameters>" + oneParameter + "<!--" + repeat ("x", 200000) + "--></Parameters>" },
    };
}

juce::File userPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
               .getChildFile ("KALVOR").getChildFile ("KALVOR Multiband Compressor").getChildFile ("Presets");
}

juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
               .getChildFile ("KALVOR").getChildFile ("KALVOR Multiband Compressor")
               .getChildFile ("KALVOR Multiband Compressor.settings");
}
} // namespace

// Records every plain value after one known edit. Each hostile chunk must then leave all of them
// equal, and the state saved afterwards must not contain the entity's expansion.
TEST_F (PluginFixture, HostileStateChunksAreRefusedAndChangeNothing)
{
    ASSERT_TRUE (plugin->setParameter ("LowBandAboveThreshold", -21.0f));
    settle (50);
    const auto before = plugin->getPlainValues();

    for (const auto& c : hostileStates())
    {
        plugin->setComponentState (stateChunk (c.text));
        settle (20);
        EXPECT_EQ (plugin->getPlainValues(), before) << c.name;

        const auto saved = plugin->getComponentState();
        // Skips the saved chunk's first 8 bytes and decodes at most 4096 bytes as UTF-8, which is
        // the text searched for the marker.
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8,
                                                  (int) juce::jmin ((size_t) 4096, saved.getSize() - 8));
        EXPECT_FALSE (text.contains ("EVIL")) << c.name;
    }

    // The instance still restores a good chunk and renders.
    plugin->setComponentState (stateChunk (header + "<Parameters>" + oneParameter + "</Parameters>"));
    settle (50);
    EXPECT_EQ (plain ("LowBandAboveThreshold"), -3.0f);

    // A single impulse on channel 0, rendered in 512-sample blocks. All 4096 samples must come
    // back.
    juce::AudioBuffer<float> input (2, 4096);
    input.clear();
    input.setSample (0, 100, 0.5f);
    const auto output = renderThrough (*plugin, input, 512);
    EXPECT_EQ (output.getNumSamples(), 4096);
}

TEST_F (PluginFixture, HostileFilesInTheUsersFoldersDoNotStopTheNextInstance)
{
    // Nesting 300,000 levels deep, hidden between "<!-->" and "?>".
    const auto deep = "<!--><? -->" + repeat ("<a>", 300000) + "?>";

    ASSERT_TRUE (userPresetFolder().createDirectory());
    ASSERT_TRUE (userPresetFolder().getChildFile ("DEEP.mbcprs").replaceWithText (deep));
    ASSERT_TRUE (userPresetFolder().getChildFile ("ENTITY.mbcprs").replaceWithText (
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"EVIL\">]><plist><dict><key>&e;</key><real>1</real></dict></plist>"));

    const auto settings = settingsFile();
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    // A settings file with 100,000 unclosed elements. The new instance is expected to set it aside
    // under the same name plus ".refused".
    ASSERT_TRUE (settings.replaceWithText ("<PROPERTIES>" + repeat ("<VALUE name=\"Favourites\">", 100000) + "</PROPERTIES>"));

    // A host scanning or inserting the plug-in now loads a new instance.
    auto next = load();
    ASSERT_NE (next, nullptr);
    next->prepare (48000.0, 512);
    settle (100);

    // Neither preset file nor the settings file may change any value: the new instance must match
    // the instance already loaded.
    EXPECT_EQ (next->getPlainValues(), plugin->getPlainValues());
    EXPECT_TRUE (settings.getSiblingFile (settings.getFileName() + ".refused").existsAsFile());

    // The instance is released before its files are deleted, so later tests start without them.
    next.reset();
    userPresetFolder().getChildFile ("DEEP.mbcprs").deleteFile();
    userPresetFolder().getChildFile ("ENTITY.mbcprs").deleteFile();
    settings.getSiblingFile (settings.getFileName() + ".refused").deleteFile();
}
