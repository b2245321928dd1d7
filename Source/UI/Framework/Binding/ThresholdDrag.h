#pragma once

#include "ParameterGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/**
    A vertical drag moving one or both thresholds of a compressor display.

    Heights are proportions of the display (0 at the bottom, 1 at the top) and
    levels run from -levelRange to 0 dB. Each dragged threshold follows the
    pointer from where it stood at the press; while both an above and a below
    threshold exist, the below threshold never ends above the above threshold.
    The drag is one undo step; every dragged parameter holds one host gesture
    from add() until end() (or destruction).
*/
class ThresholdDrag
{
public:
    ThresholdDrag() = default;

    /** Ends any open gestures, opens one undo step on the state and remembers the
        pressed height. */
    void begin (juce::AudioProcessorValueTreeState* state, float pressedProportion);

    /** Adds a threshold to the drag and begins its host gesture; a null parameter is
        ignored. startNormalised is its value at the press as
        (levelRange + value) / levelRange, clamped to 0..1. */
    void add (juce::RangedAudioParameter* parameter, float startNormalised);

    /** Moves the dragged thresholds to the pointer height, keeping below <= above. */
    void moveTo (float proportion, float levelRange,
                 juce::RangedAudioParameter* aboveThreshold,
                 juce::RangedAudioParameter* belowThreshold);

    /** Ends the host gestures of every dragged threshold. */
    void end();

private:
    struct Entry
    {
        juce::RangedAudioParameter* parameter = nullptr;
        float startNormalised = 0.0f;
    };

    std::vector<Entry> entries;
    float startProportion = 0.0f;
    ParameterGesture gesture;

    JUCE_DECLARE_NON_COPYABLE (ThresholdDrag)
};
