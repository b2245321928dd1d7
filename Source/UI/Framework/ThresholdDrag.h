#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** One threshold moved by a vertical drag on a compressor display. */
struct ThresholdDrag
{
    juce::RangedAudioParameter* parameter = nullptr;
    /** The parameter's value at the press as (levelRange + value) / levelRange, clamped to 0..1. */
    float startNormalised = 0.0f;
};
