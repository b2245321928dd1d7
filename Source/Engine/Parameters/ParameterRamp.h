#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

/**
    Per-sample smoothing of one parameter.

    The ramp moves in a straight line from wherever it stands to its target.
    Its current position is target + remaining * step.

    Threads: setTarget() may be called from any thread at any time, also while
    the audio thread fills. It never touches the fill state directly: it
    publishes the request through two lock-free slots, and the audio thread
    takes the request over at the start of its next fill (applyPendingTarget),
    computing the step from where the ramp stands at that moment. The result
    is the same as if setTarget had changed the fields between two blocks.

    The fill-state fields (target, step, remaining, constantFilled, buffer)
    belong to the audio thread; read them elsewhere only while no audio thread
    runs. getLatestTarget() and getRequestedValue() may be read from any thread.

    At rest the buffer holds the target over its whole capacity, written once
    when the ramp comes to rest: blocks of any length then read it as it is.
*/
class ParameterRamp
{
public:
    static constexpr int32_t capacity = 4096;

    ParameterRamp();
    ~ParameterRamp();

    ParameterRamp (const ParameterRamp&) = delete;
    ParameterRamp& operator= (const ParameterRamp&) = delete;

    /** Asks for a new target x reached after `samples` samples (0 = jump),
        rounding x to a whole number (halves away from zero) when `rounded`.
        A non-finite x is ignored. Lengths above maxRampSamples are shortened
        to it. Any thread; allocates nothing, never waits. */
    static void setTarget (ParameterRamp& ramp, float x, uint64_t samples, bool rounded) noexcept;
    void setTarget (float x, uint64_t samples, bool rounded) noexcept  { setTarget (*this, x, samples, rounded); }

    /** The last value asked for, before rounding (after rounding for a jump). Any thread. */
    float getRequestedValue() const noexcept   { return requestedValue.load (std::memory_order_relaxed); }

    /** The last target asked for (rounded), whether or not the audio thread
        has taken it over yet. Any thread. */
    float getLatestTarget() const noexcept     { return latestTarget.load (std::memory_order_relaxed); }

    /** Audio thread: takes over a pending setTarget request, if any. */
    void applyPendingTarget() noexcept;

    /** Audio thread: applies a pending request, then writes the block's numSamples
        (<= capacity) values into the buffer; a ramp coming to rest writes its
        target over the whole capacity. Returns true when the buffer was written,
        false when it already held the target (the ramp was at rest). */
    bool fill (uint64_t numSamples) noexcept;

    /** Audio thread: false when fill() would write nothing (the ramp is at rest and no
        request is pending). */
    bool needsFill() const noexcept
    {
        return ! isAtRest()
            || pendingRequest.load (std::memory_order_relaxed) != noRequest
            || pendingJump.load (std::memory_order_relaxed) != noRequest;
    }

    /** Audio thread: true when the buffer holds the target over its whole capacity
        (as of the last fill; a pending request is not looked at). */
    bool isAtRest() const noexcept             { return remaining == 0 && constantFilled; }

    /** Lets the ramp raise its bit in a word of request flags it shares with other
        ramps whenever it is asked for something (setTarget, snap), so that the audio
        thread can tell at a glance which of them to look at. Set it before any other
        thread uses the ramp; the word must outlive the ramp. */
    void setRequestFlag (std::atomic<uint64_t>* flags, uint64_t bit) noexcept   { requestFlags = flags; requestBit = bit; }

    /** Sets the ramp at rest at the requested value at once, dropping pending
        requests. Only while no audio thread fills (construction, defaults). */
    void snap() noexcept;

    /** Audio side: target + remaining * step. */
    float getCurrentPosition() const noexcept  { return target + (float) remaining * step; }

    static constexpr uint64_t maxRampSamples = 0xFFFFFE;

    // Fill state: owned by the audio thread (see the class comment).
    float target = 0.0f;
    float step = 0.0f;
    uint64_t remaining = 0;
    bool constantFilled = false;     ///< the buffer holds target over the whole capacity

    float* const buffer;  ///< capacity floats, zeroed at creation; owned

private:
    static constexpr uint64_t noRequest = ~(uint64_t) 0;   ///< an empty request slot

    void applyRequest (float x, uint64_t samples) noexcept;
    void applyJump (float x) noexcept;

    std::atomic<float> requestedValue { 0.0f };
    std::atomic<float> latestTarget { 0.0f };
    std::atomic<uint32_t> generation { 0 };
    std::atomic<uint64_t> pendingRequest;
    std::atomic<uint64_t> pendingJump;
    std::atomic<uint64_t>* requestFlags = nullptr;
    uint64_t requestBit = 0;
};
