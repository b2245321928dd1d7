/*
 * Builds the small parameter layouts the view tests use. For each spec it adds a matching JUCE
 * host parameter to a value-tree layout and an engine Parameter with the same identifier and
 * range. The finished layout then goes to a fake output processor. Lookups by identifier go to the
 * engine list in parameter() or to the processor state in host(), plain() and set(), so both sides
 * are keyed by the same string.
 */
#include "ViewTestSupport.h"

#include "HostParameter.h"

namespace ViewTest
{
    SmallLayout::SmallLayout (std::vector<ParameterSpec> parameterSpecs)
        : specs (std::move (parameterSpecs))
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        int index = 0;

        for (const auto& s : specs)
        {
            const juce::ParameterID id { juce::String (s.identifier), 1 };

            // A boolean defaults to true when defaultValue is at least 0.5. Integer ranges and
            // defaults are truncated to int. Floats use the spec's skew with a zero interval.
            if (s.kind == ParameterSpec::boolean)
                layout.add (std::make_unique<juce::AudioParameterBool> (id, s.identifier, s.defaultValue >= 0.5f));
            else if (s.kind == ParameterSpec::integer)
                layout.add (std::make_unique<juce::AudioParameterInt> (id, s.identifier, (int) s.minimum,
                                                                       (int) s.maximum, (int) s.defaultValue));
            else
                layout.add (std::make_unique<juce::AudioParameterFloat> (id, s.identifier,
                                                                         juce::NormalisableRange<float> (s.minimum, s.maximum, 0.0f, s.skew),
                                                                         s.defaultValue));

            ParameterDescriptor descriptor;
            descriptor.minimum = s.minimum;
            descriptor.maximum = s.maximum;
            // The engine index is the position in the spec list, so parameters()[i] matches
            // specs[i].
            engineParameters.push_back (std::make_unique<Parameter> (index++, s.identifier, descriptor, s.defaultValue, 1));
        }

        // The processor is created last, because the layout is moved into it once every parameter
        // has been added.
        processor = std::make_unique<UITest::FakeOutputProcessor> (std::move (layout));
    }

    SmallLayout::~SmallLayout() = default;

    Parameter* SmallLayout::parameter (const std::string& identifier) const
    {
        for (auto& p : engineParameters)
            if (p->identifier == identifier)
                return p.get();

        // An unknown identifier fails the current test but returns null rather than stopping it.
        ADD_FAILURE() << "no parameter " << identifier;
        return nullptr;
    }

    std::vector<Parameter*> SmallLayout::parameters() const
    {
        std::vector<Parameter*> result;

        for (auto& p : engineParameters)
            result.push_back (p.get());

        return result;
    }

    juce::RangedAudioParameter* SmallLayout::host (const std::string& identifier) const
    {
        return processor->getState().getParameter (juce::String (identifier));
    }

    float SmallLayout::plain (const std::string& identifier) const
    {
        // Returns the value in plain units, so tests compare against ranges such as -10..10 rather
        // than 0..1.
        return HostParameter::getPlainValue (host (identifier));
    }

    void SmallLayout::set (const std::string& identifier, float plainValue)
    {
        auto* h = host (identifier);
        // The host takes normalised values, so the plain value is converted to 0..1 before it is
        // sent.
        h->setValueNotifyingHost (h->convertTo0to1 (plainValue));
    }

    int countSubPaths (const juce::Path& path)
    {
        int count = 0;

        // Counts only startNewSubPath elements, so a path with one moveTo and many lineTo calls
        // counts as 1.
        for (juce::Path::Iterator it (path); it.next();)
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
                ++count;

        return count;
    }
}
