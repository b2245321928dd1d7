// The host's bypass on the processor itself, as JUCE's wrappers call it: processBlockBypassed for
// a bypassed block, processBlock otherwise.

#include "BypassScenarios.h"

#include "MultibandCompressorParameterList.h"
#include "MultibandCompressorProcessor.h"

#include <gtest/gtest.h>

#include <memory>

using Index = MultibandCompressorParameterList::Index;

namespace
{
// Owns one processor, prepared at the given rate and block size with the given look-ahead.
struct Instance
{
    Instance (double rate, int blockSize, float lookAhead)
    {
        // Turned down, so that the processed signal is never the dry one.
        set (Index::OutputGain, -12.0f);
        set (Index::LookAhead, lookAhead);
        // The rate and block size are set before prepareToPlay so the processor sees them as a
        // host would give them.
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
    }

    void set (int index, float plainValue)
    {
        auto* p = processor->getHostParameter (index);
        // setValueNotifyingHost takes a 0 to 1 value, so the plain value is converted with the
        // parameter's own range.
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    int hostChannels() const { return processor->getTotalNumInputChannels(); }

    BypassScenarios::BlockRenderer renderer() { return BypassScenarios::rendererOf (*processor); }

    const std::unique_ptr<MultibandCompressorProcessor> processor = std::make_unique<MultibandCompressorProcessor>();
};
} // namespace

TEST (Bypass, TheBypassedOutputIsTheInputMovedByTheReportedLatency)
{
    for (const auto& c : BypassScenarios::settings())
    {
        SCOPED_TRACE (c.describe());
        Instance instance (c.rate, c.blockSize, c.lookAhead);
        const auto latency = instance.processor->getLatencySamples();
        // The latency is nonzero exactly when the look-ahead is nonzero.
        EXPECT_EQ (latency > 0, c.lookAhead > 0.0f);

        // The bypassed output must equal the input delayed by the reported latency, with zero
        // difference.
        EXPECT_EQ (BypassScenarios::bypassedOutputAgainstDelayedInput (instance.renderer(), instance.hostChannels(),
                                                                      c.rate, c.blockSize, latency),
                   0.0f);
    }
}

TEST (Bypass, ALookAheadChangedWhileBypassedMovesTheDryByTheNewLatency)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    Instance instance (rate, blockSize, 2.0f);
    // A look-ahead plain value of 2 at 48 kHz reports 239 samples of latency.
    ASSERT_EQ (instance.processor->getLatencySamples(), 239);

    // Bypassed throughout; the look-ahead goes from 5 to 2 ms a third of a second in.
    constexpr int changeBlock = (int) (rate / 3) / blockSize;
    int block = 0;
    const auto renderBypassed = [&instance, &block] (juce::AudioBuffer<float>& buffer, bool)
    {
        // The post-increment makes the change take effect at the start of block 31, before that
        // block is processed.
        if (block++ == changeBlock)
            instance.set (Index::LookAhead, 1.0f);

        juce::MidiBuffer midi;
        instance.processor->processBlockBypassed (buffer, midi);
    };

    const auto input = BypassScenarios::noise ((int) rate, 0.5f);
    // One second of noise at 0.5, with every block bypassed (the predicate always returns true).
    const auto output = BypassScenarios::render (input, instance.hostChannels(), blockSize, [] (int) { return true; },
                                                 renderBypassed);
    const auto changedAt = changeBlock * blockSize;

    // Before the change the dry signal is 239 samples late, from the block that has the change on 96.
    EXPECT_EQ (instance.processor->getLatencySamples(), 96);
    // Up to the change the output is the input delayed by 239 samples; from the change onward it
    // is delayed by 96.
    EXPECT_EQ (BypassScenarios::differenceFromDelayedInput (output, input, 239, 0, changedAt), 0.0f);
    EXPECT_EQ (BypassScenarios::differenceFromDelayedInput (output, input, 96, changedAt), 0.0f);
}

TEST (Bypass, LeavingABypassPlaysNothingOfTheAudioBeforeIt)
{
    for (const auto lookAhead : { 0.0f, 2.0f })
    {
        SCOPED_TRACE (lookAhead);
        Instance instance (48000.0, 512, lookAhead);
        // After the bypass ends, the output must hold nothing above this level from the audio
        // played before it.
        EXPECT_LT (BypassScenarios::peakAfterLeavingABypass (instance.renderer(), instance.hostChannels(), 48000.0, 512),
                   1.0e-5f); // -100 dBFS
    }
}

TEST (Bypass, SwitchingTheBypassDoesNotClick)
{
    for (const auto lookAhead : { 0.0f, 2.0f })
    {
        SCOPED_TRACE (lookAhead);
        Instance instance (48000.0, 512, lookAhead);
        const auto steps = BypassScenarios::switchingASine (instance.renderer(), instance.hostChannels(), 48000.0, 512);
        // The largest sample-to-sample step while switching stays below 1.25 times the sine's own
        // largest step.
        EXPECT_LT (steps.largest, 1.25f * steps.sinesOwn);
    }
}

TEST (Bypass, TheBypassIsNoEditOfThePreset)
{
    Instance instance (48000.0, 512, 0.0f);
    auto& presetManager = instance.processor->getPresetManager();
    // The flag is cleared so that only the switching below could set it.
    presetManager.presetModified = false;

    juce::MemoryBlock before, after;
    instance.processor->getStateInformation (before);

    BypassScenarios::switchingASine (instance.renderer(), instance.hostChannels(), 48000.0, 512);

    // Switching the bypass must neither mark the preset modified nor change the stored state
    // bytes.
    EXPECT_FALSE (presetManager.presetModified.load());
    instance.processor->getStateInformation (after);
    EXPECT_EQ (before, after);
}
