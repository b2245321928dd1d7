/*
 * Decodes raw MIDI bytes into note bookkeeping and per-channel controller values, calling the
 * matching hook after each change. handleMidiEvent splits the status byte into message type and
 * channel and sends controllers on to handleController. Note, sustain and clear events set
 * midiChanged, which process consumes on bus 0 by running the end-of-block hooks once. prepare,
 * resetAll and handleMidiEvent return early for a kernel whose handlesMidiNotes() answers false.
 */
#include "MidiKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

MidiKernel::MidiKernel()
{
    // The note state reads the curves through these pointers, so a change to pitchCurve or
    // voiceCurve reaches it without a copy; the pointers live as long as this kernel.
    notes.pitchCurve = &pitchCurve;
    notes.voiceCurve = &voiceCurve;
}

MidiKernel::~MidiKernel() = default;

float MidiKernel::bipolar (int32_t v) noexcept
{
    // The two halves use different divisors so that both ends reach exactly ±1: 96 gives 32/63 ≈
    // 0.508, while 32 gives -32/64 = -0.5.
    return v >= 64 ? (float) (v - 64) / 63.0f : (float) (v - 64) * 0.015625f;
}

void MidiKernel::clearNoteState() noexcept
{
    notes.clear();
    // Setting both change flags makes the next block on bus 0 run the end-of-block hooks, so
    // listeners see the cleared state.
    notes.changed = true;
    notes.sustain = false;
    midiChanged = true;
}

void MidiKernel::prepare()
{
    // Only the note state is cleared here; the DSP state is left to reset().
    if (handlesMidiNotes())
        clearNoteState();
}

void MidiKernel::resetAll()
{
    if (! handlesMidiNotes())
        return;

    clearNoteState();
    reset();
}

void MidiKernel::process (uint64_t numSamples, uint64_t offset, int32_t busIndex)
{
    // The base step runs first, so queued discrete changes and a pending reset are in place before
    // the hooks below see the block.
    DSPKernel::process (numSamples, offset, busIndex);

    if (outputChannelTable != nullptr)
        for (int32_t c = 0; c < numChannels; ++c)
            if (outputChannelTable[c] != nullptr && numSamples > 0)
                std::memset (outputChannelTable[c] + offset, 0, (size_t) numSamples * sizeof (float));

    // Hooks run once per block, only for bus 0, and only after something set midiChanged; the flag
    // is cleared only after all four hooks have run.
    if (busIndex == 0 && handlesMidiNotes() && midiChanged)
    {
        notesChanged();
        channelPitchBendChanged();
        channelPressureChanged();
        timbreChanged();
        midiChanged = false;
    }
}

void MidiKernel::releaseNote (int32_t note, int64_t timeStamp)
{
    notes.noteOff (note);
    noteOff (timeStamp);
}

void MidiKernel::handleMidiEvent (const uint8_t* bytes, int32_t numBytes, int64_t timeStamp, int64_t samplePosition)
{
    (void) samplePosition;

    if (! handlesMidiNotes() || bytes == nullptr || numBytes < 1)
        return;

    // The low nibble is 0 to 15, so c always indexes inside the 16-entry channel arrays.
    const int32_t status = bytes[0] & 0xf0;
    const auto c = (size_t) (bytes[0] & 0x0f);
    const int32_t data1 = numBytes > 1 ? bytes[1] : 0;
    const int32_t data2 = numBytes > 2 ? bytes[2] : 0;
    // Bytes are unsigned, so a value of 128 to 255 fails this test; only the note branches refuse
    // such data.
    const bool dataValid = data1 <= 127 && data2 <= 127;

    switch (status)
    {
        case 0x80:
            if (! dataValid)
                return;
            releaseNote (data1, timeStamp);
            midiChanged = true;
            releaseVelocity[c] = (float) data2 / 127.0f;
            releaseVelocityChanged();
            return;

        case 0x90:
        {
            // These per-note resets and the timbre snapshot run before the data test, so even a
            // malformed note-on clears them.
            controller75[c] = 0.0f;
            controller75Changed();
            releaseVelocity[c] = 0.0f;
            releaseVelocityChanged();
            timbreAtNoteOn[c] = lastTimbre[c];
            if (mpeMode)
                timbre[c] = 0.0f;
            timbreChanged();

            if (! dataValid)
                return;

            // Velocity 0 is treated as a note-off.
            if (data2 == 0)
            {
                releaseNote (data1, timeStamp);
            }
            else
            {
                const float shaped = NotesState::shape ((float) data2 / 127.0f, velocityCurve) * 127.0f;
                // Truncation could turn a small shaped velocity into 0; the floor of 1 keeps a
                // note-on from reading as a release.
                const auto velocity = std::max<int32_t> (1, (int32_t) shaped);
                notes.noteOn (data1, velocity, (int32_t) c);
                noteOn (timeStamp);
            }

            midiChanged = true;
            return;
        }

        case 0xb0:
            handleController ((int32_t) c, data1, data2);
            return;

        case 0xd0:
        {
            const float pressure = (float) data1 / 127.0f;
            // Squaring gives a softer start: 64 gives 0.504, stored as about 0.254.
            channelPressure[c] = pressure * pressure;
            channelPressureChanged();
            return;
        }

        case 0xe0:
            if (c == 0)
            {
                // Channel 0 takes only the coarse byte through bipolar().
                pitchBend = bipolar (data2);
                pitchBendChanged();
            }
            else
            {
                // Other channels use the full 14-bit value: data1 0 and data2 64 give 8192/16384 =
                // 0.5, hence 0; the top value 16383 gives about 47.99.
                const float position = (float) (data2 * 128 + data1) / 16384.0f;
                channelPitchBend[c] = (position - 0.5f) * 2.0f * 48.0f;
                channelPitchBendChanged();
            }
            return;

        default:
            return;
    }
}

void MidiKernel::handleController (int32_t channel, int32_t controller, int32_t value)
{
    const auto c = (size_t) channel;
    const float unit = (float) value / 127.0f;

    switch (controller)
    {
        case 1:
            modWheel = unit;
            modWheelChanged();
            break;

        case 64:
            // The switch point lies between 63 (0.496, off) and 64 (0.504, on).
            notes.setSustain (unit > 0.5f);
            midiChanged = true;
            break;

        case 74:
            // lastTimbre keeps the absolute position so the next note-on can snapshot it.
            lastTimbre[c] = unit;
            // In MPE mode timbre is the doubled distance from the note-on snapshot: snapshot 0.5
            // and a new value of 0.75 give 0.5.
            timbre[c] = mpeMode ? std::clamp ((unit - timbreAtNoteOn[c]) * 2.0f, -1.0f, 1.0f)
                                : std::clamp (unit, 0.0f, 1.0f);
            timbreChanged();
            break;

        case 75:
        {
            // Controller 75 is taken only while a note sounds on the same channel; otherwise the
            // value is dropped.
            const bool sounding = std::any_of (notes.sounding.begin(), notes.sounding.end(),
                                               [channel] (const NoteEntry& e) { return e.channel == channel; });
            if (sounding)
            {
                controller75[c] = bipolar (value);
                controller75Changed();
            }
            break;
        }

        case 113:
            controller113 = bipolar (value);
            controller113Changed();
            break;

        case 114:
            controller114 = bipolar (value);
            controller114Changed();
            break;

        default:
            break;
    }
}
