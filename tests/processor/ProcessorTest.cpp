// The processor driven directly, as JUCE's wrappers drive it (the shared test main puts HOME
// in a temporary folder).

#include "MultibandCompressorDSPKernel.h"
#include "MultibandCompressorParameterList.h"
#include "MultibandCompressorProcessor.h"

#include <gtest/gtest.h>


using Index = MultibandCompressorParameterList::Index;

namespace
{
class ProcessorTest : public ::testing::Test
{
protected:
    void prepare (double rate, int block, int mainChannels = 2, int sideChannels = 2)
    {
        juce::AudioProcessor::BusesLayout layout;
        const auto mainSet = juce::AudioChannelSet::canonicalChannelSet (mainChannels);
        layout.inputBuses.add (mainSet);
        layout.inputBuses.add (sideChannels > 0 ? juce::AudioChannelSet::canonicalChannelSet (sideChannels)
                                                : juce::AudioChannelSet::disabled());
        layout.outputBuses.add (mainSet);
        ASSERT_TRUE (processor.setBusesLayout (layout));
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
    }

    void set (int index, float plainValue)
    {
        auto* p = processor.getHostParameter (index);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    MultibandCompressorDSPKernel& kernel() { return static_cast<MultibandCompressorDSPKernel&> (processor.getKernel()); }

    MultibandCompressorProcessor processor;
};

juce::AudioBuffer<float> noise (int channels, int length)
{
    juce::Random random (7);
    juce::AudioBuffer<float> b (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            b.setSample (c, i, (random.nextFloat() - 0.5f) * 0.8f);
    return b;
}
} // namespace

TEST_F (ProcessorTest, SmoothingLengthUsesTheSinglePrecisionConstant)
{
    prepare (44100.0, 512);
    EXPECT_EQ (kernel().smoothingLength.load(), 881u);
    EXPECT_EQ (kernel().parameterList->smoothingLength, 881u);

    prepare (48000.0, 512);
    EXPECT_EQ (kernel().smoothingLength.load(), 959u);
}

TEST_F (ProcessorTest, ChannelTablesHoldNullForChannelsABusLacks)
{
    juce::MidiBuffer midi;

    for (const auto& [mainChannels, sideChannels] : { std::pair { 1, 0 }, std::pair { 2, 1 }, std::pair { 2, 2 } })
    {
        prepare (48000.0, 256, mainChannels, sideChannels);
        auto buffer = noise (processor.getTotalNumInputChannels(), 256);
        processor.processBlock (buffer, midi);

        const auto& main = kernel().inputBuses.at (0);
        const auto& side = kernel().inputBuses.at (1);
        EXPECT_EQ (main.numChannels, mainChannels);
        EXPECT_EQ (side.numChannels, sideChannels);

        for (int c = 0; c < BusChannelPointers::maxChannels; ++c)
        {
            EXPECT_EQ (main.channels[(size_t) c] == nullptr, c >= mainChannels) << c;
            EXPECT_EQ (side.channels[(size_t) c] == nullptr, c >= sideChannels) << c;
        }
    }
}

TEST_F (ProcessorTest, LongBlocksAndNoteCutsRenderLikeShortBlocks)
{
    prepare (48000.0, 8192);
    set (Index::LowBandAboveThreshold, -30.0f);
    set (Index::MidBandAboveThreshold, -30.0f);

    MultibandCompressorProcessor other;
    other.setRateAndBufferSizeDetails (48000.0, 8192);
    other.prepareToPlay (48000.0, 8192);
    for (auto index : { (int) Index::LowBandAboveThreshold, (int) Index::MidBandAboveThreshold })
    {
        auto* p = other.getHostParameter (index);
        p->setValueNotifyingHost (p->convertTo0to1 (-30.0f));
    }

    const auto input = noise (4, 8192);

    // One 8192-sample block with note events at 100 and 5000 ...
    auto whole = input;
    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 100);
    notes.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 300);
    notes.addEvent (juce::MidiMessage::noteOff (1, 60), 5000);
    processor.processBlock (whole, notes);
    EXPECT_TRUE (notes.isEmpty()) << "the host buffer holds only the kernel's output events";

