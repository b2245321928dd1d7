/*
 * Tracks the notes of a note-handling kernel. noteOn appends an entry with shaped pitch and voice
 * values, noteOff removes the entry or marks it sustained, and setSustain releases the marked
 * notes when the pedal lifts. The held array mirrors which note numbers are down, and changed
 * stays set until clearChanged.
 */
#include "NotesState.h"

#include <atomic>
#include <cmath>
#include <cstddef>

namespace
{
    // Shared by every NotesState in the process; since it starts at 0, the first noteOn gets 1.
    std::atomic<int64_t> arrivalCounter { 0 };

    bool isNoteNumber (int32_t note) noexcept    { return note >= 0 && note < NotesState::numNotes; }
}

NotesState::NotesState()
{
    sounding.reserve ((size_t) numNotes);
}

NotesState::~NotesState() = default;

float NotesState::shape (float x, float k) noexcept
{
    // With k = 0 this returns x unchanged; x = 0.5 and k = 0.5 give 0.25 / 1 = 0.25, and x = ±1
    // stays ±1 for k below 1.
    return (x - x * k) / (k - 2.0f * std::fabs (x) * k + 1.0f);
}

void NotesState::removeAt (size_t position) noexcept
{
    // Copied before the erase, which invalidates the element; emptying the list records the note
    // and channel of the last entry removed.
    const NoteEntry removed = sounding[position];
    sounding.erase (sounding.begin() + (std::ptrdiff_t) position);

    if (sounding.empty())
    {
        lastNote = removed.note;
        lastChannel = removed.channel;
    }
}

void NotesState::noteOn (int32_t note, int32_t velocity, int32_t channel)
{
    if (! isNoteNumber (note))
        return;

    // Walks backwards so erasing does not skip an element; a repeated note replaces its old entry,
    // which keeps at most one entry per note number.
    for (size_t i = sounding.size(); i-- > 0;)
        if (sounding[i].note == note)
            sounding.erase (sounding.begin() + (std::ptrdiff_t) i);

    NoteEntry entry;
    entry.note = note;
    entry.velocity = velocity;
    entry.channel = channel;
    entry.pitchPosition = shape ((float) (note - 60) / 60.0f, pitchCurve != nullptr ? *pitchCurve : 0.0f);
    // The voice function sees the count after any old entry is gone, e.g. 2 when two other notes
    // are sounding.
    const float voice = voiceFunction ? voiceFunction ((int32_t) sounding.size()) : 0.0f;
    entry.voiceValue = shape (voice, voiceCurve != nullptr ? *voiceCurve : 0.0f);
    entry.arrivalOrder = ++arrivalCounter;

    sounding.push_back (entry);   // within the reserved room: one entry per note number
    held[(size_t) note] = true;
    changed = true;
}

void NotesState::noteOff (int32_t note)
{
    if (! isNoteNumber (note))
        return;

    for (size_t i = sounding.size(); i-- > 0;)
    {
        if (sounding[i].note != note)
            continue;

        if (sustain)
            sounding[i].sustained = true;
        else
            removeAt (i);
    }

    if (! sustain)
    {
        held[(size_t) note] = false;
        changed = true;
    }
}

void NotesState::setSustain (bool down)
{
    const bool wasDown = sustain;
    sustain = down;

    if (wasDown && ! down)
    {
        // noteOff can shrink the list, so i is checked again before each access.
        for (size_t i = sounding.size(); i-- > 0;)
        {
            if (i < sounding.size() && sounding[i].sustained)
                noteOff (sounding[i].note);
        }
    }
}

void NotesState::clear() noexcept
{
    // Leaves lastNote, sustain and changed as they were.
    sounding.clear();
    held.fill (false);
}

bool NotesState::isHeld (int32_t note) const noexcept
{
    return isNoteNumber (note) && held[(size_t) note];
}

std::vector<int32_t> NotesState::getHeldNotes() const
{
    std::vector<int32_t> notes;
    for (int32_t n = 0; n < numNotes; ++n)
        if (held[(size_t) n])
            notes.push_back (n);
    return notes;
}
