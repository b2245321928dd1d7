/*
 * Drives a hosted plug-in over a whole buffer in blocks, the way a host does, and measures what
 * went in and what came out. render copies the main input and the sidechain into a per-block view,
 * calls processBlock and copies the main output back. renderCompensated calls render twice, first
 * with the input and then with latency samples of silence, and shifts the joined result left by
 * the latency. renderAndMeasure chooses one of these, then measures overall peak and RMS. It also
 * splits the input and the latency-aligned output into three bands at the plug-in's crossover
 * parameter values; blocksProcessed is set by render and read by the other two.
 */
#include "OfflineRenderer.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
// Values below 1e-6 are clamped before the logarithm, so silence gives the -120 dB floor; for
// example 0.5 gives about -6.0 dB.
float toDb (double linear)
{
    return (float) juce::jmax (-120.0, 20.0 * std::log10 (juce::jmax (linear, 1.0e-6)));
}

/** Splits a signal into three bands with fourth-order Linkwitz-Riley filters. */
std::array<juce::AudioBuffer<float>, 3> splitBands (const juce::AudioBuffer<float>& signal, double sampleRate,
                                                    float lowHz, float highHz)
{
    std::array<juce::AudioBuffer<float>, 3> bands;
    const auto channels = signal.getNumChannels();
    const auto length = signal.getNumSamples();
    // Both cutoffs are kept between 10 Hz and 45% of the sample rate, which is 21600 Hz at 48 kHz.
    const auto nyquistLimit = (float) (sampleRate * 0.45);

    // The spec's block size is the whole length because each sample goes through its own
    // processSample call; jmax with 1 keeps an empty or channel-less signal from preparing with
    // zero.
    juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) juce::jmax (1, length), (juce::uint32) juce::jmax (1, channels) };

    juce::dsp::LinkwitzRileyFilter<float> lowSplit, highSplit;
    lowSplit.prepare (spec);
    highSplit.prepare (spec);
    lowSplit.setCutoffFrequency (juce::jlimit (10.0f, nyquistLimit, lowHz));
    // The high crossover never falls below the low one; a high setting beneath the low one moves
    // both splits to lowHz.
    highSplit.setCutoffFrequency (juce::jlimit (10.0f, nyquistLimit, juce::jmax (lowHz, highHz)));

    for (auto& b : bands)
        b.setSize (channels, length);

    // Each filter keeps separate state per channel index, so running one channel at a time over
    // its full length keeps each channel's history continuous.
    for (int c = 0; c < channels; ++c)
    {
        const auto* in = signal.getReadPointer (c);
        auto* low = bands[0].getWritePointer (c);
        auto* mid = bands[1].getWritePointer (c);
        auto* high = bands[2].getWritePointer (c);

        for (int i = 0; i < length; ++i)
        {
            float lowPart = 0.0f, rest = 0.0f, midPart = 0.0f, highPart = 0.0f;
            lowSplit.processSample (c, in[i], lowPart, rest);
            // The low split's upper output feeds the high split, so the three bands come from two
            // crossovers in series.
            highSplit.processSample (c, rest, midPart, highPart);
            low[i] = lowPart;
            mid[i] = midPart;
            high[i] = highPart;
        }
    }

    return bands;
}
} // namespace

SignalLevels SignalLevels::measure (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    // A negative count measures from startSample to the end of the buffer.
    if (numSamples < 0)
        numSamples = buffer.getNumSamples() - startSample;

    SignalLevels levels;

    // An empty range or a buffer with no channels keeps both defaults at -120 dB.
    if (numSamples <= 0 || buffer.getNumChannels() == 0)
        return levels;

    // Peak and sum of squares pool every channel, so two channels of 100 samples divide the sum by
    // 200.
    double peak = 0.0, sumSquares = 0.0;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const auto* data = buffer.getReadPointer (c, startSample);

        for (int i = 0; i < numSamples; ++i)
        {
            peak = juce::jmax (peak, (double) std::abs (data[i]));
            sumSquares += (double) data[i] * data[i];
        }
    }

    levels.peakDb = toDb (peak);
    levels.rmsDb = toDb (std::sqrt (sumSquares / ((double) numSamples * buffer.getNumChannels())));
    return levels;
}

