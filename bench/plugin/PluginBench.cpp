// Cost of the whole plug-in as a host drives it: one 512-sample stereo block at 48 kHz per
// iteration, reported per frame (one stereo sample pair).

#include "DemoSignal.h"
#include "HostedPlugin.h"

#include <benchmark/benchmark.h>

namespace
{
void pluginBlock (benchmark::State& state, int sidechainChannels)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    juce::String error;
    // If the bundle cannot be loaded, the run is reported as skipped with the loader's error text
    // and returns before anything else runs.
    auto plugin = HostedPlugin::load (juce::File (juce::String (KALVOR_BENCH_BUNDLE)), rate, blockSize, error);

    if (plugin == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }

    plugin->setLayout (2, sidechainChannels);
    plugin->prepare (rate, blockSize);

    auto& p = plugin->getInstance();
    const auto signal = DemoSignal::make (rate, 2, 2.0);
    // Sized to the larger of the input and output channel totals; with a stereo sidechain the
    // extra channels take c % 2, so they carry the same left and right as the main input.
    juce::AudioBuffer<float> block (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        for (int c = 0; c < block.getNumChannels(); ++c)
            block.copyFrom (c, 0, signal, c % 2, position, blockSize);

        p.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        // Wrapping modulo numSamples - blockSize keeps position + blockSize within the signal, so
        // copyFrom never reads past its end.
        position = (position + blockSize) % (signal.getNumSamples() - blockSize);
    }

    // The counter multiplies blockSize by the iteration count and divides by time; kInvert turns
    // that rate into seconds per frame.
    state.SetItemsProcessed (state.iterations() * blockSize);
    // Seconds per frame (shown with an SI prefix, e.g. 25n = 25 ns).
    state.counters["per_frame"] = benchmark::Counter ((double) blockSize,
                                                      benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert);
    // Destroyed here, while main's JUCE initialiser is still alive.
    plugin.reset();
}
} // namespace

BENCHMARK_CAPTURE (pluginBlock, stereo_no_sidechain, 0)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (pluginBlock, stereo_with_sidechain, 2)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
