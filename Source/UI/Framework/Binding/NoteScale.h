#pragma once

#include <juce_core/juce_core.h>

/**
    The note scale the displays and controls put frequencies on: note numbers
    (MIDI numbering, 69 is A4 at 440 Hz; frequencyToNote and noteToFrequency
    convert), their names, and positions along a span of notes, so that equal
    distances are equal musical intervals.
*/
namespace NoteScale
{
    /** The name of a note number: letter and octave, middle C (60) is "C4",
        0 is "C-1", 127 is "G9", -1 is "B-1". Defined for every int. */
    juce::String nameOf (int note);

    /** (note - lowNote) / (highNote - lowNote), not limited; 0 for an empty span. */
    float positionOf (float note, float lowNote, float highNote) noexcept;

    /** The note at a position of the span: lowNote + (highNote - lowNote) * position. */
    float noteAt (float position, float lowNote, float highNote) noexcept;
}
