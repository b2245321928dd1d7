#pragma once

#include "DSPKernel.h"
#include "NotesState.h"

#include <array>
#include <cstdint>
#include <vector>

/**
    A kernel that decodes MIDI input: note bookkeeping, per-channel controller
    values, hook operations a kernel can override, and a queue of outgoing
    events.

    Every MIDI operation first asks handlesMidiNotes(); a kernel that answers
    false (an effect) accepts MIDI and ignores it.
*/
class MidiKernel : public DSPKernel
{
public:
    static constexpr int numMidiChannels = 16;

    MidiKernel();
    ~MidiKernel() override;

    /** Clears the note state when the kernel handles notes. */
    void prepare() override;
    /** Clears the note state and resets the kernel when it handles notes; otherwise nothing. */
    void resetAll() override;
    /** The base step, then clears the output channel table (when set) and runs the end-of-block hooks. */
    void process (uint64_t numSamples, uint64_t offset, int32_t busIndex) override;
    /** Decodes one message when the kernel handles notes. */
    void handleMidiEvent (const uint8_t* bytes, int32_t numBytes, int64_t timeStamp, int64_t samplePosition) override;

    // Hooks, empty here.
    virtual void noteOn (int64_t timeStamp)         { (void) timeStamp; }
    virtual void noteOff (int64_t timeStamp)        { (void) timeStamp; }
    virtual void releaseVelocityChanged()           {}
    virtual void pitchBendChanged()                 {}
    virtual void channelPitchBendChanged()          {}
    virtual void timbreChanged()                    {}
    virtual void channelPressureChanged()           {}
    virtual void controller75Changed()              {}
    virtual void modWheelChanged()                  {}
    virtual void controller113Changed()             {}
    virtual void controller114Changed()             {}
    virtual void notesChanged()                     {}

    virtual bool handlesMidiNotes() const           { return true; }

    /** (v - 64) / 63 for v >= 64, else (v - 64) / 64: -1, 0 and 1 at 0, 64 and 127. */
    static float bipolar (int32_t value) noexcept;

    NotesState notes;
    float pitchBend = 0.0f;
    float modWheel = 0.0f;
    float controller113 = 0.0f;
    float controller114 = 0.0f;
    bool midiChanged = false;
    std::array<float, numMidiChannels> releaseVelocity {};
    std::array<float, numMidiChannels> channelPitchBend {};
    std::array<float, numMidiChannels> channelPressure {};
    std::array<float, numMidiChannels> timbre {};
    std::array<float, numMidiChannels> controller75 {};
    float pitchCurve = 0.0f;
    float velocityCurve = 0.0f;
    float voiceCurve = 0.0f;
    bool mpeMode = false;
    std::array<float, numMidiChannels> timbreAtNoteOn {};
    std::array<float, numMidiChannels> lastTimbre {};

    /** Outgoing events: status, first and second data byte, sample position in the upper 32 bits. */
    std::vector<uint64_t> outputEvents;

private:
    void clearNoteState() noexcept;
    void releaseNote (int32_t note, int64_t timeStamp);
    void handleController (int32_t channel, int32_t controller, int32_t value);
};
