#pragma once

#include <atomic>
#include <cstdint>

/**
    The engine's own pseudo-random generator with the range 0..32767
    (the portable C library generator), independent of the platform's rand(),
    whose range differs between systems.

    Seeded by the processor when playback is prepared (with the current time
    in seconds); the same seed always gives the same sequence. Safe to use from
    several threads (each draw is one atomic update), though the randomiser
    normally runs only on the message thread.
*/
class RandomNumberGenerator
{
public:
    static constexpr int32_t maxValue = 32767;

    explicit RandomNumberGenerator (uint32_t seed = 1) noexcept : state (seed) {}

    void setSeed (uint32_t seed) noexcept  { state.store (seed, std::memory_order_relaxed); }

    /** Next value in 0..maxValue. */
    int32_t next() noexcept;

    /** next() / 32767 as a float, 0..1. */
    float nextFloat() noexcept  { return (float) next() / (float) maxValue; }

private:
    std::atomic<uint32_t> state;
};
