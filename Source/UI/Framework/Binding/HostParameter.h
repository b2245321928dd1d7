#pragma once

#include "NormalisedParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

/**
    Small helpers the controls use to read and write the host parameters of
    the value-tree state in plain (display) units. Every helper accepts null
    and then does nothing (or returns 0).

    Message thread (the host is notified from there).
*/
namespace HostParameter
{
    /** The current plain value of a parameter, 0 for null. The standard parameter classes
        give the value they hold (a value set in plain units, such as the default, reads back
        exactly); others go through their normalised value. */
    inline float getPlainValue (const juce::RangedAudioParameter* parameter)
    {
        if (parameter == nullptr)
            return 0.0f;

        if (auto* normalisedParameter = dynamic_cast<const NormalisedParameter*> (parameter))
            return normalisedParameter->get();

        if (auto* floatParameter = dynamic_cast<const juce::AudioParameterFloat*> (parameter))
            return floatParameter->get();

        if (auto* intParameter = dynamic_cast<const juce::AudioParameterInt*> (parameter))
            return (float) intParameter->get();

        if (auto* boolParameter = dynamic_cast<const juce::AudioParameterBool*> (parameter))
            return boolParameter->get() ? 1.0f : 0.0f;

        return parameter->convertFrom0to1 (parameter->getValue());
    }

    /** Assigns a plain value: nothing when it equals the current value, otherwise it is
        limited to the parameter's range, converted to 0..1 and set with host notification. */
    inline void assign (juce::RangedAudioParameter* parameter, float plainValue)
    {
        if (parameter == nullptr || std::isnan (plainValue))
            return;

        const auto& range = parameter->getNormalisableRange();
        const float limited = juce::jlimit (range.start, range.end, plainValue);

        if (limited == getPlainValue (parameter))
            return;

        parameter->setValueNotifyingHost (parameter->convertTo0to1 (limited));
    }

    /** Assigns a plain value snapped to the parameter's range and interval, as the views do
        outside a slider: the host is told unless the normalised value is approximately
        unchanged. No gesture is begun or ended; the caller decides about undo steps. */
    inline void assignSnapped (juce::RangedAudioParameter* parameter, float plainValue)
    {
        if (parameter == nullptr)
            return;

        const auto& range = parameter->getNormalisableRange();
        const auto snapped = range.snapToLegalValue (juce::jlimit (range.start, range.end, plainValue));
        const auto normalised = parameter->convertTo0to1 (snapped);

        if (! juce::approximatelyEqual (parameter->getValue(), normalised))
            parameter->setValueNotifyingHost (normalised);
    }

    /** Assigns a normalised (0..1) value, snapped to the parameter's legal values. */
    inline void assignNormalised (juce::RangedAudioParameter* parameter, float normalised)
    {
        if (parameter == nullptr)
            return;

        const auto& range = parameter->getNormalisableRange();
        assign (parameter, range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised))));
    }

    /** Starts a new undo step when the state has an undo manager. */
    inline void beginUndoTransaction (juce::AudioProcessorValueTreeState* state)
    {
        if (state != nullptr && state->undoManager != nullptr)
            state->undoManager->beginNewTransaction();
    }
}

namespace HostParameter
{
    /** Connects a control that listens to its parameter: registers the listener for the
        parameter's changes and hands it the current plain value at once. Returns the host
        parameter, or null (and registers nothing) when the state does not hold it. */
    inline juce::RangedAudioParameter* attachListener (juce::AudioProcessorValueTreeState& state,
                                                       const juce::String& parameterID,
                                                       juce::AudioProcessorValueTreeState::Listener& listener)
    {
        auto* hostParameter = state.getParameter (parameterID);

        if (hostParameter == nullptr)
            return nullptr;

        state.addParameterListener (parameterID, &listener);
        listener.parameterChanged (parameterID, getPlainValue (hostParameter));
        return hostParameter;
    }

    /** A click's change: one undo step and one host gesture around the assignment. */
    inline void assignAsGesture (juce::AudioProcessorValueTreeState* state,
                                 juce::RangedAudioParameter* parameter, float plainValue)
    {
        beginUndoTransaction (state);

        if (parameter == nullptr)
            return;

        parameter->beginChangeGesture();
        assign (parameter, plainValue);
        parameter->endChangeGesture();
    }
}
