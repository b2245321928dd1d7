#pragma once

#include "MultibandCompressorProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

class ParameterBase;
class Parameter;

namespace UITest
{
    /**
        The product's processor, as the editor sees it: its value-tree state
        holds the real parameter layout (booleans are AudioParameterBool,
        integers AudioParameterInt) and its kernel publishes the output slots.
        Containers built through ContainerBuilder bind to it.
    */
    class ProcessorFixture
    {
    public:
        ProcessorFixture();
        ~ProcessorFixture();

        MultibandCompressorProcessor& getProcessor() noexcept     { return *processor; }
        juce::AudioProcessorValueTreeState& getState() noexcept  { return processor->getParameters(); }

        /** The parameter-list entry of an identifier (a Parameter or a display entry); fails the test when absent. */
        ParameterBase* entry (const std::string& identifier) const;
        /** The entry of an index, or null. */
        ParameterBase* entry (int index) const;
        /** The entry of an identifier as a host Parameter, or null. */
        Parameter* parameter (const std::string& identifier) const;
        int indexOf (const std::string& identifier) const;

        /** The host parameter of an identifier (never null for a host parameter). */
        juce::RangedAudioParameter* hostParameter (const std::string& identifier) const;

        /** Sets a plain value through the host parameter, as the host would (with notification). */
        void setPlainValue (const std::string& identifier, float plainValue);
        float getPlainValue (const std::string& identifier) const;

        /** Writes published values into the kernel's output slot of an index and raises its change flag. */
        void publish (int index, std::initializer_list<float> values);

    private:
        std::unique_ptr<MultibandCompressorProcessor> processor;
    };
}
