// Cost of the engine's filters: one biquad section per sample, and the
// three-band crossover (split, and split + sum) per stereo frame, and the
// output soft clip per stereo frame.

#include "BiquadFilter.h"
#include "ThreeBandsEqualizer.h"
#include "Waveshaper.h"

#include "TestSignals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
    // Each benchmark processes one block of this many samples or frames per iteration, and
    // reportTimePer scales its result by this count.
    constexpr size_t blockLength = 512;

    ThreeBandsEqualizerParameters defaultCrossover()
    {
        // Only the first two parameters are set, held constant at 250 and 2500; the other three
        // are default-constructed.
        return { ParameterSignal::constant (250.0f), ParameterSignal::constant (2500.0f), {}, {}, {} };
    }

    /** Reports the time per sample or frame, each iteration processing one block. */
    void reportTimePer (benchmark::State& state, const char* counterName)
    {
        // kIsRate divides the value by the run time and kInvert flips the result, giving seconds
        // per sample or frame, which the library prints with a scale prefix. Worked example:
        // 100000 iterations in 0.1 s give 0.1 / (100000 × 512) ≈ 1.95e-9, shown as about 1.95 ns.
        state.counters[counterName] = benchmark::Counter ((double) state.iterations() * blockLength,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

static void BiquadSectionPerSample (benchmark::State& state)
{
    BiquadFilter filter (BiquadCoefficients::lowPass, 1);
    filter.prepare (1, 48000.0);
    const auto source = noise (blockLength, 1);
    // The block is filtered in place, so every iteration after the first processes the previous
    // output rather than the original noise.
    auto block = source;
    const BiquadFilterParameters params { ParameterSignal::constant (1000.0f), ParameterSignal::constant (-3.0f), {} };

    for (auto _ : state)
    {
        filter.process (block.data(), blockLength, 0, params);
        // DoNotOptimize and ClobberMemory keep the compiler from dropping the in-place writes as
        // unused.
        benchmark::DoNotOptimize (block.data());
        benchmark::ClobberMemory();
    }

    // Adds an items-per-second rate next to the per-sample counter.
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) blockLength);
    reportTimePer (state, "ns/sample");
}
BENCHMARK (BiquadSectionPerSample);

// The sidechain filters' case: one section on both channels at once, per stereo frame.
static void BiquadSectionStereoPerFrame (benchmark::State& state)
{
    BiquadFilter filter (BiquadCoefficients::highPass, 1);
    filter.prepare (2, 48000.0);
    auto left = noise (blockLength, 8), right = noise (blockLength, 9);
    float* channels[] = { left.data(), right.data() };
    const BiquadFilterParameters params { ParameterSignal::constant (100.0f), ParameterSignal::constant (-3.0f), {} };

    for (auto _ : state)
    {
        // Both channels go through one call here, unlike the mono benchmark, which passes one
        // channel index per call.
        filter.processChannels (channels, 2, blockLength, params);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    reportTimePer (state, "ns/frame");
}
BENCHMARK (BiquadSectionStereoPerFrame);

static void runCrossover (benchmark::State& state, bool sum, bool silent,
                          ThreeBandsEqualizer::VectorPath path = ThreeBandsEqualizer::eightLanesAvx512)
{
    ThreeBandsEqualizer crossover;
    crossover.prepare (2, 48000.0);
    // These are set after prepare and before any processing, so the warm-up block in the silent
    // case already uses the chosen summing mode and kernel.
    crossover.sumBands = sum;
    crossover.fastestPath = path;
    auto left = noise (blockLength, 2), right = noise (blockLength, 3);

    if (silent)
    {
        // ring out a loud signal first; the filters then decay through the denormal range
        float* channels[] = { left.data(), right.data() };
        crossover.processChannels (channels, 2, blockLength, defaultCrossover());
        // After the loud warm-up block the buffers are zeroed, so the timed iterations start from
        // silence while the filters still hold the state the loud block left.
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
    }

    float* channels[] = { left.data(), right.data() };
    const auto params = defaultCrossover();

    for (auto _ : state)
    {
        crossover.processChannels (channels, 2, blockLength, params);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    reportTimePer (state, "ns/frame");
}

static void CrossoverSplitStereoPerFrame (benchmark::State& state)        { runCrossover (state, false, false); }
static void CrossoverSplitAndSumStereoPerFrame (benchmark::State& state)  { runCrossover (state, true, false); }
static void CrossoverSplitAndSumSilencePerFrame (benchmark::State& state) { runCrossover (state, true, true); }
BENCHMARK (CrossoverSplitStereoPerFrame);
BENCHMARK (CrossoverSplitAndSumStereoPerFrame);
BENCHMARK (CrossoverSplitAndSumSilencePerFrame);

// The same with each of the crossover's kernels (0 four lanes, 1 AVX, 2 AVX-512 registers).
static void CrossoverSplitAndSumByKernelPerFrame (benchmark::State& state)
{
    // The argument is cast straight to the enum, so the Arg values below must follow the enum's
    // order.
    runCrossover (state, true, false, (ThreeBandsEqualizer::VectorPath) state.range (0));
}
BENCHMARK (CrossoverSplitAndSumByKernelPerFrame)->Arg (0)->Arg (1)->Arg (2);

static void CrossoverSplitAndSumTwoMonoCallsPerFrame (benchmark::State& state)
{
    ThreeBandsEqualizer crossover;
    crossover.prepare (2, 48000.0);
    auto left = noise (blockLength, 4), right = noise (blockLength, 5);
    const auto params = defaultCrossover();

    for (auto _ : state)
    {
        // One call per channel index, to compare against processChannels handling both channels in
        // one call.
        crossover.process (left.data(), blockLength, 0, params);
        crossover.process (right.data(), blockLength, 1, params);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    reportTimePer (state, "ns/frame");
}
BENCHMARK (CrossoverSplitAndSumTwoMonoCallsPerFrame);

// The output soft clip (waveshaper curve 12, 1 dB knee) on both channels, per stereo frame:
// a signal mostly below the knee, and one driven through the knee all the time.
static void runSoftClip (benchmark::State& state, float level)
{
    Waveshaper clipper;
    clipper.type = Waveshaper::softClip;
    clipper.prepare (2, 48000.0);
    auto left = noise (blockLength, 6), right = noise (blockLength, 7);
    for (size_t i = 0; i < blockLength; ++i)
    {
        left[i] *= level;
        right[i] *= level;
    }
    // The scaled signals are kept so that each iteration can restore them. Without the restore,
    // the clipper would process its own clipped output from the previous pass.
    const auto sourceLeft = left, sourceRight = right;
    const WaveshaperParameters params { ParameterSignal::constant (1.0f), {}, {}, {} };

    for (auto _ : state)
    {
        // The restoring copies sit inside the timed loop, so their cost is part of the reported
        // time per frame.
        std::copy (sourceLeft.begin(), sourceLeft.end(), left.begin());
        std::copy (sourceRight.begin(), sourceRight.end(), right.begin());
        clipper.process (left.data(), blockLength, 0, params);
        clipper.process (right.data(), blockLength, 1, params);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    reportTimePer (state, "ns/frame");
}

// The same kind of noise is scaled by 0.95 and by 1.2 to give the quiet and hot cases.
static void SoftClipQuietStereoPerFrame (benchmark::State& state)  { runSoftClip (state, 0.95f); }
static void SoftClipHotStereoPerFrame (benchmark::State& state)    { runSoftClip (state, 1.2f); }
BENCHMARK (SoftClipQuietStereoPerFrame);
BENCHMARK (SoftClipHotStereoPerFrame);
