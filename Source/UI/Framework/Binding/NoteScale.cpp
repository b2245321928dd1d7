/*
 * Names note numbers and maps notes linearly to and from positions between a low and a high note.
 */
#include "NoteScale.h"

juce::String NoteScale::nameOf (int note)
{
    static const char* const letters[12] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // A remainder in 0 .. 11 for negative notes too; the octave truncates toward zero.
    const int letter = ((note % 12) + 12) % 12;
    // Example: note 61 gives letter 1, "C#", and octave 61 / 12 - 1 = 4, so "C#4"; note -1 gives
    // letter 11, "B", and octave 0 - 1, so "B-1".
    return juce::String (letters[letter]) + juce::String (note / 12 - 1);
}

float NoteScale::positionOf (float note, float lowNote, float highNote) noexcept
{
    const float span = highNote - lowNote;
    return span != 0.0f ? (note - lowNote) / span : 0.0f;
}

float NoteScale::noteAt (float position, float lowNote, float highNote) noexcept
{
    return lowNote + (highNote - lowNote) * position;
}
