#pragma once

#include "NoteEntry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

/**
    Note bookkeeping of a note-handling kernel: the sounding notes in arrival
    order, the set of held note numbers and the sustain pedal.

    Room for every note number is reserved at construction: a note that sounds
    again replaces its entry, so the list never holds more than 128 entries and
    the audio thread never allocates.
*/
class NotesState
{
public:
    static constexpr int32_t numNotes = 128;

    NotesState();
    virtual ~NotesState();

    /** Marks the changes as seen. */
    virtual void clearChanged() noexcept     { changed = false; }

    /** Adds a note (note and velocity 0..127, velocity already shaped). */
    void noteOn (int32_t note, int32_t velocity, int32_t channel);
    /** Releases a note: removed, or marked sustained while the pedal is down. */
    void noteOff (int32_t note);
    /** Pedal down or up; releasing it releases every sustained note. */
    void setSustain (bool down);
    /** Empties the sounding list and the held set. */
    void clear() noexcept;

    bool isHeld (int32_t note) const noexcept;
    /** The held note numbers in ascending order. */
    std::vector<int32_t> getHeldNotes() const;

    /** x' = (x - x k) / (k - 2 |x| k + 1): the curve shaping of velocities, pitch positions and voice values. */
    static float shape (float x, float amount) noexcept;

    int32_t lastNote = 60;
    int32_t lastChannel = 0;
    bool sustain = false;
    const float* pitchCurve = nullptr;
    const float* voiceCurve = nullptr;
    std::function<float (int32_t)> voiceFunction;
    std::vector<NoteEntry> sounding;
    bool changed = false;

private:
    void removeAt (size_t position) noexcept;

    std::array<bool, numNotes> held {};
};
