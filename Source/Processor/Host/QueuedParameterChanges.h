#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

/**
    The parameter changes the processor makes by itself, waiting to be pushed to
    the host by the processor's timer: one slot per parameter index, so it never
    allocates after construction and never takes a lock.

    - Any thread may queue (the host's automation thread, the audio thread, the
      message thread). A later value for the same index replaces the earlier one.
    - The timer drains in ascending index order. While an index is being pushed
      it still counts as queued, so a rule blocked by it queues nothing.
    - Changes queued by the drain itself (a pushed value triggering a rule) are
      pushed in the same pass when their index is higher, and dropped when it is
      lower. Changes other threads queue meanwhile are never lost: they are pushed
      in this pass or the next one.
*/
class QueuedParameterChanges
{
public:
    explicit QueuedParameterChanges (int numIndices);

    int size() const noexcept  { return numSlots; }

    /** Stores a value for the index (ignored outside 0..size-1). */
    void queue (int index, float value) noexcept;

    /** True while a value for the index waits or is being pushed. */
    bool isQueued (int index) const noexcept;

    /** True when nothing waits. */
    bool isEmpty() const noexcept;

    /** Drops every waiting value (the values they were made for were replaced). A drain
        running on another thread at the same time may still push what it already took. */
    void clear() noexcept;

    /** Pushes every waiting value in ascending index order (message thread). */
    void drain (const std::function<void (int index, float value)>& push);

private:
    struct Slot
    {
        std::atomic<float> value { 0.0f };
        std::atomic<uint32_t> version { 0 };       // bumped after every new value
        std::atomic<uint32_t> doneVersion { 0 };   // the version last pushed or dropped
        std::atomic<bool> queuedByDrain { false };
    };

    const int numSlots;
    std::unique_ptr<Slot[]> slots;
    std::unique_ptr<uint32_t[]> pushedVersions;
    std::atomic<std::thread::id> drainingThread {};
};
