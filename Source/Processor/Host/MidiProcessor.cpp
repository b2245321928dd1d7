/*
 * Connects the plug-in processor to a kernel that may carry a MIDI layer. Incoming events go
 * through the base handler, and each sub-block is rendered by one kernel call for bus 0. After
 * rendering, the kernel's packed output events are unpacked into the host's MIDI buffer and the
 * kernel's list is cleared. midiKernel is null when the kernel is not a MidiKernel, and output
 * collection then does nothing.
 */
#include "MidiProcessor.h"

#include "MidiKernel.h"

MidiProcessor::MidiProcessor (std::unique_ptr<DSPKernel> kernelToUse, std::string code,
                              std::unique_ptr<PresetManager> manager, const BusesProperties& buses)
    : PluginProcessor (std::move (kernelToUse), std::move (code), std::move (manager), buses),
      midiKernel (dynamic_cast<MidiKernel*> (kernel.get()))
{
}

MidiProcessor::~MidiProcessor() = default;

bool MidiProcessor::supportsMPE() const            { return true; }
bool MidiProcessor::wantsMidiNoteListener() const  { return true; }
void MidiProcessor::handleXYControllerX (float)    {}
void MidiProcessor::handleXYControllerY (float)    {}
bool MidiProcessor::needsOutputChannelTable() const { return false; }

void MidiProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Sized here so the audio thread never allocates for it.
    outputChannelTable.assign ((size_t) juce::jmax (2, getTotalNumOutputChannels()), nullptr);
    PluginProcessor::prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
}

void MidiProcessor::handleMidiMessage (const juce::MidiMessageMetadata& message, int64_t timeOffset)
{
    PluginProcessor::handleMidiMessage (message, timeOffset);
}

void MidiProcessor::renderSubBlock (juce::AudioBuffer<float>& buffer, int64_t length, int64_t start)
{
    // Only subclasses that return true fill the pointer table; it is refilled every sub-block from
    // the current buffer.
    if (needsOutputChannelTable())
    {
        // Slots beyond the buffer's channel count are left as they were.
        const auto channels = juce::jmin ((int) outputChannelTable.size(), buffer.getNumChannels());

        for (int c = 0; c < channels; ++c)
            outputChannelTable[(size_t) c] = buffer.getWritePointer (c);

        kernel->outputChannelTable = outputChannelTable.data();
    }

    kernel->process ((uint64_t) length, (uint64_t) start, 0);
}

void MidiProcessor::resetKernel()
{
    kernel->resetAll();
}

void MidiProcessor::collectOutputMidi (juce::MidiBuffer& midi)
{
    if (midiKernel == nullptr)
        return;

    for (const auto event : midiKernel->outputEvents)
    {
        // Each event holds the MIDI bytes in its low three bytes, status lowest, and the sample
        // offset from bit 32 up; for example, 0x0000001000403C90 gives note-on 90 3C 40 at sample
        // 16.
        const juce::uint8 bytes[] = { (juce::uint8) (event & 0xff),
                                      (juce::uint8) ((event >> 8) & 0xff),
                                      (juce::uint8) ((event >> 16) & 0xff) };
        const auto length = juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]);

        // Messages whose length, judged by the status byte, is neither 2 nor 3 are dropped.
        if (length == 2 || length == 3)
            midi.addEvent (bytes, length, (int) (event >> 32));
    }

    // The list is cleared after each collection, so an event is never sent twice.
    midiKernel->outputEvents.clear();
}