juce::String RenderReport::toText() const
{
    auto line = [] (const juce::String& label, const SignalLevels& l)
    {
        // Pads the label to 14 characters and prints peak and RMS with one decimal, right-aligned
        // in 7 characters.
        return label.paddedRight (' ', 14) + "peak " + juce::String (l.peakDb, 1).paddedLeft (' ', 7)
             + " dB   rms " + juce::String (l.rmsDb, 1).paddedLeft (' ', 7) + " dB";
    };

    juce::String text;
    // A latency of zero gets no suffix; otherwise the suffix tells whether the output was shifted
    // or left delayed.
    text << "Latency:      " << latencySamples << " samples"
         << (latencySamples == 0 ? "" : latencyCompensated ? " (compensated: the output lines up with the input)"
                                                           : " (kept: the output is late by this much)")
         << "\n";
    text << line ("Input:", input) << "\n";
    text << line ("Output:", output) << "\n";
    text << "Band meters (split at " << juce::String (juce::roundToInt (lowCrossoverHz)) << " Hz and "
         << juce::String (juce::roundToInt (highCrossoverHz)) << " Hz):\n";

    // The change column is the band's output RMS minus its input RMS.
    for (const auto& b : bands)
        text << "  " << b.name.paddedRight (' ', 6) << " in  peak " << juce::String (b.input.peakDb, 1).paddedLeft (' ', 7)
             << " dB rms " << juce::String (b.input.rmsDb, 1).paddedLeft (' ', 7) << " dB   out peak "
             << juce::String (b.output.peakDb, 1).paddedLeft (' ', 7) << " dB rms "
             << juce::String (b.output.rmsDb, 1).paddedLeft (' ', 7) << " dB   change "
             << juce::String (b.output.rmsDb - b.input.rmsDb, 1).paddedLeft (' ', 6) << " dB\n";

    return text;
}

void OfflineRenderer::setBlockSize (int size)
{
    // A fixed size becomes a function that ignores the block index, so render treats both setters
    // alike.
    blockSizeFor = [size] (int) { return size; };
}

void OfflineRenderer::setBlockSizeFunction (std::function<int (int)> function)
{
    blockSizeFor = std::move (function);
}

void OfflineRenderer::render (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>* sidechain,
                              juce::AudioBuffer<float>& output)
{
    auto& p = plugin.getInstance();
    const auto length = input.getNumSamples();
    const auto mainIn = p.getMainBusNumInputChannels();
    const auto mainOut = p.getMainBusNumOutputChannels();
    // A second input bus, when present, is treated as the sidechain; its channels are fed only
    // while it is enabled, at the offset its first channel has in the processBlock buffer.
    const auto sidechainBus = p.getBusCount (true) > 1 ? p.getBus (true, 1) : nullptr;
    const auto sidechainChannels = sidechainBus != nullptr && sidechainBus->isEnabled() ? sidechainBus->getNumberOfChannels() : 0;
    const auto sidechainOffset = sidechainBus != nullptr ? sidechainBus->getChannelIndexInProcessBlockBuffer (0) : 0;
    // One buffer serves input and output because processBlock works in place, so it needs the
    // larger channel count.
    const auto totalChannels = juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());

    output.setSize (mainOut, length);
    output.clear();

    // Starts at the plug-in's block size and only grows below when a block asks for more.
    juce::AudioBuffer<float> block (juce::jmax (1, totalChannels), juce::jmax (1, p.getBlockSize()));
    juce::MidiBuffer midi;
    blocksProcessed = 0;

    for (int position = 0, blockIndex = 0; position < length; ++blockIndex)
    {
        // Negative sizes become 0 and the last block is cut to what remains; a length of 1000 with
        // size 512 gives blocks of 512 and 488.
        const auto size = juce::jmin (juce::jmax (0, blockSizeFor (blockIndex)), length - position);

        // Grows without keeping content or clearing, and with avoidReallocating set; the view is
        // cleared below anyway.
        if (size > block.getNumSamples())
            block.setSize (block.getNumChannels(), size, false, false, true);

        // A host hands over a buffer sized to the block, not to its allocation.
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), block.getNumChannels(), size);
        // Channels the copies below leave unfilled (extra outputs, a disabled or absent sidechain)
        // start every block at zero.
        view.clear();

        // Bus channels beyond the input's count repeat its last channel, so a mono input feeds
        // both sides of a stereo bus.
        for (int c = 0; c < mainIn; ++c)
            view.copyFrom (c, 0, input, juce::jmin (c, input.getNumChannels() - 1), position, size);

        if (sidechain != nullptr && sidechainChannels > 0)
            for (int c = 0; c < sidechainChannels; ++c)
                view.copyFrom (sidechainOffset + c, 0, *sidechain, juce::jmin (c, sidechain->getNumChannels() - 1),
                               position, size);

        // Emptied each block so any MIDI the plug-in wrote is not fed back into the next block.
        midi.clear();
        p.processBlock (view, midi);
        ++blocksProcessed;

        for (int c = 0; c < mainOut; ++c)
            output.copyFrom (c, position, view, c, 0, size);

        position += size;

        // A zero-size block does not advance the position; after length + 1000 blocks a zero-size
        // block ends the loop.
        if (blockIndex > length + 1000 && size == 0)
            break; // a size function that only ever answers 0 would never finish
    }
}

