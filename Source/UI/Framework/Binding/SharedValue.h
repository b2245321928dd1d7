#pragma once

#include <atomic>

/**
    A value that one thread writes and another reads without a lock: the
    display flags and numbers the editor sets from its parameter listener
    (which may run on the audio or an automation thread) and the views read
    while painting on the message thread.

    It reads and writes like a plain value (assignment, conversion, copies
    take the current value), so owners write `band.bandMuted = true` and
    `const auto wasActive = view.bandActive;` as with a plain field.
*/
template <typename T>
class SharedValue
{
public:
    SharedValue() noexcept = default;
    SharedValue (T initial) noexcept : value (initial) {}
    SharedValue (const SharedValue& other) noexcept : value (other.get()) {}

    SharedValue& operator= (T newValue) noexcept            { value.store (newValue); return *this; }
    SharedValue& operator= (const SharedValue& other) noexcept  { value.store (other.get()); return *this; }

    operator T() const noexcept  { return get(); }
    T get() const noexcept       { return value.load(); }

    /** Stores a new value and returns the one before. */
    T exchange (T newValue) noexcept  { return value.exchange (newValue); }

private:
    std::atomic<T> value { T() };
};
