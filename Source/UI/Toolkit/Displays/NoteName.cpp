#include "NoteName.h"

juce::String getNoteName (int note)
{
    static const char* const letters[12] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // A remainder in 0 .. 11 for negative notes too; the octave truncates toward zero.
    const int letter = ((note % 12) + 12) % 12;
    return juce::String (letters[letter]) + juce::String (note / 12 - 1);
}
