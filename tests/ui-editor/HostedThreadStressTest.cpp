// The built VST3 bundle driven from every thread a DAW uses at once, through JUCE's hosting:
// its editor open in a host window with the host's message loop running, audio on a thread
// of its own, automation from a third, the plug-in's state saved and restored from a fourth.
// The run checks the state it ends in; a ThreadSanitizer build reports any unsynchronised
// access on either side.

#include "EditorScreenshot.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

/** The plain value of every parameter in the plug-in's own state, by identifier. */
std::map<juce::String, double> valuesIn (const juce::MemoryBlock& componentState)
{
    std::map<juce::String, double> values;

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize()))
        for (auto* child : xml->getChildIterator())
            values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value");

    return values;
}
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

    std::atomic<bool> running { true };

    std::atomic<int> blocksRendered { 0 };
    std::atomic<bool> outputFinite { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()),
                                         blockSize);
        juce::MidiBuffer midi;
        juce::Random random (21);

        while (running)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, random.nextFloat() - 0.5f);

            instance.processBlock (buffer, midi);

            for (int c = 0; c < instance.getTotalNumOutputChannels(); ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        outputFinite = false;

            ++blocksRendered;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    std::atomic<int> automationSteps { 0 };
    std::thread automation ([&]
    {
        const auto& parameters = instance.getParameters();
        juce::Random random (22);

        while (running)
        {
            auto* p = parameters[random.nextInt (parameters.size())];
            p->beginChangeGesture();
            p->setValueNotifyingHost (random.nextFloat());
            p->endChangeGesture();
            ++automationSteps;
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    // Saves, and every third round a restore of an earlier save; the last action is a restore.
    // JUCE's hosting saves and restores under the host's message manager lock: the message
    // loop keeps running until this thread is done.
    std::atomic<int> saves { 0 }, restores { 0 };
    std::atomic<bool> stateDone { false };
    juce::MemoryBlock lastRestored;
    std::thread state ([&]
    {
        std::vector<juce::MemoryBlock> saved;
        juce::Random random (23);

        for (int round = 1;; ++round)
        {
            saved.push_back (plugin->getComponentState());
            ++saves;

            if (! running || round % 3 == 0)
            {
                lastRestored = saved[(size_t) random.nextInt ((int) saved.size())];
                plugin->setComponentState (lastRestored);
                ++restores;

                if (! running)
                {
                    stateDone = true;
                    return;
                }
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    HostedPlugin::pumpMessages (3000);

    running = false;
    automation.join();
    audio.join();

    while (! stateDone)
        HostedPlugin::pumpMessages (10);

    state.join();
    HostedPlugin::pumpMessages (300);

    EXPECT_GT (blocksRendered.load(), 50);
    EXPECT_GT (automationSteps.load(), 200);
    EXPECT_GT (saves.load(), 20);
    EXPECT_GT (restores.load(), 5);
    EXPECT_TRUE (outputFinite.load());

    // The plug-in holds the state restored last.
    const auto restored = valuesIn (lastRestored);
    const auto now = valuesIn (plugin->getComponentState());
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
