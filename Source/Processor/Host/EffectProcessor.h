#pragma once

#include "MidiProcessor.h"

class FilterDSPKernel;

/**
    The processor of an effect: fills the kernel's per-bus channel tables from the
    host buffer for every sub-block and lets the kernel render once per output bus.

    The tables are sized in prepareToPlay (one per bus, every channel slot the bus
    lacks set to null), so the audio thread only writes pointers.
*/
class EffectProcessor : public MidiProcessor
{
public:
    EffectProcessor (std::unique_ptr<DSPKernel> kernel, std::string productCode,
                     std::unique_ptr<PresetManager> presetManager, const BusesProperties& buses);
    ~EffectProcessor() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    bool supportsMPE() const override;
    bool wantsMidiNoteListener() const override;
    void renderSubBlock (juce::AudioBuffer<float>& buffer, int64_t length, int64_t start) override;
    void handleXYControllerX (float value) override;
    void handleXYControllerY (float value) override;
    bool needsOutputChannelTable() const override;


private:
    void fillTables (juce::AudioBuffer<float>& buffer);

    FilterDSPKernel* const effectKernel;
};
