/*
 * Delays each channel by a per-call number of samples through one ring line per channel in a
 * shared array. A line is the maximum delay plus maxBlockSize long; prepare recomputes it and
 * drops all history, reset only zeroes it.
 */
#include "SimpleDelay.h"

#include "VectorOps.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double largestSampleRate = 1.0e7;
}

// A non-finite length becomes 0 seconds; others are held to 0..10 seconds.
SimpleDelay::SimpleDelay (double maxSeconds)
    : maxDelaySeconds (std::isfinite (maxSeconds) ? std::clamp (maxSeconds, 0.0, 10.0) : 0.0)
{
    allocateLines();
}

uint64_t SimpleDelay::maximumDelayFor (double seconds, double rate) noexcept
{
    // An invalid rate falls back to 44100 Hz, and the 1e7 cap keeps 10 seconds at most 1e8
    // samples.
    if (! std::isfinite (rate) || rate <= 0.0)
        rate = 44100.0;

    // Rounds up: 0.5 s at 44100 Hz gives 22050 samples.
    return (uint64_t) std::ceil (seconds * std::min (rate, largestSampleRate));
}

void SimpleDelay::prepare (int32_t newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (std::max<int32_t> (newNumChannels, 0), newSampleRate);
    allocateLines();
}

void SimpleDelay::allocateLines()
{
    maxDelaySamples = maximumDelayFor (maxDelaySeconds, sampleRate);
    // The extra maxBlockSize lets a chunk be written before its delayed span is read without
    // overwriting that span.
    capacity = maxDelaySamples + maxBlockSize;
    storage.assign ((size_t) numChannels * capacity, 0.0f);
    writePositions.assign ((size_t) numChannels, 0);
}

void SimpleDelay::reset()
{
    std::fill (storage.begin(), storage.end(), 0.0f);
    std::fill (writePositions.begin(), writePositions.end(), 0);
}

void SimpleDelay::process (float* samples, uint64_t n, uint64_t channel, SimpleDelayParameters params)
{
    if (channel >= writePositions.size() || n == 0)
        return;

    // Negative delays become 0, so the output equals the input; longer ones become
    // maxDelaySamples.
    const uint64_t d = (uint64_t) std::clamp<int64_t> (params.delaySamples, 0, (int64_t) maxDelaySamples);

    float* const line = storage.data() + channel * capacity;
    uint64_t& writePos = writePositions[channel];

    for (uint64_t done = 0; done < n;)
    {
        // Chunks of at most maxBlockSize keep capacity >= d + count, which the read below relies
        // on.
        const uint64_t count = std::min<uint64_t> (maxBlockSize, n - done);
        float* const chunk = samples + done;

        // write the new samples behind the newest ones held
        const uint64_t firstPart = std::min (count, capacity - writePos);
        VectorOps::copy (chunk, line + writePos, firstPart);
        if (count > firstPart)              // only when the span wraps round the line's end
            VectorOps::copy (chunk + firstPart, line, count - firstPart);

        // read the same span d samples earlier (capacity >= d + count, so nothing read was overwritten)
        // (writePos < capacity and d < capacity: one comparison instead of a division)
        const uint64_t readPos = writePos >= d ? writePos - d : writePos + capacity - d;
        // Example: capacity 1000, writePos 10, d 100 gives readPos 910; a 200-sample chunk reads
        // 90 samples from the end, then 110 from the start.
        const uint64_t readFirst = std::min (count, capacity - readPos);
        VectorOps::copy (line + readPos, chunk, readFirst);
        if (count > readFirst)
            VectorOps::copy (line, chunk + readFirst, count - readFirst);

        writePos += count;                  // count <= capacity
        if (writePos >= capacity)
            writePos -= capacity;
        done += count;
    }
}
