#pragma once

// Test signals shared by the engine tests and benchmarks.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

/** n samples of uniform white noise in [-1, 1); the same seed gives the same samples. */
inline std::vector<float> noise (std::size_t n, unsigned seed = 1)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> d (-1.0f, 1.0f);
    std::vector<float> v (n);

    for (auto& x : v)
        x = d (rng);

    return v;
}

/** n samples of white noise in [-0.5, 0.5) from a linear congruential generator:
    cheap, and the same on every platform and standard library. */
inline std::vector<float> halfScaleNoise (std::size_t n, std::uint32_t seed)
{
    std::vector<float> v (n);

    for (auto& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        x = ((float) (seed >> 8) / 16777216.0f - 0.5f);
    }

    return v;
}
