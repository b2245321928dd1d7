/*
 * Tracks one open interaction: begin opens an undo step once, add starts each parameter's host
 * gesture at most once and records it, and end closes every recorded gesture and resets, so
 * destruction leaves no gesture open.
 */
#include "ParameterGesture.h"

#include "HostParameter.h"

#include <algorithm>

ParameterGesture::~ParameterGesture()
{
    end();
}

void ParameterGesture::begin (juce::AudioProcessorValueTreeState* state)
{
    // A press reported twice (a container also listens to its own mouse events) stays one interaction.
    if (open)
        return;

    HostParameter::beginUndoTransaction (state);
    open = true;
}

void ParameterGesture::add (juce::RangedAudioParameter* parameter)
{
    // Before begin() nothing is recorded, so assignSnapped then still sets the value but without a
    // host gesture.
    if (! open || parameter == nullptr
        || std::find (parameters.begin(), parameters.end(), parameter) != parameters.end())
        return;

    parameters.push_back (parameter);
    parameter->beginChangeGesture();
}

void ParameterGesture::assignSnapped (juce::RangedAudioParameter* parameter, float plainValue)
{
    add (parameter);
    HostParameter::assignSnapped (parameter, plainValue);
}

void ParameterGesture::end()
{
    // On a closed interaction the list is empty, so a repeated end() only clears the flag again.
    for (auto* parameter : parameters)
        parameter->endChangeGesture();

    parameters.clear();
    open = false;
}
