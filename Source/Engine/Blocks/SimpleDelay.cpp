/*
 * Implements SimpleDelay with one ring line per channel, each capacity floats long, stored back to
 * back in `storage`. Each chunk of at most maxBlockSize samples is copied into its line at the
 * write position, and the span d samples earlier is copied back over the caller's samples.
 * `inStep` records whether every line shares one write position. When it does, processChannels and
 * processLinesFrom compute the spans once in delayAllInStep; otherwise delayApart or delayLine go
 * line by line and then recompute `inStep`. allocateLines runs in the constructor and in prepare,
 * so the lines always match the current rate and channel count.
 */
#include "SimpleDelay.h"

#include "VectorLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Caps the rate used for sizing, so a 10 s line holds at most 1e8 samples.
    constexpr double largestSampleRate = 1.0e7;
}

// A non-finite length becomes 0 and others are clamped to 0..10 s; until prepare, the lines are
// sized for the base's default rate and channel count.
SimpleDelay::SimpleDelay (double maxSeconds)
    : maxDelaySeconds (std::isfinite (maxSeconds) ? std::clamp (maxSeconds, 0.0, 10.0) : 0.0)
{
    allocateLines();
}

uint64_t SimpleDelay::maximumDelayFor (double seconds, double rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0)
        rate = 44100.0;

    // Rounds up, so 0.005 s at 44100 Hz gives ceil (220.5) = 221 samples.
    return (uint64_t) std::ceil (seconds * std::min (rate, largestSampleRate));
}

void SimpleDelay::prepare (int32_t newNumChannels, double newSampleRate)
{
    // A negative channel count becomes 0, which leaves storage and positions empty, so every
    // process call returns early.
    ProcessBlock::prepare (std::max<int32_t> (newNumChannels, 0), newSampleRate);
    allocateLines();
}

void SimpleDelay::allocateLines()
{
    maxDelaySamples = maximumDelayFor (maxDelaySeconds, sampleRate);
    // The extra maxBlockSize keeps a written chunk from overwriting the span read d samples
    // earlier: 221 + 4096 = 4317, so d + count never exceeds capacity.
    capacity = maxDelaySamples + maxBlockSize;
    storage.assign ((size_t) numChannels * capacity, 0.0f);
    writePositions.assign ((size_t) numChannels, 0);
    inStep = true;
}

void SimpleDelay::reset()
{
    std::fill (storage.begin(), storage.end(), 0.0f);
    std::fill (writePositions.begin(), writePositions.end(), 0);
    inStep = true;
}

void SimpleDelay::resetLines (uint64_t first, uint64_t count) noexcept
{
    const uint64_t end = std::min<uint64_t> (first + count, writePositions.size());

    // A line of zeros reads the same from any position: a cleared line takes the one the others share.
    const uint64_t position = inStep && ! writePositions.empty() ? writePositions[0] : 0;

    for (uint64_t line = first; line < end; ++line)
    {
        std::fill (storage.begin() + (std::ptrdiff_t) (line * capacity), storage.begin() + (std::ptrdiff_t) ((line + 1) * capacity), 0.0f);
        writePositions[line] = position;
    }

    // Lines cleared while out of step are set to 0, which may or may not match the others, so the
    // flag is recomputed.
    inStep = positionsAlike();
}

bool SimpleDelay::positionsAlike() const noexcept
{
    for (const auto position : writePositions)
        if (position != writePositions[0])
            return false;

    return true;
}

inline uint64_t SimpleDelay::clampedDelay (SimpleDelayParameters params) const noexcept
{
    // Clamps, so with a 221-sample maximum, -5 becomes 0 and 1000 becomes 221.
    return (uint64_t) std::clamp<int64_t> (params.delaySamples, 0, (int64_t) maxDelaySamples);
}

KALVOR_ALWAYS_INLINE uint64_t SimpleDelay::delayChunk (float* chunk, uint64_t count, float* line, uint64_t writePos, uint64_t d) const noexcept
{
    // The line and the samples never overlap, so plain copies do.
    const uint64_t size = capacity;

    // write the new samples behind the newest ones held
    const uint64_t firstPart = std::min (count, size - writePos);
    std::memcpy (line + writePos, chunk, firstPart * sizeof (float));
    if (count > firstPart)              // only when the span wraps round the line's end
        std::memcpy (line, chunk + firstPart, (count - firstPart) * sizeof (float));

    // read the same span d samples earlier (capacity >= d + count, so nothing read was overwritten)
    // (writePos < capacity and d < capacity: one comparison instead of a division)
    const uint64_t readPos = writePos >= d ? writePos - d : writePos + size - d;
    const uint64_t readFirst = std::min (count, size - readPos);
    std::memcpy (chunk, line + readPos, readFirst * sizeof (float));
    if (count > readFirst)
        std::memcpy (chunk + readFirst, line, (count - readFirst) * sizeof (float));

    const uint64_t next = writePos + count;     // count <= capacity
    return next >= size ? next - size : next;
}

void SimpleDelay::process (float* samples, uint64_t n, uint64_t channel, SimpleDelayParameters params)
{
    if (channel >= writePositions.size() || n == 0)
        return;

    delayLine (samples, n, channel, clampedDelay (params));
    // Only this line moved, so the lines fall out of step until the others advance by the same
    // amount.
    inStep = positionsAlike();
}

