/*
 * Allocates an entry's private copy buffers, each a ramp-capacity float array that its unique_ptr
 * frees through VectorOps::release.
 */
#include "ParameterBufferEntry.h"

#include "ParameterRamp.h"
#include "VectorOps.h"

ParameterBufferEntry::ParameterBufferEntry() = default;
ParameterBufferEntry::~ParameterBufferEntry() = default;

void ParameterBufferEntry::setUpCopies (uint64_t count)
{
    // Zero is taken as one, so copy 0 always exists for getBuffer's fallback.
    if (count == 0)
        count = 1;

    // Calling again frees the old copies and marks every new copy as never refreshed.
    copies.clear();
    for (uint64_t i = 0; i < count; ++i)
        copies.emplace_back (VectorOps::allocate ((size_t) ParameterRamp::capacity), &VectorOps::release);

    copiedInBlock = std::make_unique<uint64_t[]> ((size_t) count);  // value-initialised: never
    copyCount = count;
    hasCopies = true;
}