    // ... against the same samples in 512-sample blocks.
    juce::AudioBuffer<float> pieces (input);
    juce::MidiBuffer none;
    for (int start = 0; start < 8192; start += 512)
    {
        juce::AudioBuffer<float> view (pieces.getArrayOfWritePointers(), 4, start, 512);
        other.processBlock (view, none);
    }

    float worst = 0.0f, changed = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 8192; ++i)
        {
            worst = std::max (worst, std::abs (whole.getSample (c, i) - pieces.getSample (c, i)));
            changed = std::max (changed, std::abs (whole.getSample (c, i) - input.getSample (c, i)));
        }

    EXPECT_GT (changed, 1.0e-2f);
    EXPECT_LE (worst, 1.0e-4f);
}

TEST_F (ProcessorTest, CorrectionsFollowQueueRules)
{
    prepare (48000.0, 512);
    set (Index::LowBandFrequency, 250.0f);
    set (Index::HighBandFrequency, 2500.0f);
    processor.timerCallback();

    // Moving the high crossover below the low one drags the low one along at the next tick;
    // the low crossover's own change answers nothing (it is blocked while being pushed).
    set (Index::HighBandFrequency, 200.0f);
    const auto high = processor.getParameterValue (Index::HighBandFrequency);
    EXPECT_GT (processor.getParameterValue (Index::LowBandFrequency), high);
    processor.timerCallback();
    EXPECT_FLOAT_EQ (processor.getParameterValue (Index::LowBandFrequency),
                     processor.getHostParameter (Index::LowBandFrequency)->convertFrom0to1 (
                         processor.getHostParameter (Index::LowBandFrequency)->convertTo0to1 (high)));
    EXPECT_FLOAT_EQ (processor.getParameterValue (Index::HighBandFrequency), high);

    // Two corrections of one index before a tick: the later one wins.
    set (Index::LowBandBelowThreshold, -40.0f);
    set (Index::LowBandAboveThreshold, -20.0f);
    processor.timerCallback();
    set (Index::LowBandAboveThreshold, -45.0f);
    set (Index::LowBandAboveThreshold, -50.0f);
    processor.timerCallback();
    EXPECT_FLOAT_EQ (processor.getParameterValue (Index::LowBandBelowThreshold), -50.0f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (Index::BandSelector), 0.0f);
}

TEST_F (ProcessorTest, ReplacingTheStateQueuesNothingAndKeepsInconsistentValues)
{
    prepare (48000.0, 512);
    processor.timerCallback();

    auto state = processor.copyParameterState();
    for (auto child : state)
    {
        if (child.getProperty ("id") == "MidBandBelowThreshold")
            child.setProperty ("value", -8.0, nullptr);
        if (child.getProperty ("id") == "MidBandAboveThreshold")
            child.setProperty ("value", -20.0, nullptr);
    }

    processor.replaceParameterState (state);
    EXPECT_TRUE (processor.isQueueingEnabled());
    EXPECT_TRUE (kernel().resetPending.load());
    processor.timerCallback();

    EXPECT_FLOAT_EQ (processor.getParameterValue (Index::MidBandBelowThreshold), -8.0f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (Index::MidBandAboveThreshold), -20.0f);
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST_F (ProcessorTest, RandomisingKeepsTheCrossoversInOrder)
{
    prepare (48000.0, 512);

    for (int round = 0; round < 20; ++round)
    {
        processor.randomiseParameters();
        processor.timerCallback();
        EXPECT_LE (processor.getParameterValue (Index::LowBandFrequency),
                   processor.getParameterValue (Index::HighBandFrequency));
    }
}
