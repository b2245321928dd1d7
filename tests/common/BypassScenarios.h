#pragma once

// A host's bypass as a mix engineer uses it, shared by the tests of the processor in-process and
// of the built bundle: a signal is rendered in host blocks, each block processed or bypassed as
// the host's bypass button stands, and what came out is measured.

#include "TestSignals.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace BypassScenarios
{
/** Renders one host block in place (main bus channels first), processed or bypassed. */
using BlockRenderer = std::function<void (juce::AudioBuffer<float>& block, bool bypassed)>;

/** A host's calls of a processor: processBlockBypassed for a bypassed block, as JUCE's wrappers and
    hosting make them. */
inline BlockRenderer rendererOf (juce::AudioProcessor& processor)
{
    return [&processor] (juce::AudioBuffer<float>& block, bool bypassed)
    {
        juce::MidiBuffer midi;

        if (bypassed)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);
    };
}

/** Whether block n of a render is bypassed. */
using Schedule = std::function<bool (int block)>;

/** Renders the input's channels through the main bus in blocks of blockSize; the host's buffer
    has hostChannels channels (the ones after the input's, a sidechain's, are silent). */
inline juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, int hostChannels, int blockSize,
                                       const Schedule& bypassed, const BlockRenderer& renderBlock)
{
    const auto length = input.getNumSamples();
    juce::AudioBuffer<float> output (input.getNumChannels(), length);
    juce::AudioBuffer<float> block (juce::jmax (hostChannels, input.getNumChannels()), blockSize);

    for (int start = 0, index = 0; start < length; start += blockSize, ++index)
    {
        const auto n = juce::jmin (blockSize, length - start);
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), block.getNumChannels(), n);
        view.clear();

        for (int c = 0; c < input.getNumChannels(); ++c)
            view.copyFrom (c, 0, input, c, start, n);

        renderBlock (view, bypassed (index));

        for (int c = 0; c < input.getNumChannels(); ++c)
            output.copyFrom (c, start, view, c, 0, n);
    }

    return output;
}

/** Stereo white noise of the given peak, the same for the same seed. */
inline juce::AudioBuffer<float> noise (int length, float amplitude, uint32_t seed = 1)
{
    juce::AudioBuffer<float> signal (2, length);

    for (int c = 0; c < 2; ++c)
    {
        const auto samples = halfScaleNoise ((size_t) length, seed + (uint32_t) c);

        for (int i = 0; i < length; ++i)
            signal.setSample (c, i, 2.0f * amplitude * samples[(size_t) i]);
    }

    return signal;
}

/** The largest |output[i] - input[i - delay]| for i from `from` up to `to` (-1: the end); the input
    is silent before it starts. */
inline float differenceFromDelayedInput (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input,
                                         int delay, int from, int to = -1)
{
    float worst = 0.0f;
    const auto end = to < 0 ? output.getNumSamples() : juce::jmin (to, output.getNumSamples());

    for (int c = 0; c < output.getNumChannels(); ++c)
        for (int i = juce::jmax (0, from); i < end; ++i)
        {
            const auto dry = i - delay >= 0 ? input.getSample (c, i - delay) : 0.0f;
            worst = juce::jmax (worst, std::abs (output.getSample (c, i) - dry));
        }

    return worst;
}

/** The largest step between two neighbouring samples of any channel from sample `from` on. */
inline float largestStep (const juce::AudioBuffer<float>& signal, int from)
{
    float worst = 0.0f;

    for (int c = 0; c < signal.getNumChannels(); ++c)
        for (int i = juce::jmax (1, from); i < signal.getNumSamples(); ++i)
            worst = juce::jmax (worst, std::abs (signal.getSample (c, i) - signal.getSample (c, i - 1)));

    return worst;
}

/** One setting the bypassed output is checked at: a look-ahead choice, a rate, a block size. */
struct Setting
{
    float lookAhead;
    double rate;
    int blockSize;

    juce::String describe() const
    {
        return "look-ahead " + juce::String (lookAhead) + ", " + juce::String (rate) + " Hz, blocks of "
             + juce::String (blockSize);
    }
};

