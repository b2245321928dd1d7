#pragma once

#include "ParameterBufferList.h"
#include "ParameterIndexFlag.h"
#include "ParameterList.h"
#include "RandomNumberGenerator.h"
#include "RandomParameterValue.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

/**
    The interface between the plug-in processor and the signal processing.

    The kernel owns its ParameterList and, per entry, the output values it
    publishes for the editor (output slots and change flags, stable from
    binding to destruction).

    Output slots and change flags are atomics: the rendering thread writes
    them while the editor reads them on the message thread. A value is stored
    (relaxed) before its change flag (release), so a reader that loads the
    flag with acquire and then the value never sees the flag ahead of the
    value it stands for.

    Threads
    -------
    setParameter() may be called from any thread, also while the audio thread
    renders. Nothing it does touches state the audio thread works on:
    - smoothed parameters post a new ramp target that the audio thread takes
      over when it fills the ramp buffers (ParameterRamp);
    - discrete parameters store their value at once (getParameterValue sees it)
      and queue the change; the queue is drained in order on the audio thread
      by the base process step (or by applyPendingParameterChanges()), which
      calls handleDiscreteParameter there. So handleDiscreteParameter always
      runs on the thread that renders, never concurrently with process().
    applyDefaults() delivers its discrete defaults before returning (it runs
    in the kernel's constructor). A kernel's prepare() should begin with
    applyPendingParameterChanges() so that changes made while playback was
    stopped are in place before it allocates and reports latency.
*/
class DSPKernel
{
public:
    DSPKernel();
    virtual ~DSPKernel();

    DSPKernel (const DSPKernel&) = delete;
    DSPKernel& operator= (const DSPKernel&) = delete;

    //==============================================================================
    // Virtual operations, in order.

    /** Clears the DSP state (filters, envelopes, delay lines). */
    virtual void reset() = 0;

    /** Lets a kernel move a random value given the values already drawn; unchanged here. */
    virtual float adjustRandomValue (std::map<int32_t, float> chosen, int32_t index, float value);

    /** Maps a linked-parameter name to an identifier; unchanged here. */
    virtual std::string mapParameterName (const std::string& name);

    /** (Re)allocates for sampleRate and numChannels; empty here. */
    virtual void prepare();

    /** Empty here (the MIDI layer resets its note state). */
    virtual void resetAll();

    /** Base step of every block: applies the queued discrete changes, then, when
        a reset is pending, calls reset() and clears the request. */
    virtual void process (uint64_t /*numSamples*/, uint64_t /*offset*/, int32_t /*busIndex*/)
    {
        // Each flag is looked at before it is taken, so that the usual block, with nothing
        // queued and no reset asked for, costs two loads and no locked instruction.
        if (changesQueued.load (std::memory_order_acquire) && changesQueued.exchange (false, std::memory_order_acq_rel))
            applyPendingParameterChanges();

        if (resetPending.load (std::memory_order_acquire) && resetPending.exchange (false, std::memory_order_acq_rel))
            reset();
    }

    /** One MIDI message of numBytes bytes; empty here. */
    virtual void handleMidiEvent (const uint8_t* bytes, int32_t numBytes, int64_t timeStamp, int64_t samplePosition);

    /** Receives every value of a discrete parameter, in display units and not
        clamped (the handler must clamp before indexing anything with it).
        Called on the rendering thread (see the class comment). */
    virtual void handleDiscreteParameter (int32_t index, float value) = 0;

    virtual int32_t getLatencySamples();

    /** The latency the kernel will have once the parameter values set last are in place (what
        getLatencySamples() answers after the next block): a host can be told of a change before
        the audio thread takes it. Any thread; here the same as getLatencySamples(). */
    virtual int32_t getTargetLatencySamples();

    /** The longest latency any parameter value gives at the prepared rate. Any thread; here the
        same as getLatencySamples(). */
    virtual int32_t getMaximumLatencySamples();

    /** Sets a parameter in display units. Smoothed parameters ramp over
        max(rampSamples, smoothingLength) samples. Non-finite values are
        ignored. Any thread; allocates nothing, never waits. Throws
        std::out_of_range for an index beyond the list; a display entry's
        index is ignored. */
    virtual void setParameter (int32_t index, float value, uint64_t rampSamples);

