#pragma once

#include "ProcessBlock.h"
#include "SimpleDelay.h"

#include <cstdint>
#include <memory>
#include <vector>

/**
    A host's bypass for a processor with latency.

    Bypassed, the processor's output is replaced by its dry input delayed by the latency the
    processor renders with, so a host that compensates that latency hears the bypassed track
    exactly where the processed one plays. Every switch, either way, is a raised-cosine
    crossfade of fadeSeconds between the processed output and the delayed dry signal; a switch
    back before a crossfade has ended turns it round where it stands. The first switch after
    prepare or reset takes effect at once: nothing has been played yet to fade from.

    Per stretch of at most maxBlockSize samples: keepDry() before the processor renders (it may
    render in place, over its input), then mix() with the latency that stretch was rendered
    with. The dry line runs in every stretch, bypassed or not, so a switch always has the latest
    input at hand. The processor is meant to keep rendering while bypassed, so that what it
    plays when the bypass ends follows from the present input.

    Nothing here allocates, locks or waits after prepare.
*/
class BypassCrossfade
{
public:
    /** The length of one crossfade. */
    static constexpr double fadeSeconds = 0.02;
    /** The longest stretch keepDry() and mix() take at a time. */
    static constexpr uint64_t maxBlockSize = ProcessBlock::maxBlockSize;

    BypassCrossfade();
    ~BypassCrossfade();

    /** Sizes the dry line for latencies up to maxLatencySamples at the rate and the crossfade
        for the rate, and clears both. Allocates: never on the audio thread. */
    void prepare (int32_t numChannels, double sampleRate, int32_t maxLatencySamples);

    /** Clears the dry line; the next switch takes effect at once. */
    void reset() noexcept;

    /** Where the coming stretches head: the delayed dry signal (true) or the processed output. */
    void setBypassed (bool shouldBeBypassed) noexcept      { bypassed = shouldBeBypassed; }

    /** True while the output is neither wholly processed nor wholly dry. */
    bool isFading() const noexcept                          { return position != 0 && position != fadeLength; }

    /** The crossfade's length in samples at the prepared rate. */
    int32_t getFadeSamples() const noexcept                 { return fadeLength; }

    /** Keeps n samples (at most maxBlockSize) of the dry input from offset on. Channels the input
        lacks are kept as silence. */
    void keepDry (const float* const* input, int32_t numInputChannels, uint64_t offset, uint64_t n) noexcept;

    /** Delays the samples keepDry() kept by latencySamples and mixes them into the processed
        output from offset on, by where the crossfade stands. */
    void mix (float* const* output, int32_t numOutputChannels, uint64_t offset, uint64_t n,
              int32_t latencySamples) noexcept;

private:
    /** Crossfades n samples of one channel from the fade's position on. */
    void fadeChannel (float* out, const float* dry, uint64_t n) const noexcept;

    std::unique_ptr<SimpleDelay> line;
    std::vector<float> dryStorage;          // numChannels runs of maxBlockSize samples
    std::vector<float*> dryChannels;
    std::vector<float> dryGain;             // the dry signal's gain at each step of the fade, 0 to 1
    int32_t numChannels = 0;
    int32_t fadeLength = 1;
    int32_t position = 0;                   // 0: wholly processed; fadeLength: wholly dry
    bool bypassed = false;
    bool switchAtOnce = true;
    uint64_t keptSamples = 0;

    BypassCrossfade (const BypassCrossfade&) = delete;
    BypassCrossfade& operator= (const BypassCrossfade&) = delete;
};
