#include "RandomNumberGenerator.h"

int32_t RandomNumberGenerator::next() noexcept
{
    // The portable generator of the C standard: next = next * 1103515245 + 12345,
    // result = (next / 65536) % 32768.
    uint32_t current = state.load (std::memory_order_relaxed);
    uint32_t updated;

    do
    {
        updated = current * 1103515245u + 12345u;
    }
    while (! state.compare_exchange_weak (current, updated, std::memory_order_relaxed));

    return (int32_t) ((updated / 65536u) % 32768u);
}
