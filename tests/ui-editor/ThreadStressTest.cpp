// The processor driven from every thread a DAW uses at once: the editor open and ticking on
// the message thread, audio rendered on a thread of its own, automation from a third, state
// saved and restored from a fourth. Each run checks the state it ends in; a ThreadSanitizer
// build of the same run reports any unsynchronised access.

#include "UITestSupport.h"

#include "EventDriver.h"
#include "MultibandCompressorEditor.h"
#include "MultibandCompressorParameterList.h"
#include "UIContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

using Index = MultibandCompressorParameterList::Index;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

/** The plain value of every parameter in a saved state, by identifier. */
std::map<juce::String, double> valuesIn (const juce::MemoryBlock& state)
{
    std::map<juce::String, double> values;

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
        for (auto* child : xml->getChildIterator())
            values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value");

    return values;
}

class ThreadStressTest : public testing::Test
{
protected:
    void SetUp() override
    {
        processor().setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor().prepareToPlay (sampleRate, blockSize);
        editor.reset (processor().createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        driver = std::make_unique<UITest::EventDriver> (*editor);
        UITest::pumpMessages (100);
    }

    void TearDown() override
    {
        driver.reset();
        editor.reset();
        processor().releaseResources();
    }

    MultibandCompressorProcessor& processor() { return fixture.getProcessor(); }
    juce::UndoManager& undoManager() { return processor().getUndoManager(); }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        processor().getStateInformation (block);
        return block;
    }

    /** The loudest band level the editor can read at this moment. */
    float loudestBandLevel()
    {
        const auto slot = processor().getOutputSlot (Index::MultibandCompressorView);
        float loudest = -1000.0f;

        for (int i = 0; i < slot.count; ++i)
            loudest = std::max (loudest, slot.values[i].load());

        return loudest;
    }

    UITest::ProcessorFixture fixture;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<UITest::EventDriver> driver;
};
} // namespace

//==============================================================================
TEST_F (ThreadStressTest, EditorAudioAutomationAndStateThreadsTogether)
{
    const float silentLevel = loudestBandLevel();
    std::atomic<bool> running { true };

    // Audio: noise on the main input and the key, block after block, paced like a soundcard.
    std::atomic<int> blocksRendered { 0 };
    std::atomic<bool> outputFinite { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (juce::jmax (processor().getTotalNumInputChannels(),
                                                     processor().getTotalNumOutputChannels()), blockSize);
        juce::MidiBuffer midi;
        juce::Random random (11);

        while (running)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, random.nextFloat() - 0.5f);

            processor().processBlock (buffer, midi);

            for (int c = 0; c < processor().getTotalNumOutputChannels(); ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        outputFinite = false;

            ++blocksRendered;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // Automation: every host parameter moved to random values, with gestures.
    std::atomic<int> automationSteps { 0 };
    std::thread automation ([&]
    {
        const auto& parameters = processor().AudioProcessor::getParameters();
        juce::Random random (12);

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

    // State: saves, and every third round a restore of an earlier save; the last action
    // is always a restore.
    std::atomic<int> saves { 0 }, restores { 0 };
    juce::MemoryBlock lastRestored;
    std::thread state ([&]
    {
        std::vector<juce::MemoryBlock> saved;
        juce::Random random (13);

        for (int round = 1;; ++round)
        {
            saved.push_back (save());
            ++saves;

            if (! running || round % 3 == 0)
            {
                lastRestored = saved[(size_t) random.nextInt ((int) saved.size())];
                processor().setStateInformation (lastRestored.getData(), (int) lastRestored.getSize());
                ++restores;

                if (! running)
                    return;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    // The message thread: the editor ticks and paints while the band meters are watched.
    float loudest = silentLevel;
    const auto end = juce::Time::getMillisecondCounter() + 3000;

    while (juce::Time::getMillisecondCounter() < end)
    {
        UITest::pumpMessages (20);
        loudest = std::max (loudest, loudestBandLevel());
    }

    running = false;
    automation.join();
    audio.join();
    state.join();
    UITest::pumpMessages (300);   // the restore's message-thread half, the editor's last ticks

    EXPECT_GT (blocksRendered.load(), 50);
    EXPECT_GT (automationSteps.load(), 200);
    EXPECT_GT (saves.load(), 20);
    EXPECT_GT (restores.load(), 5);
    EXPECT_TRUE (outputFinite.load());
    EXPECT_GT (loudest, silentLevel + 20.0f) << "the band meters never moved";

    // The parameters hold the state restored last, and so does the value tree.
    const auto restored = valuesIn (lastRestored);
    const auto now = valuesIn (save());
    const auto tree = processor().getParameters().copyState();
    ASSERT_EQ (now.size(), restored.size());

    for (const auto& [identifier, value] : restored)
    {
        const auto tolerance = 1e-4 * juce::jmax (1.0, std::abs (value));
        EXPECT_NEAR (now.at (identifier), value, tolerance) << identifier;
        EXPECT_NEAR ((double) tree.getChildWithProperty ("id", identifier).getProperty ("value"), value, tolerance) << identifier;
    }

    // A restore leaves no undo history behind, whichever thread it came from.
    EXPECT_FALSE (undoManager().canUndo());

    // The editor still answers the mouse: a click mutes the low band, as one undo step.
    auto* mute = dynamic_cast<MultibandCompressorEditor&> (*editor).getContainer (Index::LowBandMute);
    ASSERT_NE (mute, nullptr);
    const auto wasMuted = processor().getParameterValue (Index::LowBandMute) >= 0.5f;
    driver->click (driver->centreOf (*mute));
    EXPECT_NE (processor().getParameterValue (Index::LowBandMute) >= 0.5f, wasMuted);
    EXPECT_TRUE (UITest::pumpUntil ([this] { return undoManager().canUndo(); }));
}

//==============================================================================
TEST_F (ThreadStressTest, SavingFromAnotherThreadAddsNoUndoStep)
{
    undoManager().clearUndoHistory();

    // Automation the value tree has not taken in yet (its timer has not run since).
    fixture.setPlainValue ("LowBandAboveThreshold", -17.0f);

    juce::MemoryBlock saved;
    std::thread host ([&] { saved = save(); });
    host.join();

    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_NEAR (valuesIn (saved).at ("LowBandAboveThreshold"), -17.0, 1e-4);
}

TEST_F (ThreadStressTest, RestoringFromAnotherThreadLeavesTheUndoHistoryToTheMessageThread)
{
    const auto original = save();

    fixture.setPlainValue ("MidBandAboveRatio", 6.0f);
    // The value tree takes the change in on its timer, as an undo step.
    ASSERT_TRUE (UITest::pumpUntil ([this] { return undoManager().canUndo(); }));

    std::thread host ([&] { processor().setStateInformation (original.getData(), (int) original.getSize()); });
    host.join();

    // At once: the parameters hold the restored state; the history is not touched off the
    // message thread.
    EXPECT_NEAR (fixture.getPlainValue ("MidBandAboveRatio"), valuesIn (original).at ("MidBandAboveRatio"), 1e-4);
    EXPECT_TRUE (undoManager().canUndo());

    // On the message thread the value tree follows and the history is cleared, as with any restore.
    UITest::pumpMessages (100);
    EXPECT_FALSE (undoManager().canUndo());
    const auto tree = processor().getParameters().copyState();
    EXPECT_NEAR ((double) tree.getChildWithProperty ("id", "MidBandAboveRatio").getProperty ("value"),
                 valuesIn (original).at ("MidBandAboveRatio"), 1e-4);
}
