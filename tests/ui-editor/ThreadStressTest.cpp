// The processor driven from every thread a DAW uses at once: the editor open and ticking on
// the message thread, audio rendered on a thread of its own, automation from a third, state
// saved and restored from a fourth. Each run checks the state it ends in; a ThreadSanitizer
// build of the same run reports any unsynchronised access.

#include "UITestSupport.h"

#include "DawThreads.h"
#include "EventDriver.h"
#include "MultibandCompressorEditor.h"
#include "MultibandCompressorParameterList.h"
#include "UIContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>

using Index = MultibandCompressorParameterList::Index;

namespace juce
{
    // JUCE's own step of its message loop.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
/** Runs the message loop for about this long. Unlike draining the queue, it also returns while
    the editor keeps the queue busy (as it does under a sanitizer, repainting its meters). */
void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

std::map<juce::String, double> valuesIn (const juce::MemoryBlock& state)
{
    return DawThreads::valuesIn (state);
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
    DawThreads daw (processor(), blockSize, [this] { return save(); },
                    [this] (const juce::MemoryBlock& state) { processor().setStateInformation (state.getData(), (int) state.getSize()); });

    // The message thread: the editor ticks and paints while the band meters are watched.
    float loudest = silentLevel;
    const auto end = juce::Time::getMillisecondCounter() + 3000;

    while (juce::Time::getMillisecondCounter() < end)
    {
        runMessageLoop (20);
        loudest = std::max (loudest, loudestBandLevel());
    }

    daw.stop ([] { runMessageLoop (10); });
    runMessageLoop (300);   // the restore's message-thread half, the editor's last ticks

    EXPECT_GT (daw.blocksRendered.load(), 50);
    EXPECT_GT (daw.automationSteps.load(), 200);
    EXPECT_GT (daw.saves.load(), 20);
    EXPECT_GT (daw.restores.load(), 5);
    EXPECT_TRUE (daw.outputFinite.load());
    EXPECT_GT (loudest, silentLevel + 20.0f) << "the band meters never moved";

    // The parameters hold the state restored last, and so does the value tree.
    const auto restored = valuesIn (daw.lastRestored);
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

    // The editor still answers the mouse: a click mutes the low band, as one undo step. (It goes
    // on the desktop only now: its ticks ran throughout, but painting it in a window all along
    // would take a sanitizer build minutes.)
    driver = std::make_unique<UITest::EventDriver> (*editor);
    runMessageLoop (200);
    auto* mute = dynamic_cast<MultibandCompressorEditor&> (*editor).getContainer (Index::LowBandMute);
    ASSERT_NE (mute, nullptr);
    const auto wasMuted = processor().getParameterValue (Index::LowBandMute) >= 0.5f;
    driver->click (driver->centreOf (*mute));
    EXPECT_NE (processor().getParameterValue (Index::LowBandMute) >= 0.5f, wasMuted);
    const auto clickEnd = juce::Time::getMillisecondCounter() + 5000;

    while (! undoManager().canUndo() && juce::Time::getMillisecondCounter() < clickEnd)
        runMessageLoop (10);

    EXPECT_TRUE (undoManager().canUndo());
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