int OfflineRenderer::renderCompensated (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>* sidechain,
                                        juce::AudioBuffer<float>& output)
{
    juce::AudioBuffer<float> played;
    render (input, sidechain, played);
    // Saved because the second render resets blocksProcessed to zero.
    const auto blocksForInput = blocksProcessed;

    // The latency the input was played with: the plug-in reports a look-ahead set before the
    // render at once, whatever its message thread is doing.
    const auto latency = juce::jmax (0, plugin.getLatency());
    const auto length = input.getNumSamples();

    if (latency == 0)
    {
        output = std::move (played);
        return 0;
    }

    // Latency samples of silence, with at least one channel, push the delayed end of the input out
    // of the plug-in.
    juce::AudioBuffer<float> silence (juce::jmax (1, input.getNumChannels()), latency);
    silence.clear();
    juce::AudioBuffer<float> silentKey;

    // A silent key is fed only when a key was given, matching how the first render fed the
    // sidechain bus.
    if (sidechain != nullptr)
    {
        silentKey.setSize (juce::jmax (1, sidechain->getNumChannels()), latency);
        silentKey.clear();
    }

    juce::AudioBuffer<float> tail;
    render (silence, sidechain != nullptr ? &silentKey : nullptr, tail);
    // The reported count covers the blocks of both renders.
    blocksProcessed += blocksForInput;

    // output[n] = (played followed by tail)[n + latency]
    output.setSize (played.getNumChannels(), length);
    output.clear();
    // With length 1000 and latency 100, played[100..999] becomes output[0..899] and tail[0..99]
    // becomes output[900..999]; with length 50 and latency 100, everything comes from
    // tail[50..99].
    const auto fromPlayed = juce::jmax (0, length - latency);

    for (int c = 0; c < output.getNumChannels(); ++c)
    {
        if (fromPlayed > 0)
            output.copyFrom (c, 0, played, c, latency, fromPlayed);

        const auto fromTail = length - fromPlayed;

        if (fromTail > 0)
            output.copyFrom (c, fromPlayed, tail, c, latency - fromTail, fromTail);
    }

    return latency;
}

RenderReport OfflineRenderer::renderAndMeasure (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>* sidechain,
                                                juce::AudioBuffer<float>& output, double sampleRate,
                                                bool compensateLatency)
{
    RenderReport report;

    if (compensateLatency)
    {
        report.latencySamples = renderCompensated (input, sidechain, output);
        report.latencyCompensated = true;
    }
    else
    {
        render (input, sidechain, output);
        // Read after rendering, so any latency the plug-in set during processing is reported.
        report.latencySamples = plugin.getLatency();
    }

    report.blocksProcessed = blocksProcessed;
    report.input = SignalLevels::measure (input);
    report.output = SignalLevels::measure (output);

    const auto values = plugin.getPlainValues();
    const auto lookUp = [&values] (const char* id, float fallback)
    {
        const auto it = values.find (id);
        return it != values.end() ? it->second : fallback;
    };

    // Missing parameter ids fall back to 250 Hz and 2500 Hz.
    report.lowCrossoverHz = lookUp ("LowBandFrequency", 250.0f);
    report.highCrossoverHz = lookUp ("HighBandFrequency", 2500.0f);

    // Compare like with like: a raw output is delayed by the plug-in's latency.
    juce::AudioBuffer<float> aligned (output.getNumChannels(), output.getNumSamples());
    aligned.clear();
    // The shift is clamped to the output length; with a shift of 100 and a length of 1000,
    // output[100..999] fills aligned[0..899] and the last 100 samples stay zero.
    const auto shift = report.latencyCompensated ? 0 : juce::jlimit (0, output.getNumSamples(), report.latencySamples);

    for (int c = 0; c < output.getNumChannels(); ++c)
        aligned.copyFrom (c, 0, output, c, shift, output.getNumSamples() - shift);

    // Both signals are split with the same crossovers, so each band's change compares the same
    // frequencies.
    const auto inBands = splitBands (input, sampleRate, report.lowCrossoverHz, report.highCrossoverHz);
    const auto outBands = splitBands (aligned, sampleRate, report.lowCrossoverHz, report.highCrossoverHz);
    const char* names[] = { "Low", "Mid", "High" };

    for (size_t b = 0; b < 3; ++b)
        report.bands[b] = { names[b], SignalLevels::measure (inBands[b]), SignalLevels::measure (outBands[b]) };

    return report;
}
