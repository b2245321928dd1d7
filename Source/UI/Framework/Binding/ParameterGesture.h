#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/**
    One user interaction with host parameters: a click or a drag that changes
    values is one undo step and one host gesture per parameter it touches.

    begin() opens the undo step (a second begin() while open changes nothing);
    each parameter's host gesture begins the first time the interaction
    touches it (add, or assign), so a drag may reach parameters it did not
    start on; end() closes every gesture, and so does the destructor. Null
    parameters and a null state are ignored.

    Message thread only.
*/
class ParameterGesture
{
public:
    ParameterGesture() = default;
    ~ParameterGesture();

    /** Starts a new undo step on the state, unless the interaction is already open. */
    void begin (juce::AudioProcessorValueTreeState* state);

    /** Begins the host gesture of a parameter unless this interaction already did. */
    void add (juce::RangedAudioParameter* parameter);

    /** Assigns a plain value (HostParameter::assignSnapped) inside the gesture: the
        parameter's host gesture begins first when it has not yet. */
    void assignSnapped (juce::RangedAudioParameter* parameter, float plainValue);

    /** Ends the host gesture of every parameter touched since begin(). */
    void end();

    /** Whether begin() was called and end() not yet. */
    bool isOpen() const noexcept   { return open; }

private:
    std::vector<juce::RangedAudioParameter*> parameters;
    bool open = false;

    JUCE_DECLARE_NON_COPYABLE (ParameterGesture)
};
