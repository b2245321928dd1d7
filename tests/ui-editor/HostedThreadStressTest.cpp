// The built VST3 bundle driven from every thread a DAW uses at once, through JUCE's hosting:
// its editor open in a host window with the host's message loop running, audio on a thread
// of its own, automation from a third, the plug-in's state saved and restored from a fourth.
// The run checks the state it ends in; a ThreadSanitizer build reports any unsynchronised
// access on either side.

#include "DawThreads.h"
#include "EditorScreenshot.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
} // namespace

TEST (HostedThreadStressTest, EditorAudioAutomationAndStateThreadsTogether)
{
    juce::String error;
    auto plugin = HostedPlugin::load (juce::File (juce::String (KALVOR_TEST_BUNDLE)), sampleRate, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepare (sampleRate, blockSize);
    auto& instance = plugin->getInstance();

    // The editor in a host window, as a DAW shows it.
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    juce::Component window;
    window.addAndMakeVisible (*editor);
    window.setSize (editor->getWidth(), editor->getHeight());
    window.addToDesktop (0);
    window.setVisible (true);
    HostedPlugin::pumpMessages (200);

    DawThreads daw (instance, blockSize, [&plugin] { return plugin->getComponentState(); },
                    [&plugin] (const juce::MemoryBlock& state) { plugin->setComponentState (state); });
    HostedPlugin::pumpMessages (3000);
    daw.stop ([] { HostedPlugin::pumpMessages (10); });
    HostedPlugin::pumpMessages (300);

    EXPECT_GT (daw.blocksRendered.load(), 50);
    EXPECT_GT (daw.automationSteps.load(), 200);
    // JUCE's hosting saves and restores under the message manager's lock: how many rounds fit
    // depends on how busy painting keeps the message thread (a sanitizer build paints slowly).
    EXPECT_GT (daw.saves.load(), 1);
    EXPECT_GE (daw.restores.load(), 1);
    EXPECT_TRUE (daw.outputFinite.load());

    // The plug-in holds the state restored last.
    const auto restored = DawThreads::valuesIn (daw.lastRestored);
    const auto now = DawThreads::valuesIn (plugin->getComponentState());
    ASSERT_FALSE (restored.empty());
    ASSERT_EQ (now.size(), restored.size());

    for (const auto& [identifier, value] : restored)
        EXPECT_NEAR (now.at (identifier), value, 1e-4 * juce::jmax (1.0, std::abs (value))) << identifier;

    // The editor closes cleanly, and opens and draws again: the GENERAL section's tint just
    // below the header, at the design size.
    editor.reset();
    HostedPlugin::pumpMessages (50);
    window.removeFromDesktop();

    if (EditorScreenshot::getScreenWidth() >= 1400)
    {
        const auto shot = EditorScreenshot::capture (instance, 300);
        ASSERT_TRUE (shot.image.isValid()) << shot.error;
        const auto general = juce::Colour (0xff1d1d1d).overlaidWith (juce::Colour (0xff00b8f8).withAlpha ((juce::uint8) 54));
        const auto drawn = shot.image.getPixelAt (202, 50);
        EXPECT_LE (std::abs ((int) drawn.getBlue() - (int) general.getBlue()), 8) << drawn.toDisplayString (false);
        EXPECT_LE (std::abs ((int) drawn.getRed() - (int) general.getRed()), 8) << drawn.toDisplayString (false);
    }
}
