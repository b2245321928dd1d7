#pragma once

#include "Parameter.h"
#include "ParameterBufferList.h"
#include "ParameterRamp.h"
#include "ParameterUI.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>


/**
    The ordered parameter table of a kernel: one entry per index (parameters
    and display entries) and the parameters in declaration order.
*/
class ParameterList
{
public:
    ParameterList();
    virtual ~ParameterList();

    ParameterList (const ParameterList&) = delete;
    ParameterList& operator= (const ParameterList&) = delete;

    /** Indices of the output parameters. */
    virtual std::vector<int32_t> getOutputParameterIndices() const = 0;

    /** Indices the randomiser skips; none by default. */
    virtual std::vector<int32_t> getNonRandomisedParameterIndices() const;

    /** Always true; kept for subclasses that describe optional lists. */
    virtual bool isAvailable() const;

    /** Number of entries (indices 0 .. size() - 1). */
    size_t size() const noexcept  { return entries.size(); }

    /** The entry at index; throws std::out_of_range beyond the list. */
    ParameterBase& getEntry (int64_t index) const;

    /** The Parameter at index, or null for a display entry; throws std::out_of_range beyond the list. */
    Parameter* getParameter (int64_t index) const;

    /** The display entry at index, or null for a Parameter; throws std::out_of_range beyond the list. */
    ParameterUI* getParameterUI (int64_t index) const;

    /** The parameter with the identifier, or null. */
    Parameter* findParameter (const std::string& identifier) const noexcept;

    /** Audio thread, at the start of every block: takes over pending ramp
        targets and fills every ramp's buffer with the block's numSamples
        (<= 4096) values, pointing the buffer entries at them and telling them
        whether their ramp rests. Only the ramps that move or were asked for
        something are looked at: a ramp at rest costs nothing, and so does a
        block in which every ramp rests (buffers.changed() is then false). Use one
        buffer list per parameter list. */
    void fillRampBuffers (uint64_t numSamples, ParameterBufferList& buffers) const noexcept
    {
        // The usual block: no ramp moves and none was asked for anything, so none is looked at.
        if (buffers.rampsMoving == 0 && rampRequests.load (std::memory_order_relaxed) == 0)
        {
            buffers.blockLength = std::min<uint64_t> (numSamples, (uint64_t) ParameterRamp::capacity);
            buffers.markCopiesStale();      // private copies take this block's values on their first read
            buffers.writtenEntries = 0;
            return;
        }

        fillDueRamps (numSamples, buffers);
    }

    uint64_t smoothingLength = 0;
    std::vector<std::unique_ptr<ParameterBase>> entries;
    std::vector<Parameter*> ownParameters;

private:
    /** The smoothed parameters' ramps and indices, in declaration order (filled by addParameter). */
    struct RampSlot
    {
        ParameterRamp* ramp;
        uint64_t index;
    };
    std::vector<RampSlot> rampSlots;

    /** Bit (k % 64) is raised when the ramp of slot k is asked for something (see
        ParameterRamp::setRequestFlag); the audio thread takes the word once per block. */
    mutable std::atomic<uint64_t> rampRequests { 0 };

    void fillDueRamps (uint64_t numSamples, ParameterBufferList& buffers) const noexcept;

    static constexpr size_t slotBits = 64;
    static uint64_t bitOf (size_t k) noexcept               { return (uint64_t) 1 << (k % slotBits); }
    static int countTrailingZeros (uint64_t x) noexcept     { return __builtin_ctzll (x); }

protected:
    /** Creates a Parameter at its index and appends it to ownParameters. An
        identifier containing ':' or an index outside entries stops the program. */
    Parameter& addParameter (int32_t index, const std::string& identifier, const ParameterDescriptor& descriptor,
                             float defaultValue, int32_t outputValueCount = 0);

    /** Creates a display entry at its index; it does not join ownParameters. */
    ParameterUI& addDisplayParameter (int32_t index, const std::string& identifier, int32_t outputValueCount);
};
