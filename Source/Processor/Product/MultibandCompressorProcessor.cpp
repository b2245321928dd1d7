/*
 * Builds the processor from the multiband kernel, a preset manager holding the embedded factory
 * presets and the three buses. applyParameterRules reacts to each parameter change by queueing
 * corrections to related parameters, and it records which band is soloed for the editor. Threshold
 * and solo indices are kept as per-band arrays in low, mid, high order, so a band number from 0 to
 * 2 selects a band's parameters.
 */
#include "MultibandCompressorProcessor.h"

#include "BinaryData.h"
#include "MultibandCompressorDSPKernel.h"
#include "MultibandCompressorEditor.h"
#include "MultibandCompressorParameterList.h"
#include "PresetParser.h"

#include <cmath>

using Index = MultibandCompressorParameterList::Index;

namespace
{
// The factory presets come from the zip embedded in BinaryData.
std::unique_ptr<PresetManager> createPresetManager()
{
    return std::make_unique<PresetManager> ("mbcprs", BinaryData::FactoryPresets_zip, BinaryData::FactoryPresets_zipSize,
                                            "INIT", std::make_unique<PresetParser>());
}
} // namespace

juce::AudioProcessor::BusesProperties MultibandCompressorProcessor::createBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

// The array order fixes the band numbering: 0 is low, 1 is mid and 2 is high.
MultibandCompressorProcessor::MultibandCompressorProcessor()
    : EffectProcessor (std::make_unique<MultibandCompressorDSPKernel>(), "kalvmbcp", createPresetManager(), createBuses()),
      soloParameterIndices { Index::LowBandSolo, Index::MidBandSolo, Index::HighBandSolo },
      thresholdParameterPairs { std::make_pair ((int) Index::LowBandBelowThreshold, (int) Index::LowBandAboveThreshold),
                                std::make_pair ((int) Index::MidBandBelowThreshold, (int) Index::MidBandAboveThreshold),
                                std::make_pair ((int) Index::HighBandBelowThreshold, (int) Index::HighBandAboveThreshold) }
{
    // The host learns the band selector's value with the first timer tick.
    storeQueuedChange (Index::BandSelector, getParameterValue (Index::BandSelector));
}

// The timer is stopped before this class's members, including the solo states, are destroyed.
MultibandCompressorProcessor::~MultibandCompressorProcessor()
{
    stopProcessorTimer();
}

juce::AudioProcessorEditor* MultibandCompressorProcessor::createEditor()
{
    // The editor reads solo states through this callback, which captures this processor.
    return new MultibandCompressorEditor (*this, [this] (int band) { return isBandSoloed (band); });
}

bool MultibandCompressorProcessor::hasEditor() const
{
    return true;
}

// Rule 1 never returns early, so a threshold edit also reaches rule 3. In rule 2, if the low
// crossover is 800 and the high one is moved to 500, the low crossover is queued to 500.
void MultibandCompressorProcessor::applyParameterRules (int index, float v)
{
    // 1. The band selector follows threshold edits.
    for (int band = 0; band < 3; ++band)
        if (index == thresholdParameterPairs[(size_t) band].first || index == thresholdParameterPairs[(size_t) band].second)
            storeQueuedChange (Index::BandSelector, (float) band);

    // 2. Crossovers stay in order; the one being moved pushes the other along.
    if (index == Index::HighBandFrequency && getParameterValue (Index::LowBandFrequency) > v)
        queueParameterChange (Index::LowBandFrequency, v, Index::HighBandFrequency);
    else if (index == Index::LowBandFrequency && v > getParameterValue (Index::HighBandFrequency))
        queueParameterChange (Index::HighBandFrequency, v, Index::LowBandFrequency);

    // 3. Per band: thresholds in order, exclusive solo.
    for (int band = 0; band < 3; ++band)
    {
        // The loop returns at the first index that matches, because each index belongs to at most
        // one band.
        const auto [below, above] = thresholdParameterPairs[(size_t) band];
        const auto solo = soloParameterIndices[(size_t) band];

        if (index == above)
        {
            if (getParameterValue (below) > v)
                queueParameterChange (below, v, above);
            return;
        }

        if (index == below)
        {
            if (v > getParameterValue (above))
                queueParameterChange (above, v, below);
            return;
        }

        if (index == solo)
        {
            // Rounding makes 0.5 and above count as on and anything below count as off.
            if (std::round (v) != 0.0f)
            {
                for (int other = 0; other < 3; ++other)
                {
                    if (other == band)
                        continue;

                    // Each other band is cleared both in the local state and in a queued change to
                    // its solo parameter.
                    soloStates[(size_t) other] = false;
                    storeQueuedChange (soloParameterIndices[(size_t) other], 0.0f);
                }

                soloStates[(size_t) band] = true;
            }
            else
            {
                // Turning a solo off changes only this band and leaves the others as they are.
                soloStates[(size_t) band] = false;
            }

            return;
        }
    }
}

// The host calls this to create the plugin, and the caller owns the returned object.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MultibandCompressorProcessor();
}
