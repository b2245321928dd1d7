#include "ParameterRamp.h"

#include "VectorOps.h"

#include <cmath>
#include <cstring>

/*  Hand-over of new targets.

    A request is packed into one 64-bit word: the target's float bits in the
    upper half, the length (at most maxRampSamples) and an 8-bit generation in
    the lower half. Requests replace each other: only the newest matters,
    because a retarget never moves the ramp's position. A jump (length 0)
    does move it, so a jump is also written to a slot of its own before the
    request slot; the audio thread takes both and, by their generations,
    applies the jump before or after the request. This keeps "jump, then
    ramp" (both before the next block) starting the ramp from the jump.
*/
namespace
{
    constexpr uint64_t emptySlot = ~(uint64_t) 0;

    uint32_t floatBits (float f) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &f, sizeof (bits));
        return bits;
    }

    float bitsToFloat (uint32_t bits) noexcept
    {
        float f;
        std::memcpy (&f, &bits, sizeof (f));
        return f;
    }

    uint64_t packRequest (float x, uint64_t samples, uint32_t generation) noexcept
    {
        return ((uint64_t) floatBits (x) << 32) | (samples << 8) | (generation & 0xffu);
    }

    uint64_t packJump (float x, uint32_t generation) noexcept
    {
        return ((uint64_t) floatBits (x) << 32) | (generation & 0xffu);
    }

    float unpackValue (uint64_t word) noexcept        { return bitsToFloat ((uint32_t) (word >> 32)); }
    uint64_t unpackSamples (uint64_t word) noexcept   { return (word >> 8) & 0xffffffu; }
    uint32_t unpackGeneration (uint64_t word) noexcept { return (uint32_t) (word & 0xffu); }

    /** True when generation a was issued after generation b (modulo 256). */
    bool isLater (uint32_t a, uint32_t b) noexcept     { return (int8_t) (uint8_t) (a - b) > 0; }
}

ParameterRamp::ParameterRamp()
    : buffer (VectorOps::allocate ((size_t) capacity)),
      pendingRequest (emptySlot),
      pendingJump (emptySlot)
{
}

ParameterRamp::~ParameterRamp()
{
    VectorOps::release (buffer);
}

void ParameterRamp::setTarget (ParameterRamp& ramp, float x, uint64_t samples, bool rounded) noexcept
{
    if (! std::isfinite (x))
        return;

    const float requested = x;

    if (rounded)
        x = std::round (x);

    if (samples > maxRampSamples)
        samples = maxRampSamples;

    const auto generation = ramp.generation.fetch_add (1, std::memory_order_relaxed) + 1;

    ramp.latestTarget.store (x, std::memory_order_relaxed);

    if (samples == 0)
    {
        ramp.requestedValue.store (x, std::memory_order_relaxed);
        ramp.pendingJump.store (packJump (x, generation), std::memory_order_release);
    }
    else
    {
        ramp.requestedValue.store (requested, std::memory_order_relaxed);
    }

    ramp.pendingRequest.store (packRequest (x, samples, generation), std::memory_order_release);

    // Flagged after the request is in its slot: an audio thread that sees the flag sees the request.
    if (ramp.requestFlags != nullptr)
        ramp.requestFlags->fetch_or (ramp.requestBit, std::memory_order_release);
}

void ParameterRamp::applyPendingTarget() noexcept
{
    if (pendingRequest.load (std::memory_order_relaxed) == emptySlot
         && pendingJump.load (std::memory_order_relaxed) == emptySlot)
        return;

    const auto request = pendingRequest.exchange (emptySlot, std::memory_order_acq_rel);
    const auto jump = pendingJump.exchange (emptySlot, std::memory_order_acq_rel);

    const bool hasRequest = request != emptySlot;
    const bool hasJump = jump != emptySlot;

    if (hasJump && hasRequest && isLater (unpackGeneration (jump), unpackGeneration (request)))
    {
        applyRequest (unpackValue (request), unpackSamples (request));
        applyJump (unpackValue (jump));
        return;
    }

    if (hasJump)
        applyJump (unpackValue (jump));

    if (hasRequest && ! (hasJump && unpackGeneration (jump) == unpackGeneration (request)))
        applyRequest (unpackValue (request), unpackSamples (request));
}

void ParameterRamp::applyJump (float x) noexcept
{
    target = x;
    step = 0.0f;
    remaining = 0;
    constantFilled = false;
}

void ParameterRamp::applyRequest (float x, uint64_t samples) noexcept
{
    if (samples == 0)
    {
        applyJump (x);
        return;
    }

    const float position = getCurrentPosition();
    step = (position - x) / (float) samples;
    target = x;
    remaining = samples;
}

bool ParameterRamp::fill (uint64_t numSamples) noexcept
{
    static_assert (noRequest == emptySlot, "needsFill must recognise an empty slot");

    applyPendingTarget();

    if (numSamples > (uint64_t) capacity)
        numSamples = (uint64_t) capacity;

    const auto n = (size_t) numSamples;

    if (remaining > 0)
    {
        const float start = getCurrentPosition();
        const float lower = start < target ? start : target;
        const float upper = start < target ? target : start;
        const float slope = -step;

        // The slope fill and the two clamps in one pass (same arithmetic as
        // VectorOps::slope followed by clampLower and clampUpper), so a ramp
        // ending inside the block holds its target for the rest of it.
        for (int32_t i = 0; i < (int32_t) n; ++i)
        {
            float v = start + slope * (float) i;
            v = v < lower ? lower : v;
            buffer[i] = v > upper ? upper : v;
        }

        remaining = numSamples >= remaining ? 0 : remaining - numSamples;
        constantFilled = false;
        return true;
    }

    if (constantFilled)
        return false;

    // Coming to rest: the target over the whole capacity, so that no later block refills it.
    VectorOps::set (target, buffer, (size_t) capacity);
    constantFilled = true;
    return true;
}

void ParameterRamp::snap() noexcept
{
    pendingRequest.store (emptySlot, std::memory_order_relaxed);
    pendingJump.store (emptySlot, std::memory_order_relaxed);

    target = requestedValue.load (std::memory_order_relaxed);
    latestTarget.store (target, std::memory_order_relaxed);
    step = 0.0f;
    remaining = 0;
    constantFilled = false;

    if (requestFlags != nullptr)
        requestFlags->fetch_or (requestBit, std::memory_order_relaxed);
}
