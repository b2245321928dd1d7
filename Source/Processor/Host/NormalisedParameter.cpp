/*
 * A RangedAudioParameter whose stored state is the normalised value. setValue clamps it to 0..1
 * and stores both it and the plain value derived through the range, so getValue returns exactly
 * what was set. The two public constructors, continuous and whole-numbered, delegate to a private
 * one that takes the wholeNumbered flag. The whole-numbered range maps linearly and rounds when
 * snapping. Text goes through the range in both directions, with an optional function for display.
 */
#include "NormalisedParameter.h"

#include "SafeNumber.h"

#include <cmath>

NormalisedParameter::NormalisedParameter (const juce::ParameterID& id, const juce::String& parameterName,
                                          juce::NormalisableRange<float> r, float defaultPlainValue,
                                          TextFunction toText)
    : NormalisedParameter (id, parameterName, std::move (r), defaultPlainValue, false, std::move (toText))
{
}

NormalisedParameter::NormalisedParameter (const juce::ParameterID& id, const juce::String& parameterName,
                                          int minimum, int maximum, int defaultPlainValue, TextFunction toText)
    : NormalisedParameter (id, parameterName, wholeNumberRange (minimum, maximum), (float) defaultPlainValue, true,
                           std::move (toText))
{
}

// Members are initialised in declaration order, so range is ready before convertTo0to1 uses it for
// the default.
NormalisedParameter::NormalisedParameter (const juce::ParameterID& id, const juce::String& parameterName,
                                          juce::NormalisableRange<float> r, float defaultPlainValue,
                                          bool isWholeNumbered, TextFunction toText)
    : juce::RangedAudioParameter (id, parameterName),
      range (std::move (r)),
      wholeNumbered (isWholeNumbered),
      valueToText (std::move (toText)),
      defaultNormalised (convertTo0to1 (defaultPlainValue)),
      normalisedValue (defaultNormalised),
      plainValue (range.snapToLegalValue (defaultPlainValue))
{
    static_assert (std::atomic<float>::is_always_lock_free, "the audio thread may set a parameter");
}

NormalisedParameter::~NormalisedParameter() = default;

juce::NormalisableRange<float> NormalisedParameter::wholeNumberRange (int minimum, int maximum)
{
    // The same mapping, snapping and interval as juce::AudioParameterInt.
    juce::NormalisableRange<float> r { (float) minimum, (float) maximum,
                                       [] (float start, float end, float v) { return juce::jlimit (start, end, v * (end - start) + start); },
                                       [] (float start, float end, float v) { return juce::jlimit (0.0f, 1.0f, (v - start) / (end - start)); },
                                       [] (float start, float end, float v) { return (float) juce::roundToInt (juce::jlimit (start, end, v)); } };
    r.interval = 1.0f;
    return r;
}

float NormalisedParameter::getValue() const
{
    return normalisedValue.load (std::memory_order_relaxed);
}

void NormalisedParameter::setValue (float newValue)
{
    // NaN is ignored and leaves both values unchanged; infinities clamp to 0 or 1.
    if (std::isnan (newValue))
        return;

    const auto normalised = juce::jlimit (0.0f, 1.0f, newValue);
    normalisedValue.store (normalised, std::memory_order_relaxed);
    // The base class's conversion snaps, so on a whole-numbered 0..10 range a set of 0.29 keeps
    // 0.29 and stores plain 3.
    plainValue.store (convertFrom0to1 (normalised), std::memory_order_relaxed);
}

float NormalisedParameter::getDefaultValue() const
{
    return defaultNormalised;
}

int NormalisedParameter::getNumSteps() const
{
    // For example, 0..10 gives 11 steps.
    if (wholeNumbered)
        return (int) range.getRange().getLength() + 1;

    return juce::RangedAudioParameter::getNumSteps();
}

juce::String NormalisedParameter::getText (float normalised, int) const
{
    // Shows the snapped plain value, so 0.29 on a whole-numbered 0..10 range reads as 3.
    return valueToText != nullptr ? valueToText (convertFrom0to1 (normalised)) : juce::String (convertFrom0to1 (normalised));
}

float NormalisedParameter::getValueForText (const juce::String& text) const
{
    // A host's typed text: the number it starts with (0 when none), whole for a whole-numbered
    // parameter, as JUCE's own parameters read it.
    auto plain = SafeNumber::parseLeading (text).value_or (0.0);

    // trunc drops the fraction towards zero: 7.9 gives 7 and -2.5 gives -2.
    if (wholeNumbered)
        plain = std::trunc (plain);

    // Out-of-range text is clamped on conversion; for example, 15 on 0..10 gives 1.
    return convertTo0to1 ((float) plain);
}
