#pragma once

#include "HostedPlugin.h"

#include <array>
#include <functional>

/** Peak and RMS level of a signal, in dB (floor -120 dB). */
struct SignalLevels
{
    float peakDb = -120.0f;
    float rmsDb = -120.0f;

    static SignalLevels measure (const juce::AudioBuffer<float>& buffer, int startSample = 0, int numSamples = -1);
};

/** What one render reports: latency, levels in and out, and per-band levels in and out
    measured by the host with its own Linkwitz-Riley split at the plug-in's crossover frequencies. */
struct RenderReport
{
    int latencySamples = 0;
    bool latencyCompensated = false;
    SignalLevels input, output;

    struct Band
    {
        juce::String name;
        SignalLevels input, output;
    };

    std::array<Band, 3> bands;
    float lowCrossoverHz = 0.0f, highCrossoverHz = 0.0f;
    int blocksProcessed = 0;

    juce::String toText() const;
};

/** Feeds a whole signal through a hosted plug-in in host-sized blocks, like a DAW's offline bounce. */
class OfflineRenderer
{
public:
    explicit OfflineRenderer (HostedPlugin& pluginToUse) : plugin (pluginToUse) {}

    /** Block sizes: a fixed size, or a function giving the size of block n (may return 0). */
    void setBlockSize (int size);
    void setBlockSizeFunction (std::function<int (int blockIndex)> function);

    /** Renders the input (main bus channels) and, when the sidechain bus is active, the key signal
        (or silence when none is given) into output, which is resized to the input's length.
        The plug-in must have been prepared with a block size at least as large as any block used. */
    void render (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>* sidechain,
                 juce::AudioBuffer<float>& output);

    /** Renders as a DAW's export does: like render(), then the plug-in's latency's worth of
        extra silence (and silent key) is fed and the first latency samples are dropped, so that
        output sample n lines up with input sample n and the output has the input's length.
        Returns the latency that was compensated (the plug-in's, once the input was played). */
    int renderCompensated (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>* sidechain,
                           juce::AudioBuffer<float>& output);

    int getBlocksProcessed() const noexcept { return blocksProcessed; }

    /** Renders (latency-compensated, or raw with the latency left in the output) and measures;
        the plug-in's crossover parameters decide the band split. */
    RenderReport renderAndMeasure (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>* sidechain,
                                   juce::AudioBuffer<float>& output, double sampleRate,
                                   bool compensateLatency = true);

private:
    HostedPlugin& plugin;
    std::function<int (int)> blockSizeFor { [] (int) { return 512; } };
    int blocksProcessed = 0;
};
