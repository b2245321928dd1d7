#pragma once

#include <cstdint>

/**
    Range mappings between display units and the normalised range 0..1, and the
    note-number conversions. Every mapping works in place on at most 4096
    values and allocates nothing; all may run on any thread.
*/

/** MIDI note number of a frequency (note 69 at 440 Hz); -1500 for hz <= 0. */
float frequencyToNote (float hz) noexcept;

/** Frequency of a MIDI note number; 0 for note <= -1500, notes above 1499 taken as 1499. */
float noteToFrequency (float note) noexcept;

/** Normalised 0..1 to Hz along the note scale between minimum and maximum. */
void logFrequencyFromNormalised (float minimum, float maximum, float* values, int32_t count) noexcept;
/** Hz (clamped to minimum..maximum) to normalised 0..1 along the note scale. */
void logFrequencyToNormalised (float minimum, float maximum, float* values, int32_t count) noexcept;
/** Normalised 0..1 to minimum + v^3 * (maximum - minimum). */
void cubicFromNormalised (float minimum, float maximum, float* values, int32_t count) noexcept;
/** Value (clamped to minimum..maximum) to ((v - minimum) / (maximum - minimum))^(1/3). */
void cubicToNormalised (float minimum, float maximum, float* values, int32_t count) noexcept;

/** Largest count a mapping call accepts; longer calls convert only this many values. */
constexpr int32_t maxMappingCount = 4096;
