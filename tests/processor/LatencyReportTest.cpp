// The latency the host reads is the one the audio has, from the first block rendered with a new
// look-ahead, however late the processor's timer runs. The timer never runs in these tests
// unless a test ticks it: no message loop is dispatched.

#include "MultibandCompressorParameterList.h"
#include "MultibandCompressorProcessor.h"

#include <gtest/gtest.h>

#include <thread>

using Index = MultibandCompressorParameterList::Index;

namespace
{
class LatencyReportTest : public ::testing::Test
{
protected:
    void prepare (double rate)
    {
        processor.setRateAndBufferSizeDetails (rate, 512);
        processor.prepareToPlay (rate, 512);
    }

    void setLookAhead (float choice)
    {
        auto* p = processor.getHostParameter (Index::LookAhead);
        p->setValueNotifyingHost (p->convertTo0to1 (choice));
    }

    /** Plays an impulse at the first sample of the next blocks; where the output's first sound is. */
    int onsetOfAnImpulse()
    {
        juce::MidiBuffer midi;
        int onset = -1;

        for (int block = 0; block < 4 && onset < 0; ++block)
        {
            juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), 512);
            buffer.clear();

            if (block == 0)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, 0, 0.5f);

            processor.processBlock (buffer, midi);

            for (int i = 0; i < 512 && onset < 0; ++i)
                if (std::abs (buffer.getSample (0, i)) > 1.0e-4f)
                    onset = block * 512 + i;
        }

        return onset;
    }

    MultibandCompressorProcessor processor;
};
} // namespace

TEST_F (LatencyReportTest, ALookAheadSetOnTheMessageThreadIsReportedBeforeTheFirstBlockHasIt)
{
    prepare (48000.0);
    ASSERT_EQ (processor.getLatencySamples(), 0);

    for (const auto& [choice, latency] : { std::pair (2.0f, 239), std::pair (1.0f, 96), std::pair (0.0f, 0) })
    {
        SCOPED_TRACE (choice);
        setLookAhead (choice);
        EXPECT_EQ (processor.getLatencySamples(), latency);     // no block played, no timer tick
        EXPECT_EQ (onsetOfAnImpulse(), latency);               // and the audio has it from its first block
    }
}

TEST_F (LatencyReportTest, PreparingAndRestoringReportTheLatencyOfTheirLookAhead)
{
    prepare (48000.0);
    setLookAhead (2.0f);
    juce::MemoryBlock withLookAhead;
    processor.getStateInformation (withLookAhead);
    setLookAhead (0.0f);

    processor.setStateInformation (withLookAhead.getData(), (int) withLookAhead.getSize());
    EXPECT_EQ (processor.getLatencySamples(), 239);

    processor.releaseResources();
    prepare (96000.0);
    EXPECT_EQ (processor.getLatencySamples(), 479);
    EXPECT_EQ (onsetOfAnImpulse(), 479);
}

TEST_F (LatencyReportTest, ALookAheadSetFromAnotherThreadIsReportedByTheTimer)
{
    // Automation may arrive on the audio thread, which must not tell the host itself (that
    // posts a message): the timer does, on the message thread.
    prepare (48000.0);
    std::thread ([this] { setLookAhead (2.0f); }).join();
    EXPECT_EQ (processor.getLatencySamples(), 0);

    processor.timerCallback();
    EXPECT_EQ (processor.getLatencySamples(), 239);
    EXPECT_EQ (onsetOfAnImpulse(), 239);
}
