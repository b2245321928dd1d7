/*
 * Tests MidiKernel's decoding of pitch bend and controllers into per-channel values, and how
 * NotesState tracks notes, sustain and arrival order. NoteKernel counts the hooks the kernel
 * calls, and send wraps three bytes into one handleMidiEvent call. A FilterDSPKernel subclass
 * checks that an effect ignores MIDI and skips reset in resetAll. A last test covers
 * NotesState::shape.
 */
#include "FilterDSPKernel.h"
#include "MidiKernel.h"
#include "NotesState.h"

#include <gtest/gtest.h>

namespace
{
    /** A note-handling kernel that counts its hooks. */
    struct NoteKernel : MidiKernel
    {
        void reset() override                                  { ++resets; }
        void handleDiscreteParameter (int32_t, float) override {}
        void noteOn (int64_t) override                         { ++noteOns; }
        void noteOff (int64_t) override                        { ++noteOffs; }
        void notesChanged() override                           { ++notesChangedCalls; }

        // Always passes three bytes, even for messages whose data is a single byte.
        void send (uint8_t status, uint8_t a, uint8_t b)
        {
            const uint8_t bytes[] = { status, a, b };
            handleMidiEvent (bytes, 3, 0, 0);
        }

        int resets = 0, noteOns = 0, noteOffs = 0, notesChangedCalls = 0;
    };

    struct EffectKernel : FilterDSPKernel
    {
        void reset() override                                  { ++resets; }
        void handleDiscreteParameter (int32_t, float) override {}
        int resets = 0;
    };
}

TEST (MidiKernel, DecodesControllersAndPitchBend)
{
    NoteKernel k;
    // The low status nibble is the channel. Data 0, 64 form the centre value 8192, which gives a
    // bend of 0.
    k.send (0xe2, 0, 64);
    EXPECT_FLOAT_EQ (k.channelPitchBend[2], 0.0f);
    k.send (0xe2, 127, 127);
    // 16383 is 8191 steps above the centre: 8191 / 8192 × 48 ≈ 47.994, on a range of ±48.
    EXPECT_NEAR (k.channelPitchBend[2], 47.994f, 0.001f);
    k.send (0xe2, 0, 0);
    EXPECT_FLOAT_EQ (k.channelPitchBend[2], -48.0f);
    k.send (0xe0, 0, 127);
    // Channel 0's pitchBend reaches 1 with only the high byte at 127, matching bipolar (127)
    // below.
    EXPECT_FLOAT_EQ (k.pitchBend, 1.0f);

    EXPECT_FLOAT_EQ (MidiKernel::bipolar (64), 0.0f);
    EXPECT_FLOAT_EQ (MidiKernel::bipolar (127), 1.0f);
    EXPECT_FLOAT_EQ (MidiKernel::bipolar (0), -1.0f);

    k.send (0xb0, 1, 127);
    EXPECT_FLOAT_EQ (k.modWheel, 1.0f);
    // Channel pressure on channel 3, from its first data byte.
    k.send (0xd3, 127, 0);
    EXPECT_FLOAT_EQ (k.channelPressure[3], 1.0f);
    k.send (0xb1, 74, 127);
    EXPECT_FLOAT_EQ (k.timbre[1], 1.0f);
    k.send (0xb1, 75, 0);                       // no note sounds on channel 1: ignored
    EXPECT_FLOAT_EQ (k.controller75[1], 0.0f);
}

TEST (MidiKernel, TracksNotesSustainAndArrivalOrder)
{
    NoteKernel k;
    k.send (0x90, 60, 100);
    k.send (0x90, 64, 100);
    ASSERT_EQ (k.notes.sounding.size(), 2u);
    const auto firstOrder = k.notes.sounding[0].arrivalOrder;

    // The entry for 60 moves to the back with a newer arrival order and the new velocity.
    k.send (0x90, 60, 90);                      // the same note again replaces its entry
    ASSERT_EQ (k.notes.sounding.size(), 2u);
    EXPECT_EQ (k.notes.sounding.back().note, 60);
    EXPECT_GT (k.notes.sounding.back().arrivalOrder, firstOrder);
    EXPECT_EQ (k.notes.sounding.back().velocity, 90);

    k.send (0xb0, 64, 127);                     // pedal down: a note-off keeps the note
    // With the pedal down, the note-off only marks note 64 as sustained.
    k.send (0x80, 64, 0);
    ASSERT_EQ (k.notes.sounding.size(), 2u);
    EXPECT_TRUE (k.notes.sounding[0].sustained);

    k.send (0xb0, 64, 0);                       // pedal up releases it
    ASSERT_EQ (k.notes.sounding.size(), 1u);
    EXPECT_FALSE (k.notes.isHeld (64));

    k.send (0x90, 60, 0);                       // velocity 0 is a note-off
    EXPECT_TRUE (k.notes.sounding.empty());
    EXPECT_EQ (k.notes.lastNote, 60);
    // Three note-ons: 60, 64, and 60 again.
    EXPECT_EQ (k.noteOns, 3);
    EXPECT_EQ (k.noteOffs, 2);

    // The first process call reports the changed notes once; the second sees no change and calls
    // nothing.
    k.process (0, 0, 0);
    EXPECT_EQ (k.notesChangedCalls, 1);
    k.process (0, 0, 0);
    EXPECT_EQ (k.notesChangedCalls, 1);

    k.resetAll();
    EXPECT_EQ (k.resets, 1);
}

TEST (MidiKernel, EffectKernelIgnoresMidi)
{
    EffectKernel k;
    const uint8_t noteOn[] = { 0x90, 60, 100 };
    k.handleMidiEvent (noteOn, 3, 0, 0);
    EXPECT_TRUE (k.notes.sounding.empty());
    EXPECT_FALSE (k.handlesMidiNotes());

    k.resetAll();
    // resetAll here leaves the effect's reset uncalled.
    EXPECT_EQ (k.resets, 0);
    // The input buses have room for maxBuses from construction on.
    EXPECT_GE (k.inputBuses.capacity(), FilterDSPKernel::maxBuses);
}

TEST (NotesState, ShapingLeavesValuesAtAmountZero)
{
    EXPECT_FLOAT_EQ (NotesState::shape (0.3f, 0.0f), 0.3f);
    EXPECT_FLOAT_EQ (NotesState::shape (1.0f, 0.5f), 1.0f);
    // Amount 0 returns the value; at amount 0.5, 1 stays 1 while 0.5 is pulled lower.
    EXPECT_LT (NotesState::shape (0.5f, 0.5f), 0.5f);
}
