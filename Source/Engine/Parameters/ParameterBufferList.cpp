/*
 * Holds one ParameterBufferEntry per parameter index, created up front by the constructor or on
 * demand by ensureEntry. getBuffer hands DSP code either the entry's ramp buffer or a private
 * copy, refreshed once per block by comparing the list's block number with the copy's
 * copiedInBlock.
 */
#include "ParameterBufferList.h"

#include "VectorOps.h"


ParameterBufferList::ParameterBufferList (uint64_t numEntries)
{
    // Creating the last index creates every lower one: 10 entries make indices 0..9; 0 leaves the
    // list empty.
    if (numEntries > 0)
        ensureEntry (numEntries - 1);
}

ParameterBufferList::~ParameterBufferList() = default;

ParameterBufferEntry& ParameterBufferList::ensureEntry (uint64_t index)
{
    // push_back may allocate, so this only happens on the audio thread when the list was not
    // presized.
    while (entries.size() <= index)
        entries.push_back (std::make_unique<ParameterBufferEntry>());

    auto& slot = entries[(size_t) index];
    // entries is public, so a slot may hold null; it gets a fresh entry.
    if (slot == nullptr)
        slot = std::make_unique<ParameterBufferEntry>();

    return *slot;
}

void ParameterBufferList::setUpCopies (uint64_t index)
{
    ensureEntry (index).setUpCopies (1);
}

float* ParameterBufferList::getBuffer (uint64_t position, uint64_t index)
{
    // An existing entry is found without allocating; only an unknown index creates one.
    auto* const existing = findEntry (index);
    auto& entry = existing != nullptr ? *existing : ensureEntry (index);

    if (! entry.hasCopies)
        return entry.buffer;

    // Positions at or beyond copyCount read copy 0; with one copy, every position does.
    const uint64_t k = position < entry.copyCount ? position : 0;

    if (k >= entry.copies.size() || entry.copies[(size_t) k] == nullptr)
        return entry.buffer;

    float* copy = entry.copies[(size_t) k].get();

    // blockNumber starts at 1 and copiedInBlock at 0, so the first read copies; later reads in the
    // same block return the copy with the kernel's changes.
    if (entry.copiedInBlock[(size_t) k] != blockNumber)
    {
        // Without a ramp buffer the copy keeps its old contents but still counts as refreshed.
        if (entry.buffer != nullptr)
            VectorOps::copy (entry.buffer, copy, (size_t) blockLength);
        entry.copiedInBlock[(size_t) k] = blockNumber;
    }

    return copy;
}
