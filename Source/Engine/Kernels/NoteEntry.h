#pragma once

#include <cstdint>

/** One sounding note of a NotesState. */
struct NoteEntry
{
    int32_t note = 0;
    int32_t velocity = 0;
    int32_t channel = 0;
    float pitchPosition = 0.0f;     // (note - 60) / 60, shaped by the pitch curve
    float voiceValue = 0.0f;        // the kernel's voice value, shaped by the voice curve
    int32_t reserved = 0;
    int64_t arrivalOrder = 0;       // from a process-wide counter starting at 1
    bool sustained = false;         // released while the sustain pedal was down
};
