/*
 * Handles a DSP kernel's parameters. setParameterList binds a list once, making a change flag for
 * every entry, output slots for entries that publish values, and the discrete-change queue.
 * setParameter sends discrete values through that queue and sends continuous values to a ramp or a
 * stored value. applyPendingParameterChanges drains the queue into handleDiscreteParameter.
 * getParameterValue, makeRandomParameterValues and the publishing methods read the same list,
 * slots and flags. Until binding, discrete changes are only stored, not queued, and getParameter
 * throws while no list is bound.
 */
#include "DSPKernel.h"

#include "ParameterMapping.h"
#include "SyncRateParameter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

//==============================================================================
/*  Discrete parameter changes on their way from any setting thread to the
    rendering thread: a bounded lock-free multi-producer queue (each cell
    carries a sequence number, as in the well-known bounded MPMC design), so
    the order of changes is kept. Should it ever fill up (a host that sets
    parameters for a long time without rendering), the newest value of each
    parameter is kept in a per-index slot instead and delivered after the
    queued ones. Producers never wait; nothing allocates after construction.
*/
class DSPKernel::DiscreteChangeQueue
{
public:
    explicit DiscreteChangeQueue (size_t numIndices)
        : cells (new Cell[capacity]),
          overflowValues (new std::atomic<float>[numIndices]),
          overflowFlags (new std::atomic<bool>[numIndices]),
          numOverflowSlots (numIndices)
    {
        // Each cell's sequence starts equal to its index, which marks it free for the producer
        // whose position is that index.
        for (size_t i = 0; i < capacity; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);

        for (size_t i = 0; i < numIndices; ++i)
        {
            overflowValues[i].store (0.0f, std::memory_order_relaxed);
            overflowFlags[i].store (false, std::memory_order_relaxed);
        }
    }

    // The sequence-to-position difference picks the case: 0 means the cell is free; negative means
    // it still holds a value from a lap earlier, so the queue is full. For example, with capacity
    // 1024, position 1030 maps to cell 6; if cell 6 still holds position 6's unread change, its
    // sequence is 7, and 7 - 1030 < 0. Positive means another producer took this position, so the
    // position is reloaded.
    void push (int32_t index, float value) noexcept
    {
        size_t position = enqueuePosition.load (std::memory_order_relaxed);

        for (;;)
        {
            Cell& cell = cells[position & (capacity - 1)];
            const size_t sequence = cell.sequence.load (std::memory_order_acquire);
            const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) position;

            if (difference == 0)
            {
                // On failure, compare_exchange_weak writes the current position back into
                // `position`, so the loop retries with it; a spurious failure just loops again.
                if (enqueuePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    cell.index = index;
                    cell.value = value;
                    // The release store publishes index and value together; sequence position + 1
                    // tells the consumer at that position the cell is readable.
                    cell.sequence.store (position + 1, std::memory_order_release);
                    return;
                }
            }
            else if (difference < 0)
            {
                pushOverflow (index, value);
                return;
            }
            else
            {
                position = enqueuePosition.load (std::memory_order_relaxed);
            }
        }
    }

    /** Single consumer: calls handler (index, value) for every change, in order.
        Changes queued after the drain began wait for the next drain, so that
        overflowed values (older than those) are never delivered after them. */
    template <typename Handler>
    void drain (Handler&& handler)
    {
        // Only positions claimed before this load are drained in this call.
        const size_t end = enqueuePosition.load (std::memory_order_acquire);

        while (dequeuePosition != end)
        {
            Cell& cell = cells[dequeuePosition & (capacity - 1)];
            const size_t sequence = cell.sequence.load (std::memory_order_acquire);

            // A claimed but not yet written cell stops the drain here instead of being skipped, so
            // changes stay in push order.
            if ((std::ptrdiff_t) sequence - (std::ptrdiff_t) (dequeuePosition + 1) < 0)
                break;

            const int32_t index = cell.index;
            const float value = cell.value;
            // Sequence dequeuePosition + capacity frees the cell for the producer exactly one lap
            // later.
            cell.sequence.store (dequeuePosition + capacity, std::memory_order_release);
            ++dequeuePosition;
            handler (index, value);
        }

        // The plain load skips the exchange in the usual case. Clearing anyOverflow before the
        // scan means a push made during the scan is seen at the next drain. Overflowed values
        // arrive after all queued ones, lowest index first.
        if (anyOverflow.load (std::memory_order_acquire) && anyOverflow.exchange (false, std::memory_order_acq_rel))
            for (size_t i = 0; i < numOverflowSlots; ++i)
                if (overflowFlags[i].exchange (false, std::memory_order_acq_rel))
                    handler ((int32_t) i, overflowValues[i].load (std::memory_order_relaxed));
    }

