/*
 * Declares one stereo main input, a stereo sidechain input and a stereo output, and creates the
 * processor for the host.
 */
#include "MultibandCompressorProcessor.h"

MultibandCompressorProcessor::MultibandCompressorProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

// The main output may be mono or stereo, and the main input must match it; the sidechain is not
// checked.
bool MultibandCompressorProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto out = layout.getMainOutputChannelSet();
    return (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo())
        && layout.getMainInputChannelSet() == out;
}

// Each call returns a new instance to the caller.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MultibandCompressorProcessor();
}
