#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/**
    The values the kernel publishes for one parameter index: an array of
    `count` atomic values and an atomic change flag. The audio thread stores
    them without a lock (a value before its flag, the flag with release); the
    editor loads them on the message thread (the flag with acquire before the
    value, where the two must agree). Either pointer may be null: always check
    before use.
*/
struct OutputSlot
{
    std::atomic<float>* values = nullptr;
    int count = 0;
    std::atomic<bool>* changed = nullptr;

    bool hasValues() const noexcept   { return values != nullptr && count > 0; }
};

/**
    How containers reach the kernel's published values: the plug-in processor
    implements it (a test may implement it on a stand-in processor). Pointers
    stay valid while the implementer lives.
*/
class OutputSlotSource
{
public:
    virtual ~OutputSlotSource() = default;

    /** The slot of an index; an empty slot (null pointers) for an index that publishes nothing. */
    virtual OutputSlot getOutputSlot (int parameterIndex) const noexcept = 0;

    /** The source behind a value-tree state's processor, or null when it has none. */
    static OutputSlotSource* find (juce::AudioProcessorValueTreeState& state) noexcept
    {
        return dynamic_cast<OutputSlotSource*> (&state.processor);
    }

    /** The slot of an index through a state's processor (empty when there is no source). */
    static OutputSlot find (juce::AudioProcessorValueTreeState& state, int parameterIndex) noexcept
    {
        if (auto* source = find (state))
            return source->getOutputSlot (parameterIndex);

        return {};
    }
};