/** Every look-ahead (0, 2 and 5 ms) at 44.1 and 96 kHz, and an odd block size. */
inline std::vector<Setting> settings()
{
    return { { 0.0f, 44100.0, 512 }, { 1.0f, 44100.0, 512 }, { 2.0f, 44100.0, 512 },
             { 0.0f, 96000.0, 512 }, { 1.0f, 96000.0, 512 }, { 2.0f, 96000.0, 512 },
             { 2.0f, 48000.0, 333 } };
}

/** The crossfade has ended this long after a switch (it lasts a few tens of milliseconds at most). */
constexpr double settledAfterSeconds = 0.05;

/** Noise, processed for a fifth of a second and bypassed from then on: how far the bypassed output,
    once the crossfade has ended, lies from the input moved by the latency. The processing must
    change the signal (an output gain, say), or a bypass that plays the processed output passes. */
inline float bypassedOutputAgainstDelayedInput (const BlockRenderer& renderBlock, int hostChannels, double rate,
                                                int blockSize, int latency)
{
    const auto input = noise ((int) (0.6 * rate), 0.5f);
    const auto switchBlock = (int) (0.2 * rate) / blockSize;
    const auto output = render (input, hostChannels, blockSize, [switchBlock] (int block) { return block >= switchBlock; },
                                renderBlock);

    return differenceFromDelayedInput (output, input, latency, switchBlock * blockSize + (int) (settledAfterSeconds * rate));
}

/** Noise for half a second, a second of silence bypassed, then the bypass off with silence still
    coming in: the peak of what the plug-in plays after the bypass. */
inline float peakAfterLeavingABypass (const BlockRenderer& renderBlock, int hostChannels, double rate, int blockSize)
{
    const auto noiseBlocks = (int) (0.5 * rate) / blockSize;
    const auto bypassedBlocks = (int) rate / blockSize;
    const auto length = (noiseBlocks + 2 * bypassedBlocks) * blockSize;

    auto input = noise (length, 0.5f);
    input.clear (noiseBlocks * blockSize, length - noiseBlocks * blockSize);

    const auto output = render (input, hostChannels, blockSize,
                                [=] (int block) { return block >= noiseBlocks && block < noiseBlocks + bypassedBlocks; },
                                renderBlock);

    const auto after = (noiseBlocks + bypassedBlocks) * blockSize;
    return output.getMagnitude (after, length - after);
}

struct Steps
{
    float largest = 0.0f;       // the output's largest step from the first switch on
    float sinesOwn = 0.0f;      // the input sine's largest step
};

/** A 1 kHz sine at -6 dBFS with the bypass switched on and off at many phases of it, twice back
    within one crossfade; the output's largest step between two samples from the first switch on. */
inline Steps switchingASine (const BlockRenderer& renderBlock, int hostChannels, double rate, int blockSize)
{
    constexpr double frequency = 1000.0;
    constexpr float amplitude = 0.5f;
    const auto length = (int) (2.5 * rate);

    juce::AudioBuffer<float> input (2, length);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            input.setSample (c, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate));

    // Gaps of a few blocks each (a block is not a whole number of the sine's periods, so each switch
    // meets it at another phase), and one block, which comes back before the crossfade has ended.
    const auto firstSwitch = (int) (0.2 * rate) / blockSize;
    std::vector<int> switches;

    for (int block = firstSwitch, gap = 0; block < length / blockSize; block += (gap % 4 == 3 ? 1 : 5 + gap % 3), ++gap)
        switches.push_back (block);

    const auto output = render (input, hostChannels, blockSize, [&switches] (int block)
                                {
                                    int passed = 0;

                                    for (const auto s : switches)
                                        passed += s <= block ? 1 : 0;

                                    return passed % 2 == 1;
                                },
                                renderBlock);

    return { largestStep (output, firstSwitch * blockSize),
             (float) (amplitude * juce::MathConstants<double>::twoPi * frequency / rate) };
}
} // namespace BypassScenarios
