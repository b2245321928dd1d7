/*
 * Runs an effect kernel through the MIDI processor. The constructor and prepareToPlay size the
 * kernel's input and output bus tables to the processor's bus counts, capped at
 * FilterDSPKernel::maxBuses. Each sub-block, fillTables points every table entry at the host
 * buffer's channels, then the kernel is called once per output bus. The overrides turn off MPE and
 * the note listener, make both XY handlers do nothing, and turn off the base class's output
 * channel table.
 */
#include "EffectProcessor.h"

#include "FilterDSPKernel.h"

EffectProcessor::EffectProcessor (std::unique_ptr<DSPKernel> kernelToUse, std::string code,
                                  std::unique_ptr<PresetManager> manager, const BusesProperties& buses)
    : MidiProcessor (std::move (kernelToUse), std::move (code), std::move (manager), buses),
      effectKernel (dynamic_cast<FilterDSPKernel*> (kernel.get()))
{
    // In release builds a null effectKernel leaves the tables unsized, and renderSubBlock returns
    // at once.
    jassert (effectKernel != nullptr);

    if (effectKernel != nullptr)
    {
        effectKernel->inputBuses.resize ((size_t) juce::jmin ((int) FilterDSPKernel::maxBuses, getBusCount (true)));
        effectKernel->outputBuses.resize ((size_t) juce::jmin ((int) FilterDSPKernel::maxBuses, getBusCount (false)));
    }
}

EffectProcessor::~EffectProcessor() = default;

bool EffectProcessor::supportsMPE() const              { return false; }
bool EffectProcessor::wantsMidiNoteListener() const    { return false; }
void EffectProcessor::handleXYControllerX (float)      {}
void EffectProcessor::handleXYControllerY (float)      {}
bool EffectProcessor::needsOutputChannelTable() const  { return false; }

void EffectProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    if (effectKernel != nullptr)
    {
        // assign rather than resize: every table is replaced with a default-constructed entry, so
        // pointers from an earlier layout do not survive.
        effectKernel->inputBuses.assign ((size_t) juce::jmin ((int) FilterDSPKernel::maxBuses, getBusCount (true)), {});
        effectKernel->outputBuses.assign ((size_t) juce::jmin ((int) FilterDSPKernel::maxBuses, getBusCount (false)), {});
    }

    MidiProcessor::prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
}

void EffectProcessor::fillTables (juce::AudioBuffer<float>& buffer)
{
    const auto mainOutputChannels = getMainBusNumOutputChannels();

    const auto fill = [&buffer] (BusChannelPointers& table, const Bus* bus, int channelLimit)
    {
        // An absent or disabled bus contributes no channels; its table ends up all nulls with a
        // count of 0.
        const auto busChannels = bus != nullptr && bus->isEnabled() ? bus->getNumberOfChannels() : 0;
        const auto offset = bus != nullptr ? bus->getChannelIndexInProcessBlockBuffer (0) : 0;
        // For example, a stereo output bus while the main output has one channel gives usable = 1.
        const auto usable = juce::jmin (busChannels, channelLimit, (int) BusChannelPointers::maxChannels);

        table.channels.fill (nullptr);

        // Channels past the buffer's end stay null but still count in numChannels.
        for (int c = 0; c < usable; ++c)
            if (offset + c < buffer.getNumChannels())
                table.channels[(size_t) c] = buffer.getWritePointer (offset + c);

        table.numChannels = usable;
    };

    for (size_t b = 0; b < effectKernel->inputBuses.size(); ++b)
        fill (effectKernel->inputBuses[b], getBus (true, (int) b), BusChannelPointers::maxChannels);

    // Output tables are capped at the main output's channel count; input tables are capped only by
    // the table size.
    for (size_t b = 0; b < effectKernel->outputBuses.size(); ++b)
        fill (effectKernel->outputBuses[b], getBus (false, (int) b), mainOutputChannels);
}

void EffectProcessor::renderSubBlock (juce::AudioBuffer<float>& buffer, int64_t length, int64_t start)
{
    if (effectKernel == nullptr || length <= 0)
        return;

    // Output channels beyond the main input's are silent (never with the accepted layouts).
    const auto mainIn = getMainBusNumInputChannels();
    const auto mainOut = getMainBusNumOutputChannels();

    // For example, mono in and stereo out clears channel 1 before the kernel runs.
    for (int c = mainIn; c < mainOut && c < buffer.getNumChannels(); ++c)
        buffer.clear (c, 0, buffer.getNumSamples());

    fillTables (buffer);

    // The bus index is the third argument, so each output bus is rendered by its own call over the
    // same sub-block.
    for (size_t b = 0; b < effectKernel->outputBuses.size(); ++b)
        kernel->process ((uint64_t) length, (uint64_t) start, (int32_t) b);
}