private:
    void pushOverflow (int32_t index, float value) noexcept
    {
        // An index outside the slots is dropped.
        if (index < 0 || (size_t) index >= numOverflowSlots)
            return;

        // The value is stored before its flag. A later overflow of the same index replaces the
        // value, so only the newest one is delivered.
        overflowValues[(size_t) index].store (value, std::memory_order_relaxed);
        overflowFlags[(size_t) index].store (true, std::memory_order_release);
        anyOverflow.store (true, std::memory_order_release);
    }

    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        int32_t index = 0;
        float value = 0.0f;
    };

    // The power of two lets `position & (capacity - 1)` act as position modulo capacity.
    static constexpr size_t capacity = 1024;  // a power of two

    std::unique_ptr<Cell[]> cells;
    // Producer and consumer counters sit on separate 64-byte lines so their writes don't share a
    // cache line.
    alignas (64) std::atomic<size_t> enqueuePosition { 0 };
    alignas (64) size_t dequeuePosition = 0;

    std::unique_ptr<std::atomic<float>[]> overflowValues;
    std::unique_ptr<std::atomic<bool>[]> overflowFlags;
    const size_t numOverflowSlots;
    std::atomic<bool> anyOverflow { false };
};

//==============================================================================
namespace
{
    // If lowest > highest, the result is lowest, because the lower limit is applied last. For
    // example, limit (5, 0, 1) is 1.
    float limit (float v, float lowest, float highest) noexcept
    {
        // Upper limit first, then the lower one.
        v = v > highest ? highest : v;
        return v < lowest ? lowest : v;
    }
}

DSPKernel::DSPKernel() = default;

DSPKernel::~DSPKernel() = default;

// The default returns the random value unchanged; it gets a copy of the values chosen so far.
float DSPKernel::adjustRandomValue (std::map<int32_t, float>, int32_t, float value)  { return value; }
std::string DSPKernel::mapParameterName (const std::string& name)                 { return name; }
void DSPKernel::prepare()                                                         {}
void DSPKernel::resetAll()                                                        {}
void DSPKernel::handleMidiEvent (const uint8_t*, int32_t, int64_t, int64_t)       {}
int32_t DSPKernel::getLatencySamples()                                            { return 0; }
// Target and maximum latency both default to the current latency.
int32_t DSPKernel::getTargetLatencySamples()                                      { return getLatencySamples(); }
int32_t DSPKernel::getMaximumLatencySamples()                                     { return getLatencySamples(); }

// Twenty milliseconds of samples, floored. At 48000 Hz this gives 959, not 960, because the float
// 0.02 is slightly below 0.02. A zero, negative or NaN rate gives 0.
uint64_t DSPKernel::smoothingLengthFor (double rate) noexcept
{
    const double length = rate * (double) 0.02f;
    return length > 0.0 ? (uint64_t) std::floor (length) : 0;
}

//==============================================================================
void DSPKernel::setParameterList (std::unique_ptr<ParameterList> list)
{
    // The list binds only once: later calls, and null lists, are ignored.
    if (bound || list == nullptr)
        return;

    parameterList = std::move (list);
    const auto count = parameterList->entries.size();

    // outputSlots has one entry per list entry, null where the entry publishes no values; every
    // entry gets a change flag.
    outputSlots.clear();
    outputSlots.resize (count);
    changeFlags.clear();
    changeFlags.reserve (count);

    for (size_t i = 0; i < count; ++i)
    {
        changeFlags.push_back (std::make_unique<std::atomic<bool>> (false));

        if (auto* entry = parameterList->entries[i].get(); entry != nullptr && entry->outputValueCount > 0)
        {
            const auto numValues = (size_t) entry->outputValueCount;
            outputSlots[i] = std::make_unique<std::atomic<float>[]> (numValues);

            for (size_t v = 0; v < numValues; ++v)
                outputSlots[i][v].store (0.0f, std::memory_order_relaxed);
        }
    }

    // Links are resolved by name through mapParameterName, whose default keeps the name as it is.
    for (auto* p : parameterList->ownParameters)
    {
        if (p->linkedParameters == nullptr)
            continue;

        for (auto& link : *p->linkedParameters)
        {
            const auto name = mapParameterName (link.name);
            link.linkedParameter = parameterList->findParameter (name);
        }
    }

    // The queue has one overflow slot per entry. Creating it last means discrete changes are
    // queued only once binding is complete.
    discreteChanges = std::make_unique<DiscreteChangeQueue> (count);
    bound = true;
}

