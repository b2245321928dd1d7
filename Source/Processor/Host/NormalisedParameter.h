#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

/**
    A host parameter (continuous or whole-numbered) that holds its normalised value exactly as
    it was last set, by the host, the editor or a restored state, and derives its plain value
    from it.

    JUCE's float and integer parameters keep the plain value and work the normalised one out
    again when asked: a host that sets 0.1234 on a parameter whose range maps in thousandths,
    or 0.29 on a three-way choice, reads 0.123 or 0.5 back, and after a project is reopened its
    automation lane and the plug-in disagree. Here the host reads what it set; the plain value
    is the range's (snapped) value for it, as with JUCE's classes.

    Thread safety: the two values are atomics; setValue() may come from any thread.
*/
class NormalisedParameter : public juce::RangedAudioParameter
{
public:
    /** The text of a plain value. */
    using TextFunction = std::function<juce::String (float plainValue)>;

    /** A continuous parameter over the given range. */
    NormalisedParameter (const juce::ParameterID& id, const juce::String& parameterName,
                         juce::NormalisableRange<float> range, float defaultPlainValue,
                         TextFunction valueToText);

    /** A whole-numbered parameter from minimum to maximum (as juce::AudioParameterInt). */
    NormalisedParameter (const juce::ParameterID& id, const juce::String& parameterName,
                         int minimum, int maximum, int defaultPlainValue, TextFunction valueToText);

    ~NormalisedParameter() override;

    /** The plain value: the range's value for the normalised one (the default's plain value
        exactly until the parameter is first set). */
    float get() const noexcept                      { return plainValue.load (std::memory_order_relaxed); }

    //==============================================================================
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    NormalisedParameter (const juce::ParameterID&, const juce::String&, juce::NormalisableRange<float>,
                         float defaultPlainValue, bool wholeNumbered, TextFunction);

    static juce::NormalisableRange<float> wholeNumberRange (int minimum, int maximum);

    const juce::NormalisableRange<float> range;
    const bool wholeNumbered;
    const TextFunction valueToText;
    const float defaultNormalised;
    std::atomic<float> normalisedValue;
    std::atomic<float> plainValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NormalisedParameter)
};
