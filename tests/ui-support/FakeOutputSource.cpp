#include "FakeOutputSource.h"

namespace UITest
{
    FakeOutputProcessor::FakeOutputProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : state (std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager, "Parameters", std::move (layout)))
    {
    }

    FakeOutputProcessor::~FakeOutputProcessor() = default;

    float* FakeOutputProcessor::addSlot (int parameterIndex, int count)
    {
        auto& slot = slots[parameterIndex];
        slot.values.assign ((size_t) count, 0.0f);
        return slot.values.data();
    }

    void FakeOutputProcessor::publish (int parameterIndex, std::initializer_list<float> values)
    {
        auto found = slots.find (parameterIndex);

        if (found == slots.end() || found->second.values.size() < values.size())
            addSlot (parameterIndex, (int) values.size());

        auto& slot = slots[parameterIndex];
        std::copy (values.begin(), values.end(), slot.values.begin());
        *slot.changed = true;
    }

    OutputSlot FakeOutputProcessor::getOutputSlot (int parameterIndex) const noexcept
    {
        auto found = slots.find (parameterIndex);

        if (found == slots.end())
            return {};

        auto& slot = const_cast<Slot&> (found->second);
        return { slot.values.data(), (int) slot.values.size(), slot.changed.get() };
    }
}
