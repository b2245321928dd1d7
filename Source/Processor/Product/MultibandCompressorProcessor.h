#pragma once

#include "EffectProcessor.h"

#include <array>
#include <atomic>
#include <utility>

/**
    The product's processor: assembles the preset manager, the buses and the
    multiband compressor kernel, and keeps the parameters consistent with one
    another - crossovers in order, each band's lower threshold not above its
    upper one, the band selector following threshold edits and at most one
    band soloed. Its corrections reach the host from the timer, with gestures.
*/
class MultibandCompressorProcessor : public EffectProcessor
{
public:
    MultibandCompressorProcessor();
    ~MultibandCompressorProcessor() override;

    /** The product's editor window. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    /** Which band's solo is on, as last seen by the rules (read by the editor). */
    bool isBandSoloed (int band) const noexcept  { return soloStates[(size_t) band].load(); }

    static juce::AudioProcessor::BusesProperties createBuses();

protected:
    void applyParameterRules (int index, float newValue) override;

private:
    std::array<std::atomic<bool>, 3> soloStates {};
    const std::array<int, 3> soloParameterIndices;
    const std::array<std::pair<int, int>, 3> thresholdParameterPairs; // (below, above) per band

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorProcessor)
};
