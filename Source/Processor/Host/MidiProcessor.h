#pragma once

#include "PluginProcessor.h"

class MidiKernel;

/**
    Adds the MIDI hand-over in both directions: incoming events reach the kernel's
    MIDI layer with their time stamps, and the kernel's outgoing events are
    returned to the host.
*/
class MidiProcessor : public PluginProcessor
{
public:
    MidiProcessor (std::unique_ptr<DSPKernel> kernel, std::string productCode,
                   std::unique_ptr<PresetManager> presetManager, const BusesProperties& buses);
    ~MidiProcessor() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    bool supportsMPE() const override;
    bool wantsMidiNoteListener() const override;
    void handleMidiMessage (const juce::MidiMessageMetadata& message, int64_t timeOffset) override;
    void renderSubBlock (juce::AudioBuffer<float>& buffer, int64_t length, int64_t start) override;
    void resetKernel() override;
    void collectOutputMidi (juce::MidiBuffer& midi) override;

    virtual void handleXYControllerX (float value);
    virtual void handleXYControllerY (float value);
    virtual bool needsOutputChannelTable() const;

protected:

    /** The kernel's MIDI layer (null when the kernel has none). */
    MidiKernel* const midiKernel;

private:
    std::vector<float*> outputChannelTable;
};
