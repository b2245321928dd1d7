#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A short, repeatable test mix for the console host: kick, snare, hats, bass and a pad chord at
    120 BPM, with the level jumps a multiband compressor is meant to tame. */
struct DemoSignal
{
    static juce::AudioBuffer<float> make (double sampleRate, int numChannels, double seconds = 4.0);
};