    //==============================================================================
    /** Binds the list once: takes ownership, allocates output slots and change
        flags, resolves links, prepares the discrete-change queue. */
    void setParameterList (std::unique_ptr<ParameterList> list);
    void setParameterList (ParameterList* list)  { setParameterList (std::unique_ptr<ParameterList> (list)); }

    /** Once: sets every parameter to its default and snaps the ramps to rest;
        discrete defaults reach handleDiscreteParameter before it returns.
        Call only while no audio thread renders (construction). */
    void applyDefaults();

    /** The last value set, in display units (not the ramp's current position). */
    float getParameterValue (int32_t index) const;

    /** Random values for every parameter the list does not exclude, in
        ownParameters order, drawn from randomGenerator. Also asks for a reset
        before the next block. */
    std::vector<RandomParameterValue> makeRandomParameterValues();

    /** Publishes the effective values of the listed parameters into their
        output slots (normalised unless publishPlain). Audio thread. */
    void publishParameterValues (ParameterBufferList& buffers, const std::vector<ParameterIndexFlag>& pairs);

    /** The two steps of publishParameterValues, for a kernel that knows its effective values
        without a buffer: publishes value (kernel units) into the slot of index and sets its
        change flag... */
    void publishParameterValue (int32_t index, float value);
    /** ...then flags the parameters each linked-parameter choice points at. Audio thread. */
    void flagLinkedParameters();

    /** Delivers queued discrete changes to handleDiscreteParameter, in order.
        Call on the rendering thread, or while none renders. */
    void applyPendingParameterChanges();

    /** Range-tested access; null for a display entry. Throws std::out_of_range beyond the list. */
    Parameter* getParameter (int32_t index) const;

    /** The output slot of an index (null when it has none or the index is out of range). */
    std::atomic<float>* getOutputSlot (int32_t index) const noexcept
    {
        return index >= 0 && (size_t) index < outputSlots.size() ? outputSlots[(size_t) index].get() : nullptr;
    }

    /** The change flag of an index (null when the index is out of range). */
    std::atomic<bool>* getChangeFlag (int32_t index) const noexcept
    {
        return index >= 0 && (size_t) index < changeFlags.size() ? changeFlags[(size_t) index].get() : nullptr;
    }

    //==============================================================================
    // Host transport, written by the processor before each block.
    double tempo = 120.0;
    double timeSignatureNumerator = 4.0;
    int32_t timeSignatureDenominator = 4;
    double ppqPosition = 0.0;
    bool isPlaying = false;
    double timeInSamples = 0.0;
    double loopStart = 0.0;
    double loopEnd = 0.0;

    /** Output channels a MIDI processor hands over for rendering; null in this product. */
    float** outputChannelTable = nullptr;

    // Sample-rate fields, written when playback is prepared.
    float inverseNyquist = 0.0f;
    float nyquist = 0.0f;
    /** Minimum ramp length in samples: floor(sampleRate * 0.02f), 881 at 44.1 kHz. */
    std::atomic<uint64_t> smoothingLength { 0 };
    double sampleRate = 44100.0;
    int32_t numChannels = 2;

    /** Per parameter index: outputValueCount values (zero at binding), or null. */
    std::vector<std::unique_ptr<std::atomic<float>[]>> outputSlots;
    /** Per parameter index: one flag cell, false at binding. */
    std::vector<std::unique_ptr<std::atomic<bool>>> changeFlags;

    /** Output values are published after each block. The editor sets it while open. */
    std::atomic<bool> publishing { true };
    std::atomic<bool>& publishDisplayValues { publishing };

    std::unique_ptr<ParameterList> parameterList;
    bool bound = false;
    bool defaultsApplied = false;
    /** The next process call resets the DSP state first. */
    std::atomic<bool> resetPending { false };

    /** The generator behind randomisation (range 0..32767); the processor seeds it. */
    RandomNumberGenerator randomGenerator;

    /** Smoothing length for a sample rate: floor(sampleRate * 0.02f). */
    static uint64_t smoothingLengthFor (double sampleRate) noexcept;

private:
    class DiscreteChangeQueue;
    std::unique_ptr<DiscreteChangeQueue> discreteChanges;
    /** Set by setParameter after each discrete change it queues; taken (before the drain) by the
        block that delivers them. A drain at another time leaves it set: the next block then drains
        once more and finds nothing. */
    std::atomic<bool> changesQueued { false };
};
