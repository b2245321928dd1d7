#pragma once

#include "OutputSlotSource.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <memory>

namespace UITest
{
    /**
        A stand-in processor for containers that only need a value-tree state
        and published values: its state holds the parameters a test adds, and
        it publishes whatever slots the test gives it.
    */
    class FakeOutputProcessor : public juce::AudioProcessor,
                                public OutputSlotSource
    {
    public:
        explicit FakeOutputProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout = {});
        ~FakeOutputProcessor() override;

        juce::AudioProcessorValueTreeState& getState() noexcept  { return *state; }

        /** Gives an index a slot of count values (all 0) and a change flag. */
        std::atomic<float>* addSlot (int parameterIndex, int count);
        /** Writes values into an index's slot (created when missing) and raises its flag. */
        void publish (int parameterIndex, std::initializer_list<float> values);

        OutputSlot getOutputSlot (int parameterIndex) const noexcept override;

        //==============================================================================
        const juce::String getName() const override                { return "FakeOutputProcessor"; }
        void prepareToPlay (double, int) override                  {}
        void releaseResources() override                           {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        using juce::AudioProcessor::processBlock;
        double getTailLengthSeconds() const override               { return 0.0; }
        bool acceptsMidi() const override                          { return false; }
        bool producesMidi() const override                         { return false; }
        juce::AudioProcessorEditor* createEditor() override        { return nullptr; }
        bool hasEditor() const override                            { return false; }
        int getNumPrograms() override                              { return 1; }
        int getCurrentProgram() override                           { return 0; }
        void setCurrentProgram (int) override                      {}
        const juce::String getProgramName (int) override           { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override     {}
        void setStateInformation (const void*, int) override       {}

    private:
        struct Slot
        {
            std::unique_ptr<std::atomic<float>[]> values;
            int count = 0;
            std::unique_ptr<std::atomic<bool>> changed = std::make_unique<std::atomic<bool>> (false);
        };

        juce::UndoManager undoManager;
        std::unique_ptr<juce::AudioProcessorValueTreeState> state;
        std::map<int, Slot> slots;
    };
}
