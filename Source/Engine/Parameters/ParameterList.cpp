/*
 * Builds and serves the parameter table. addParameter and addDisplayParameter place entries at
 * fixed indices, stop the program on a bad declaration, and give each ramped parameter a slot
 * whose bit in rampRequests its ramp raises when it gets a new target. The getters throw
 * std::out_of_range beyond the table and use dynamic_cast to tell the two entry kinds apart. Once
 * per block, fillDueRamps, reached through fillRampBuffers when something is due, fills only the
 * ramps whose slot bit says moving or requested, and records which entries it wrote and which
 * ramps still move.
 */
#include "ParameterList.h"

#include "ParameterBufferList.h"
#include "ParameterRamp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

ParameterList::ParameterList() = default;
ParameterList::~ParameterList() = default;

std::vector<int32_t> ParameterList::getNonRandomisedParameterIndices() const  { return {}; }
bool ParameterList::isAvailable() const                                       { return true; }

ParameterBase& ParameterList::getEntry (int64_t index) const
{
    // A slot never declared is null and throws like an index beyond the list.
    if (index < 0 || (uint64_t) index >= entries.size() || entries[(size_t) index] == nullptr)
        throw std::out_of_range ("parameter index out of range");

    return *entries[(size_t) index];
}

Parameter* ParameterList::getParameter (int64_t index) const
{
    // A pointer dynamic_cast gives null for the other entry kind instead of throwing.
    return dynamic_cast<Parameter*> (&getEntry (index));
}

ParameterUI* ParameterList::getParameterUI (int64_t index) const
{
    return dynamic_cast<ParameterUI*> (&getEntry (index));
}

Parameter* ParameterList::findParameter (const std::string& identifier) const noexcept
{
    // Linear search in declaration order; display entries are not searched, and with a repeated
    // identifier the first declared wins.
    for (auto* p : ownParameters)
        if (p->identifier == identifier)
            return p;

    return nullptr;
}

void ParameterList::fillDueRamps (uint64_t numSamples, ParameterBufferList& buffers) const noexcept
{
    // Longer blocks are cut to ramp capacity: 8192 samples fill 4096.
    if (numSamples > (uint64_t) ParameterRamp::capacity)
        numSamples = (uint64_t) ParameterRamp::capacity;

    buffers.blockLength = numSamples;

    // Private copies take this block's values on their first read.
    buffers.markCopiesStale();

    // The ramps to look at: those still moving, and those asked for something since the last
    // look (bit k % 64 stands for slots k, k + 64, ...). A request flagged after the exchange
    // keeps its bit for the next block.
    uint64_t due = buffers.rampsMoving;
    // The relaxed load lets a block with no request skip the read-modify-write exchange.
    if (rampRequests.load (std::memory_order_relaxed) != 0)
        due |= rampRequests.exchange (0, std::memory_order_acquire);

    uint64_t moving = 0, written = 0;

    for (; due != 0; due &= due - 1)
    {
        // Lowest set bit first; due &= due - 1 then clears it, so 0b1010 visits bits 1 and 3.
        const auto bit = (size_t) countTrailingZeros (due);

        for (size_t k = bit; k < rampSlots.size(); k += slotBits)
        {
            const auto& slot = rampSlots[k];
            auto* const ramp = slot.ramp;

            // Slots sharing the bit but with nothing to do are skipped and, left out of moving,
            // are not due next block.
            if (! ramp->needsFill())
                continue;

            auto* entry = buffers.findEntry (slot.index);

            if (entry == nullptr)
            {
                // Only when the buffer list was not sized for this list: allocates once.
                try { entry = &buffers.ensureEntry (slot.index); }
                catch (...) { moving |= bitOf (k); continue; }    // tried again next block
            }

            // fill returns false for a ramp already resting on a constant buffer, which the entry
            // already points at.
            if (ramp->fill (numSamples))
            {
                written |= ParameterBufferList::entryBit (slot.index);
                entry->buffer = ramp->buffer;
                entry->atRest = ramp->isAtRest();
                // restingValue matters only while atRest is true.
                entry->restingValue = ramp->target;
            }

            // A moving ramp keeps its bit, so the next block fills it without a new request.
            if (! ramp->isAtRest())
                moving |= bitOf (k);
        }
    }

    // Both words are replaced, so fillRampBuffers takes its fast path once no ramp moves.
    buffers.writtenEntries = written;
    buffers.rampsMoving = moving;
}

namespace
{
    // Writes the error and the identifier to stderr and ends the process; a declaration error
    // never returns.
    [[noreturn]] void failDeclaration (const char* what, const std::string& identifier)
    {
        std::fprintf (stderr, "Parameter declaration error (%s): %s\n", what, identifier.c_str());
        std::abort();
    }
}

Parameter& ParameterList::addParameter (int32_t index, const std::string& identifier, const ParameterDescriptor& descriptor,
                                        float defaultValue, int32_t outputValueCount)
{
    // Checked in order: colon, index range, then a second declaration at the same index.
    if (identifier.find (':') != std::string::npos)
        failDeclaration ("identifier contains ':'", identifier);

    if (index < 0 || (size_t) index >= entries.size())
        failDeclaration ("index outside the list", identifier);

    if (entries[(size_t) index] != nullptr)
        failDeclaration ("index declared twice", identifier);

    // entries owns the parameter; ownParameters and the returned reference point at it for the
    // list's lifetime.
    auto parameter = std::make_unique<Parameter> (index, identifier, descriptor, defaultValue, outputValueCount);
    auto& result = *parameter;
    entries[(size_t) index] = std::move (parameter);
    ownParameters.push_back (&result);

    // The slot number is rampSlots.size() before the push, so slot k gets bit k % 64: slot 65
    // shares bit 1 with slot 1.
    if (result.hasRamp())
    {
        result.rampHolder->ramp->setRequestFlag (&rampRequests, bitOf (rampSlots.size()));
        rampSlots.push_back ({ result.rampHolder->ramp.get(), (uint64_t) index });
    }

    return result;
}

ParameterUI& ParameterList::addDisplayParameter (int32_t index, const std::string& identifier, int32_t outputValueCount)
{
    // Same index checks as addParameter, but no colon check and no ramp slot.
    if (index < 0 || (size_t) index >= entries.size())
        failDeclaration ("index outside the list", identifier);

    if (entries[(size_t) index] != nullptr)
        failDeclaration ("index declared twice", identifier);

    auto entry = std::make_unique<ParameterUI> (index, identifier, outputValueCount);
    auto& result = *entry;
    entries[(size_t) index] = std::move (entry);
    return result;
}