// Runs once. Each ramp is snapped so defaults take effect at once, not over the smoothing length;
// the drain then delivers the discrete defaults just queued.
void DSPKernel::applyDefaults()
{
    if (defaultsApplied || parameterList == nullptr)
        return;

    for (auto* p : parameterList->ownParameters)
    {
        setParameter (p->index, p->defaultValue, smoothingLength.load (std::memory_order_relaxed));

        if (auto* ramp = p->rampHolder->ramp.get())
            ramp->snap();
    }

    applyPendingParameterChanges();
    defaultsApplied = true;
}

Parameter* DSPKernel::getParameter (int32_t index) const
{
    if (parameterList == nullptr)
        throw std::out_of_range ("no parameter list bound");

    return parameterList->getParameter (index);
}

// Non-finite values and unknown indices are ignored. A discrete value is stored scaled and
// limited, but the raw value, or for a sync-rate parameter the ratio of the stored value, is what
// gets queued.
void DSPKernel::setParameter (int32_t index, float value, uint64_t rampSamples)
{
    auto* p = getParameter (index);

    if (p == nullptr || ! std::isfinite (value))
        return;

    auto& holder = *p->rampHolder;
    const float s = p->displayScale;

    if (p->isDiscrete())
    {
        const float v = limit (value * s, p->minimum * s, p->maximum * s);
        holder.value.store (v, std::memory_order_relaxed);

        float delivered = value;
        if (auto* sync = dynamic_cast<SyncRateParameter*> (p))
            delivered = sync->getRatio (v);

        if (discreteChanges != nullptr)
        {
            discreteChanges->push (index, delivered);
            changesQueued.store (true, std::memory_order_release);   // after the change is in the queue
        }
        return;
    }

    // A ramp is never shorter than the smoothing length.
    const uint64_t n = std::max (rampSamples, smoothingLength.load (std::memory_order_relaxed));
    float target;

    // The value is a list position. For example, 2.6 with maximum 3 rounds to 3, so the target is
    // values[3] (capped at the last element). currentListValue keeps the unrounded 2.6, limited to
    // [0, maximum].
    if (p->hasValueList())
    {
        const float r = std::round (value);
        const float highest = std::trunc (p->maximum);
        const float i = limit (r, 0.0f, highest);
        p->currentListValue.store (limit (value, 0.0f, p->maximum), std::memory_order_relaxed);
        const auto last = p->values.size() - 1;
        target = p->values[std::min ((size_t) i, last)];
    }
    else if (! p->isHeldAsNote())
    {
        target = limit (value * s, p->minimum * s, p->maximum * s);
    }
    else
    {
        // A note-held parameter ramps in notes, with its limits converted too.
        target = limit (frequencyToNote (value), frequencyToNote (p->minimum), frequencyToNote (p->maximum));
    }

    if (auto* ramp = holder.ramp.get())
        ParameterRamp::setTarget (*ramp, target, n, holder.rounded);
    else
        holder.value.store (target, std::memory_order_relaxed);
}

// This inverts setParameter. A list parameter returns its stored position. A ramp's requested
// value is copied into holder.value. A continuous note-held value converts back to frequency.
// Anything else is divided by the display scale.
float DSPKernel::getParameterValue (int32_t index) const
{
    auto* p = getParameter (index);

    if (p == nullptr)
        return 0.0f;

    if (p->hasValueList())
        return p->currentListValue.load (std::memory_order_relaxed);

    auto& holder = *p->rampHolder;
    float v;

    if (auto* ramp = holder.ramp.get())
    {
        v = ramp->getRequestedValue();
        holder.value.store (v, std::memory_order_relaxed);
    }
    else
    {
        v = holder.value.load (std::memory_order_relaxed);
    }

    if (p->isHeldAsNote() && ! p->isDiscrete())
        return noteToFrequency (v);

    return v / p->displayScale;
}

