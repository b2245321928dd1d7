/*
 * Keeps published output values per parameter index in a map of slots. Each slot owns a heap array
 * of atomic floats and a separately allocated change flag. publish fills a slot and raises its
 * flag, and getOutputSlot hands out raw pointers into that same storage.
 */
#include "FakeOutputSource.h"

namespace UITest
{
    FakeOutputProcessor::FakeOutputProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : state (std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager, "Parameters", std::move (layout)))
    {
    }

    FakeOutputProcessor::~FakeOutputProcessor() = default;

    std::atomic<float>* FakeOutputProcessor::addSlot (int parameterIndex, int count)
    {
        auto& slot = slots[parameterIndex];
        // A second call for the same index replaces the value array but keeps the existing change
        // flag.
        slot.values = std::make_unique<std::atomic<float>[]> ((size_t) count);
        slot.count = count;

        for (int i = 0; i < count; ++i)
            slot.values[(size_t) i].store (0.0f);

        return slot.values.get();
    }

    void FakeOutputProcessor::publish (int parameterIndex, std::initializer_list<float> values)
    {
        auto found = slots.find (parameterIndex);

        // The slot is only rebuilt when it is missing or too small. A shorter list overwrites the
        // leading values and leaves the rest: with count 3, publishing {1, 2} keeps the third
        // value.
        if (found == slots.end() || (size_t) found->second.count < values.size())
            addSlot (parameterIndex, (int) values.size());

        auto& slot = slots[parameterIndex];
        size_t i = 0;

        for (const auto value : values)
            slot.values[i++].store (value, std::memory_order_relaxed);

        // The release store after relaxed value stores means a reader that acquires the flag also
        // sees the new values.
        slot.changed->store (true, std::memory_order_release);
    }

    OutputSlot FakeOutputProcessor::getOutputSlot (int parameterIndex) const noexcept
    {
        auto found = slots.find (parameterIndex);

        // An unknown index gives an empty OutputSlot, not a new slot.
        if (found == slots.end())
            return {};

        auto& slot = const_cast<Slot&> (found->second);
        return { slot.values.get(), slot.count, slot.changed.get() };
    }
}
