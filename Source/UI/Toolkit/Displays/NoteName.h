#pragma once

#include <juce_core/juce_core.h>

/** The name of a MIDI note number: letter and octave, middle C (60) is "C4",
    0 is "C-1", 127 is "G9", -1 is "B-1". Defined for every int. */
juce::String getNoteName (int note);
