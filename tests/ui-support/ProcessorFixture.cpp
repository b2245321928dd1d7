/*
 * Wraps a newly built product processor and looks up its parameters two ways: by position or
 * identifier in the kernel's parameter list, and by identifier in the host-facing value-tree
 * state. Plain values are written through the host parameter with notification, as a host would
 * write them. publish writes straight into the kernel's output slots, as the processing side does.
 */
#include "ProcessorFixture.h"

#include "HostParameter.h"
#include "Parameter.h"
#include "ParameterBase.h"

#include <gtest/gtest.h>

namespace UITest
{
    ProcessorFixture::ProcessorFixture()
        : processor (std::make_unique<MultibandCompressorProcessor>())
    {
    }

    ProcessorFixture::~ProcessorFixture() = default;

    ParameterBase* ProcessorFixture::entry (int index) const
    {
        const auto& list = *processor->getKernel().parameterList;

        // This check also covers the -1 that indexOf returns for an unknown identifier, so that
        // case gives null.
        if (index < 0 || (size_t) index >= list.size())
            return nullptr;

        return list.entries[(size_t) index].get();
    }

    int ProcessorFixture::indexOf (const std::string& identifier) const
    {
        const auto& list = *processor->getKernel().parameterList;

        // Linear search in which the first match wins and null entries are skipped.
        for (size_t i = 0; i < list.size(); ++i)
            if (list.entries[i] != nullptr && list.entries[i]->identifier == identifier)
                return (int) i;

        return -1;
    }

    ParameterBase* ProcessorFixture::entry (const std::string& identifier) const
    {
        // EXPECT_NE records a failure but lets the test go on, so callers still receive the null.
        auto* found = entry (indexOf (identifier));
        EXPECT_NE (found, nullptr) << "no parameter-list entry " << identifier;
        return found;
    }

    Parameter* ProcessorFixture::parameter (const std::string& identifier) const
    {
        // The cast gives null both for a missing entry and for an entry that exists but is not a
        // Parameter.
        return dynamic_cast<Parameter*> (entry (identifier));
    }

    juce::RangedAudioParameter* ProcessorFixture::hostParameter (const std::string& identifier) const
    {
        return processor->getParameters().getParameter (juce::String (identifier));
    }

    void ProcessorFixture::setPlainValue (const std::string& identifier, float plainValue)
    {
        auto* host = hostParameter (identifier);
        // ASSERT_NE in a void helper returns only from this function; the calling test keeps
        // running with the failure recorded.
        ASSERT_NE (host, nullptr) << identifier;
        // convertTo0to1 maps the plain value through the parameter's own range, including any
        // skew.
        host->setValueNotifyingHost (host->convertTo0to1 (plainValue));
    }

    float ProcessorFixture::getPlainValue (const std::string& identifier) const
    {
        return HostParameter::getPlainValue (hostParameter (identifier));
    }

    void ProcessorFixture::publish (int index, std::initializer_list<float> values)
    {
        const auto slot = processor->getOutputSlot (index);
        ASSERT_TRUE (slot.hasValues()) << "index " << index << " publishes nothing";
        int i = 0;

        // Values beyond the slot's count are dropped, and a shorter list leaves the remaining
        // values untouched.
        for (auto v : values)
            if (i < slot.count)
                slot.values[i++].store (v, std::memory_order_relaxed);

        // Raised after the value stores with release order, matching how the flag is read
        // elsewhere.
        if (slot.changed != nullptr)
            slot.changed->store (true, std::memory_order_release);
    }
}