std::vector<RandomParameterValue> DSPKernel::makeRandomParameterValues()
{
    // The reset request is raised even when no list is bound.
    resetPending.store (true, std::memory_order_release);

    std::vector<RandomParameterValue> result;

    if (parameterList == nullptr)
        return result;

    std::map<int32_t, float> chosen;
    const auto skip = parameterList->getNonRandomisedParameterIndices();

    for (auto* p : parameterList->ownParameters)
    {
        if (std::find (skip.begin(), skip.end(), p->index) != skip.end())
            continue;

        float v;

        if (p->type == ParameterType::boolean)
        {
            // Remainders 501 to 999 give 1, so 499 of 1000 outcomes are true.
            v = randomGenerator.next() % 1000 > 500 ? 1.0f : 0.0f;
        }
        else
        {
            const float r = randomGenerator.nextFloat();
            v = p->fromNormalisedValue (r);
        }

        if (p->type == ParameterType::integer)
            v = std::round (v);

        // adjustRandomValue sees the earlier parameters' final values, in ownParameters order.
        v = adjustRandomValue (chosen, p->index, v);
        chosen[p->index] = v;
        result.push_back ({ p, v });
    }

    return result;
}

// Does nothing unless publishing is on. Indices without an output slot are skipped. When a buffer
// exists, its first value is published; otherwise only the change flag is set, to the parameter's
// showOutputValue flag.
void DSPKernel::publishParameterValues (ParameterBufferList& buffers, const std::vector<ParameterIndexFlag>& pairs)
{
    if (! publishing.load (std::memory_order_relaxed) || parameterList == nullptr)
        return;

    for (const auto& pair : pairs)
    {
        if (pair.index < 0 || (uint64_t) pair.index >= outputSlots.size() || outputSlots[(size_t) pair.index] == nullptr)
            continue;

        auto* p = parameterList->getParameter (pair.index);
        if (p == nullptr)
            continue;

        if (const float* values = buffers.getBuffer (0, (uint64_t) pair.index))
            publishParameterValue (pair.index, values[0]);
        else
            changeFlags[(size_t) pair.index]->store (p->hasFlag (ParameterFlags::showOutputValue),   // no values yet
                                                     std::memory_order_release);
    }

    flagLinkedParameters();
}

void DSPKernel::publishParameterValue (int32_t index, float value)
{
    if (parameterList == nullptr || index < 0 || (uint64_t) index >= outputSlots.size())
        return;

    auto* slot = outputSlots[(size_t) index].get();
    if (slot == nullptr)
        return;

    auto* p = dynamic_cast<Parameter*> (parameterList->entries[(size_t) index].get());
    if (p == nullptr)
        return;

    float v = value;

    // A list parameter publishes the index of the value. Any other parameter is converted back
    // from display units and limited to its plain range.
    if (p->hasValueList())
        v = p->findValueIndex (v, 0.0f);
    else
        v = limit (v / p->displayScale, p->minimum, p->maximum);

    // The value is normalised unless the parameter asks for plain values.
    if (! p->hasFlag (ParameterFlags::publishPlain))
        v = p->toNormalisedValue (v);

    // The value first, then its flag: a reader that sees the flag sees this value.
    slot[0].store (v, std::memory_order_relaxed);
    changeFlags[(size_t) index]->store (p->hasFlag (ParameterFlags::showOutputValue), std::memory_order_release);
}

// Each parameter with links uses its current value, truncated (2.7 gives 2), to pick one link.
// Only that linked parameter's change flag is raised; out-of-range values pick none.
void DSPKernel::flagLinkedParameters()
{
    if (parameterList == nullptr)
        return;

    for (auto* p : parameterList->ownParameters)
    {
        if (p->linkedParameters == nullptr)
            continue;

        const auto i = (int64_t) getParameterValue (p->index);
        if (i < 0 || (uint64_t) i >= p->linkedParameters->size())
            continue;

        if (auto* linked = (*p->linkedParameters)[(size_t) i].linkedParameter)
            if (linked->index >= 0 && (size_t) linked->index < changeFlags.size())
                changeFlags[(size_t) linked->index]->store (true, std::memory_order_release);
    }
}

// Each queued change reaches handleDiscreteParameter in order, overflowed ones last; before
// binding there is nothing to drain.
void DSPKernel::applyPendingParameterChanges()
{
    if (discreteChanges != nullptr)
        discreteChanges->drain ([this] (int32_t index, float value) { handleDiscreteParameter (index, value); });
}