inline void SimpleDelay::delayAllInStep (float* const* channels, uint64_t first, uint64_t n, uint64_t d) noexcept
{
    // The spans and their wrap points, the same for every line (see delayChunk).
    const uint64_t size = capacity;
    const uint64_t writePos = writePositions[0];
    const uint64_t readPos = writePos >= d ? writePos - d : writePos + size - d;
    const size_t writeFirst = (size_t) std::min (n, size - writePos) * sizeof (float);
    const size_t readFirst = (size_t) std::min (n, size - readPos) * sizeof (float);
    const size_t bytes = (size_t) n * sizeof (float);
    const uint64_t lineCount = writePositions.size();

    // channels[0] is line `first`'s audio
    const uint64_t count = lineCount - first;
    float* line = storage.data() + first * size;
    // Both spans end before the line's end, so each line needs only one copy in and one copy out.
    if (writeFirst == bytes && readFirst == bytes)
    {
        // the usual case: neither span wraps round the line's end
        for (uint64_t c = 0; c < count; ++c, line += size)
        {
            std::memcpy (line + writePos, channels[c], bytes);
            std::memcpy (channels[c], line + readPos, bytes);
        }
    }
    else
    {
        for (uint64_t c = 0; c < count; ++c, line += size)
        {
            auto* const chunk = reinterpret_cast<char*> (channels[c]);
            std::memcpy (line + writePos, chunk, writeFirst);
            // When only the read span wraps, writeFirst equals bytes and this copies nothing.
            std::memcpy (line, chunk + writeFirst, bytes - writeFirst);
            std::memcpy (chunk, line + readPos, readFirst);
            std::memcpy (chunk + readFirst, line, bytes - readFirst);
        }
    }

    const uint64_t next = writePos + n;
    std::fill (writePositions.begin(), writePositions.end(), next >= size ? next - size : next);
}

void SimpleDelay::processChannels (float* const* channels, uint64_t numChannelsToProcess, uint64_t n,
                                   SimpleDelayParameters params) noexcept
{
    const uint64_t lineCount = writePositions.size();
    if (n == 0 || numChannelsToProcess == 0 || lineCount == 0)
        return;

    const uint64_t d = clampedDelay (params);

    // The shared path takes a single chunk and moves every position, so it needs every line
    // covered and n of at most maxBlockSize; channels beyond lineCount are never touched.
    if (inStep && numChannelsToProcess >= lineCount && n <= maxBlockSize)
        delayAllInStep (channels, 0, n, d);
    else
        delayApart (channels, std::min (numChannelsToProcess, lineCount), n, d);
}

void SimpleDelay::processLinesFrom (uint64_t first, float* const* channels, uint64_t n, SimpleDelayParameters params) noexcept
{
    const uint64_t lineCount = writePositions.size();
    if (n == 0 || first >= lineCount)
        return;

    const uint64_t d = clampedDelay (params);

    if (inStep && n <= maxBlockSize)
    {
        delayAllInStep (channels, first, n, d);
        return;
    }

    for (uint64_t c = first; c < lineCount; ++c)
        delayLine (channels[c - first], n, c, d);

    // The lines passed over move on as the others do.
    const uint64_t step = n % capacity;
    for (uint64_t c = 0; c < first; ++c)
    {
        const uint64_t next = writePositions[c] + step;
        writePositions[c] = next >= capacity ? next - capacity : next;
    }

    inStep = positionsAlike();
}

SimpleDelay::History SimpleDelay::history (uint64_t line, uint64_t count) noexcept
{
    History h;
    if (line >= writePositions.size() || capacity == 0)
        return h;

    count = std::min (count, capacity);
    float* const start = storage.data() + line * capacity;
    const uint64_t writePos = writePositions[line];

    // With writePos 100, count 300 and capacity 4317, the history is 200 samples from start +
    // 4117, then 100 samples from start.
    if (count <= writePos)
    {
        h.first = start + (writePos - count);
        h.firstCount = count;
    }
    else
    {
        // the older part at the line's end, the newer one from its start
        h.firstCount = count - writePos;
        h.first = start + (capacity - h.firstCount);
        h.second = start;
        h.secondCount = writePos;
    }
    return h;
}

// Kept out of line: the usual call (every line, in step) then needs no set-up for this one.
#if defined (__GNUC__)
__attribute__ ((noinline))
#endif
void SimpleDelay::delayApart (float* const* channels, uint64_t count, uint64_t n, uint64_t d) noexcept
{
    // Longer spans go through delayLine, which splits them into chunks.
    if (n > maxBlockSize)
    {
        for (uint64_t c = 0; c < count; ++c)
            delayLine (channels[c], n, c, d);
    }
    else
    {
        float* line = storage.data();
        for (uint64_t c = 0; c < count; ++c, line += capacity)
            writePositions[c] = delayChunk (channels[c], n, line, writePositions[c], d);
    }

    inStep = positionsAlike();
}

void SimpleDelay::delayLine (float* samples, uint64_t n, uint64_t channel, uint64_t d) noexcept
{
    float* const line = storage.data() + channel * capacity;
    uint64_t& writePos = writePositions[channel];

    // For example, n = 10000 is delayed as chunks of 4096, 4096 and 1808, each starting where the
    // last one left the write position.
    for (uint64_t done = 0; done < n; done += maxBlockSize)
        writePos = delayChunk (samples + done, std::min<uint64_t> (maxBlockSize, n - done), line, writePos, d);
}

