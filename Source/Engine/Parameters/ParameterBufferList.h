#pragma once

#include "ParameterBufferEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

/**
    Per-block parameter values by parameter index, filled by
    ParameterList::fillRampBuffers and read by the DSP code with getBuffer.

    Construct it with the number of entries of the parameter list so that every
    entry exists before the first block: the audio thread then never allocates.
*/
class ParameterBufferList
{
public:
    explicit ParameterBufferList (uint64_t numEntries = 0);
    virtual ~ParameterBufferList();

    ParameterBufferList (const ParameterBufferList&) = delete;
    ParameterBufferList& operator= (const ParameterBufferList&) = delete;

    /** Appends empty entries until one exists at index; returns it. */
    ParameterBufferEntry& ensureEntry (uint64_t index);

    /** The entry at index, or null when none was created. */
    ParameterBufferEntry* findEntry (uint64_t index) const noexcept
    {
        return index < entries.size() ? entries[(size_t) index].get() : nullptr;
    }

    /** Gives the parameter at index one private copy of its block values
        (copyCount 1, 4096 zeroed floats). Call at construction. */
    void setUpCopies (uint64_t index);

    /** Makes every private copy set up with setUpCopies refresh from its ramp buffer on its next
        getBuffer (called once per block, after the ramps are filled). Costs nothing per copy:
        it begins a new block number. */
    void markCopiesStale() noexcept                 { ++blockNumber; }

    /** The block values of the parameter at index, sample k of the call at [k].
        With a private copy: the copy, refreshed from the ramp buffer on the
        first call in each block. Null for a parameter that never had a ramp. */
    float* getBuffer (uint64_t position, uint64_t index);

    std::vector<std::unique_ptr<ParameterBufferEntry>> entries;
    uint64_t blockLength = 0;

    /** The entries whose values the last fill wrote: bit entryBit (index) is set for each
        (several indices share a bit beyond 64 entries, so a set bit means "may have changed"). */
    uint64_t writtenEntries = ~(uint64_t) 0;
    static constexpr uint64_t entryBit (uint64_t index) noexcept    { return (uint64_t) 1 << (index % 64); }

    /** False when the last fill wrote no ramp: every parameter holds the value it held in the
        block before, and work that depends only on parameter values may be kept from then. */
    bool changed() const noexcept                                   { return writtenEntries != 0; }

    /** The fill's own bookkeeping: the ramp slots still moving (see ParameterList::fillRampBuffers). */
    uint64_t rampsMoving = ~(uint64_t) 0;

private:
    uint64_t blockNumber = 1;
};
