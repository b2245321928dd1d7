/*
 * Holds one pending value per parameter index and tracks each slot with two counters: queue bumps
 * version after storing the value, and a slot counts as queued while version differs from
 * doneVersion. drain pushes every differing slot in ascending order and only afterwards moves
 * doneVersion forward, so an index stays queued while its push runs. Slots the draining thread
 * itself queued during the pass are marked done at their latest version, while clear marks every
 * slot done at once.
 */
#include "QueuedParameterChanges.h"

// A negative count gives zero slots, and the trailing () zero-initialises pushedVersions.
QueuedParameterChanges::QueuedParameterChanges (int numIndices)
    : numSlots (numIndices > 0 ? numIndices : 0),
      slots (new Slot[(size_t) (numIndices > 0 ? numIndices : 0)]),
      pushedVersions (new uint32_t[(size_t) (numIndices > 0 ? numIndices : 0)]())
{
}

void QueuedParameterChanges::queue (int index, float value) noexcept
{
    if (index < 0 || index >= numSlots)
        return;

    auto& slot = slots[(size_t) index];
    slot.value.store (value, std::memory_order_relaxed);

    // Only a queue call made from inside the push callback of a running drain sets this flag.
    if (drainingThread.load (std::memory_order_acquire) == std::this_thread::get_id())
        slot.queuedByDrain.store (true, std::memory_order_relaxed);

    // The release increment comes after the value store, so a reader that acquires the new version
    // also sees the value.
    slot.version.fetch_add (1, std::memory_order_release);
}

bool QueuedParameterChanges::isQueued (int index) const noexcept
{
    if (index < 0 || index >= numSlots)
        return false;

    const auto& slot = slots[(size_t) index];
    return slot.version.load (std::memory_order_acquire) != slot.doneVersion.load (std::memory_order_acquire);
}

bool QueuedParameterChanges::isEmpty() const noexcept
{
    for (int i = 0; i < numSlots; ++i)
        if (isQueued (i))
            return false;

    return true;
}

void QueuedParameterChanges::clear() noexcept
{
    for (int i = 0; i < numSlots; ++i)
    {
        auto& slot = slots[(size_t) i];
        slot.doneVersion.store (slot.version.load (std::memory_order_acquire), std::memory_order_release);
    }
}

void QueuedParameterChanges::drain (const std::function<void (int, float)>& push)
{
    drainingThread.store (std::this_thread::get_id(), std::memory_order_release);

    for (int i = 0; i < numSlots; ++i)
    {
        auto& slot = slots[(size_t) i];
        const auto version = slot.version.load (std::memory_order_acquire);
        // Starting from doneVersion means a slot that is skipped gets its doneVersion stored back
        // unchanged in the second pass.
        pushedVersions[(size_t) i] = slot.doneVersion.load (std::memory_order_relaxed);

        if (version == pushedVersions[(size_t) i])
            continue;

        // If another thread queues after this read, for example version 5 is pushed and then
        // becomes 6, doneVersion is set to 5, and the slot stays queued for the next pass.
        pushedVersions[(size_t) i] = version;
        push (i, slot.value.load (std::memory_order_relaxed));
    }

    drainingThread.store (std::thread::id(), std::memory_order_release);

    for (int i = 0; i < numSlots; ++i)
    {
        auto& slot = slots[(size_t) i];

        // What this pass queued behind its own cursor is dropped (it answers a value the
        // pass itself pushed); whatever another thread queued meanwhile stays.
        if (slot.queuedByDrain.exchange (false, std::memory_order_relaxed))
        {
            slot.doneVersion.store (slot.version.load (std::memory_order_acquire), std::memory_order_release);
            continue;
        }

        slot.doneVersion.store (pushedVersions[(size_t) i], std::memory_order_release);
    }
}
