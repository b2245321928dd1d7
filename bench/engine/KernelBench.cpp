// Cost of the whole product kernel per stereo frame at 48 kHz, on the same
// signal the peer benchmark feeds the open-source multiband compressors:
// stereo pink noise whose RMS swings -20 +/- 12 dBFS at 0.5 Hz.

#include "KernelRunner.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
    using namespace KernelRun;

    void report (benchmark::State& state, size_t framesPerIteration)
    {
        state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) framesPerIteration);
        state.counters["ns/frame"] = benchmark::Counter ((double) state.iterations() * (double) framesPerIteration,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

/** Every feature on. The frame counter reads seconds per stereo frame ("110n" = 110 ns). */
static void KernelAllFeatures (benchmark::State& state)
{
    Runner runner (Setup::everything, (size_t) state.range (0));
    for (int i = 0; i < 200; ++i)
        runner.renderSignal();

    for (auto _ : state)
        runner.renderSignal();

    report (state, runner.block);
}
BENCHMARK (KernelAllFeatures)->Arg (512)->Arg (64)->Arg (16);

/** The peers' "act3" configuration: three bands compressing, nothing else. */
static void KernelCompressOnly (benchmark::State& state)
{
    Runner runner (Setup::compressOnly, (size_t) state.range (0));
    for (int i = 0; i < 200; ++i)
        runner.renderSignal();

    for (auto _ : state)
        runner.renderSignal();

    report (state, runner.block);
}
BENCHMARK (KernelCompressOnly)->Arg (512);

/** Digital silence after signal, once it has lasted longer than every tail (the filters
    have decayed below the denormal floor, the gains are back at 0 dB, the look-ahead lines
    hold silence): the state a plug-in on a silent track of a large session is in. */
static void KernelSilenceAfterSignal (benchmark::State& state)
{
    Runner runner (Setup::everything, (size_t) state.range (0));
    for (int i = 0; i < 400; ++i)
        runner.renderSignal();

    // Ten seconds of silence outlast the tails of this set-up.
    for (size_t done = 0; done < (size_t) (10 * rate); done += runner.block)
        runner.renderSilence();

    for (auto _ : state)
        runner.renderSilence();

    report (state, runner.block);
}
BENCHMARK (KernelSilenceAfterSignal)->Arg (512);
