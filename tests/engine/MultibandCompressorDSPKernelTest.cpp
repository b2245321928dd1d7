#include "MultibandCompressorDSPKernel.h"
#include "MultibandCompressorParameterList.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Index = MultibandCompressorParameterList::Index;

namespace
{
    // Counts the allocations made by the thread that renders while a test asks for it.
    thread_local bool countAllocations = false;
    std::atomic<int> allocationCount { 0 };
}

#if defined (__GNUC__) && ! defined (__clang__)
 #pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new (std::size_t size)
{
    if (countAllocations)
        ++allocationCount;

    if (void* p = std::malloc (size > 0 ? size : 1))
        return p;

    throw std::bad_alloc();
}

void operator delete (void* p) noexcept                 { std::free (p); }
void operator delete (void* p, std::size_t) noexcept    { std::free (p); }

namespace
{
    /** A kernel with stereo main, sidechain and output buffers, rendered block by block. */
    struct Harness
    {
        explicit Harness (double rate = 48000.0, int channels = 2)
        {
            kernel = std::make_unique<MultibandCompressorDSPKernel>();
            kernel->sampleRate = rate;
            kernel->numChannels = channels;
            kernel->smoothingLength = DSPKernel::smoothingLengthFor (rate);
            kernel->prepare();
            this->channels = channels;
        }

        void set (int32_t index, float value)   { kernel->setParameter (index, value, 0); }

        /** Renders input (the same on every channel) in the given block pattern; returns channel 0. */
        std::vector<float> render (const std::vector<float>& input, const std::vector<size_t>& blocks = { 512 },
                                   const std::vector<float>* key = nullptr)
        {
            std::vector<float> left (input), right (input), out0 (input.size()), out1 (input.size());
            std::vector<float> key0 (key != nullptr ? *key : std::vector<float> (input.size())), key1 (key0);

            BusChannelPointers main, side, output;
            main.channels = { left.data(), right.data() };
            side.channels = { key0.data(), key1.data() };
            output.channels = { out0.data(), out1.data() };
            main.numChannels = side.numChannels = output.numChannels = channels;

            kernel->inputBuses.clear();
            kernel->inputBuses.push_back (main);
            if (key != nullptr)
                kernel->inputBuses.push_back (side);
            kernel->outputBuses.clear();
            kernel->outputBuses.push_back (output);

            size_t pos = 0, next = 0;
            while (pos < input.size())
            {
                const size_t n = std::min (blocks[next++ % blocks.size()], input.size() - pos);
                kernel->process (n, pos, 0);
                pos += n;
            }
            return out0;
        }

        float output (int32_t index, int value = 0) const     { return kernel->getOutputSlot (index)[value]; }

        std::unique_ptr<MultibandCompressorDSPKernel> kernel;
        int channels = 2;
    };

    std::vector<float> sine (size_t n, float amplitude, float hz, double rate = 48000.0)
    {
        std::vector<float> v (n);
        for (size_t i = 0; i < n; ++i)
            v[i] = amplitude * (float) std::sin (2.0 * 3.141592653589793 * hz * (double) i / rate);
        return v;
    }

    /** Noise whose level swings, so every compressor keeps moving. */
    std::vector<float> programme (size_t n)
    {
        auto v = halfScaleNoise (n, 7);
        for (size_t i = 0; i < n; ++i)
            v[i] *= 1.5f * (0.55f + 0.45f * (float) std::sin (0.002 * (double) i));
        return v;
    }

    void compressEverything (Harness& h)
    {
        for (int b = 0; b < 3; ++b)
        {
            const int32_t base = 13 + 12 * b;
            h.set (base + 1, -30.0f);      // above threshold
            h.set (base + 2, 4.0f);        // above ratio
            h.set (base + 3, -45.0f);      // below threshold
            h.set (base + 4, 2.0f);        // below ratio
        }
        h.set (Index::SidechainMode, 1.0f);
        h.set (Index::MidBandSidechainState, 0.0f);
        h.set (Index::HighBandSidechainState, 0.0f);
        h.set (Index::SidechainHighPassState, 1.0f);
        h.set (Index::SidechainLowPassState, 1.0f);
        h.set (Index::LimiterOnOff, 1.0f);
        h.set (Index::DryWet, 80.0f);
    }
}

TEST (MultibandCompressorDSPKernel, LatencyFollowsTheLookAheadChoice)
{
    struct Case { double rate; int32_t expected[3]; };
    const Case cases[] = { { 44100.0, { 0, 88, 220 } }, { 48000.0, { 0, 96, 239 } }, { 192000.0, { 0, 384, 959 } } };

    for (const auto& c : cases)
    {
        Harness h (c.rate);
        for (int choice = 0; choice < 3; ++choice)
        {
            h.set (Index::LookAhead, (float) choice);
            h.render (std::vector<float> (16));
            EXPECT_EQ (h.kernel->getLatencySamples(), c.expected[choice]) << c.rate << " choice " << choice;
        }

        h.set (Index::LookAhead, 7.0f);          // out of range: clamped, never read past the table
        h.render (std::vector<float> (16));
        EXPECT_EQ (h.kernel->getLatencySamples(), c.expected[2]);
        h.set (Index::LookAhead, -3.0f);
        h.render (std::vector<float> (16));
        EXPECT_EQ (h.kernel->getLatencySamples(), 0);
    }
}

TEST (MultibandCompressorDSPKernel, UnityRatiosMakeLookAheadAnExactShift)
{
    const auto input = halfScaleNoise (8000, 7);

    Harness plain;
    const auto reference = plain.render (input);

    for (bool midBandOn : { true, false })
    {
        Harness delayed;
        delayed.set (Index::LookAhead, 2.0f);
        delayed.set (Index::MidBandCompressorState, midBandOn ? 1.0f : 0.0f);
        const auto out = delayed.render (input, { 100, 7, 512 });
        const auto d = (size_t) delayed.kernel->getLatencySamples();
        ASSERT_EQ (d, 239u);

        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ (out[i], i < d ? 0.0f : reference[i - d]) << i << (midBandOn ? "" : " with the mid band off");
    }
}

TEST (MultibandCompressorDSPKernel, OutputDoesNotDependOnBlockSizes)
{
    const auto input = programme (4096 * 3);

    auto renderWith = [&input] (const std::vector<size_t>& blocks)
    {
        Harness h;
        compressEverything (h);
        h.set (Index::LookAhead, 2.0f);
        h.render (std::vector<float> (4096));         // ramps to rest
        return h.render (input, blocks);
    };

    const auto whole = renderWith ({ 4096 });
    const auto pieces = renderWith ({ 1, 7, 100, 333, 64, 0, 2048, 4096 });

    for (size_t i = 0; i < whole.size(); ++i)
        ASSERT_NEAR (whole[i], pieces[i], 1.0e-6f) << i;
}

TEST (MultibandCompressorDSPKernel, DefaultsPublishEffectiveTimesAndSettleOnDc)
{
    Harness h;
    h.set (Index::LowBandAboveRatio, 4.0f);
    const auto out = h.render (std::vector<float> (48000, 0.5f));

    EXPECT_NEAR (out.back(), 0.2984f, 0.002f);
    EXPECT_NEAR (h.output (Index::LowBandAttack), 0.2622f, 1.0e-4f);
    EXPECT_NEAR (h.output (Index::LowBandRelease), 0.3661f, 1.0e-4f);
    EXPECT_NEAR (h.output (Index::HighBandAttack), 0.2622f, 1.0e-4f);
    EXPECT_TRUE (*h.kernel->getChangeFlag (Index::MidBandRelease));

    // The six band meter values: low in, low out, ...; DC lives in the low band.
    EXPECT_NEAR (h.output (Index::MultibandCompressorView, 0), 20.0f * std::log10 (0.5f), 0.1f);
    EXPECT_NEAR (h.output (Index::MultibandCompressorView, 1), 20.0f * std::log10 (0.2984f), 0.1f);
    EXPECT_LT (h.output (Index::MultibandCompressorView, 4), -60.0f);
}

TEST (MultibandCompressorDSPKernel, FactorsReachTheirLimits)
{
    Harness h;
    h.set (Index::ReleaseFactor, 100.0f);
    h.set (Index::AttackFactor, -100.0f);
    h.render (std::vector<float> (2048));
    EXPECT_NEAR (h.output (Index::MidBandRelease), 1.0f, 1.0e-5f);     // 1000 ms
    EXPECT_NEAR (h.output (Index::MidBandAttack), 0.0f, 1.0e-5f);      // 0.1 ms
}

TEST (MultibandCompressorDSPKernel, SidechainRoutingListenAndMeter)
{
    {
        Harness h;     // internal key from a 0.5 sine: offset level 100 + 20 log10 (0.5)
        h.set (Index::SidechainMode, 1.0f);
        h.render (sine (4800, 0.5f, 1000.0f));
        EXPECT_NEAR (h.output (Index::SidechainMeter, 0), 93.98f, 0.1f);
        EXPECT_NEAR (h.output (Index::SidechainMeter, 1), 93.98f, 0.1f);
    }
    {
        Harness h;     // external without a sidechain bus: a silent key
        h.set (Index::SidechainMode, 2.0f);
        h.render (sine (4800, 0.5f, 1000.0f));
        EXPECT_EQ (h.output (Index::SidechainMeter, 0), 0.0f);
    }
    {
        Harness h;     // listening outputs the gained key; with the mode off, the processed signal
        const auto key = sine (4800, 0.25f, 440.0f);
        const auto input = sine (4800, 0.5f, 1000.0f);
        h.set (Index::SidechainListen, 1.0f);
        const auto processed = h.render (input, { 512 }, &key);
        EXPECT_GT (std::fabs (processed[4000]), 0.0f);
        EXPECT_NE (processed[4000], key[4000]);

        h.set (Index::SidechainMode, 2.0f);
        h.set (Index::SidechainGain, 6.0f);
        const auto listened = h.render (input, { 512 }, &key);
        EXPECT_NEAR (listened[4000], key[4000] * std::pow (10.0f, 6.0f / 20.0f), 1.0e-4f);
    }
}

TEST (MultibandCompressorDSPKernel, KeyedBandsRunNoBelowStage)
{
    Harness h;
    auto belowOn = [&h] (int b) { return h.kernel->compressor->bands[(size_t) b]->compressor->belowStageEnabled; };
    h.render (std::vector<float> (16));
    EXPECT_TRUE (belowOn (0) && belowOn (1) && belowOn (2));

    h.set (Index::SidechainMode, 1.0f);
    h.set (Index::MidBandSidechainState, 0.0f);
    h.render (std::vector<float> (16));
    EXPECT_FALSE (belowOn (0));
    EXPECT_TRUE (belowOn (1));
    EXPECT_FALSE (belowOn (2));
}

TEST (MultibandCompressorDSPKernel, SoloParametersNeverLeaveABandStuck)
{
    struct Step { int32_t index; float value; const char* audible; };
    const std::vector<std::vector<Step>> sequences = {
        { { Index::LowBandSolo, 1, "L--" }, { Index::MidBandSolo, 1, "-M-" }, { Index::MidBandSolo, 0, "L--" },
          { Index::LowBandSolo, 0, "LMH" }, { Index::HighBandSolo, 1, "--H" }, { Index::HighBandSolo, 0, "LMH" } },
        { { Index::MidBandSolo, 1, "-M-" }, { Index::HighBandSolo, 1, "--H" }, { Index::MidBandSolo, 0, "--H" },
          { Index::HighBandSolo, 0, "LMH" } },
        { { Index::HighBandSolo, 1, "--H" }, { Index::HighBandMute, 1, "--H" }, { Index::HighBandSolo, 0, "LMH" } },
    };

    for (const auto& sequence : sequences)
    {
        Harness h;
        for (const auto& step : sequence)
        {
            h.set (step.index, step.value);
            h.render (std::vector<float> (8));
            std::string audible;
            for (int b = 0; b < 3; ++b)
                audible += h.kernel->compressor->bands[(size_t) b]->silencedBySolo ? '-' : "LMH"[b];
            EXPECT_EQ (audible, step.audible);
        }
    }
}

TEST (MultibandCompressorDSPKernel, SoftClipAndNonFiniteInput)
{
    Harness h;
    compressEverything (h);
    h.set (Index::OutputGain, 36.0f);
    auto input = programme (20000);
    input[5000] = std::numeric_limits<float>::quiet_NaN();
    input[5001] = std::numeric_limits<float>::infinity();
    const auto out = h.render (input, { 256 });

    for (size_t i = 0; i < out.size(); ++i)
    {
        if (i >= 5000 && i < 5300)
            continue;                    // the bad samples themselves pass through the look-ahead
        ASSERT_TRUE (std::isfinite (out[i])) << i;
        ASSERT_LE (std::fabs (out[i]), 1.0f) << i;
    }
}

TEST (MultibandCompressorDSPKernel, HostBufferLayoutsGiveTheOutputOfSeparateBuffers)
{
    // The kernel works in the host's output where the layout lets it; every layout must give the
    // output of separate buffers. Loud enough for the soft clip to bend some blocks and not others.
    enum class Layout { apart, inPlace, crossed, overlapping };
    const size_t length = 12000;
    const auto left = programme (length);
    auto right = halfScaleNoise (length, 23);
    for (size_t i = 0; i < length; ++i)
        right[i] *= 0.3f + 0.7f * (float) ((i / 3000) % 2);

    // The host's buffer after each channel was written in turn; for overlapping outputs (channel 1
    // one sample after channel 0 in the same buffer) channel 1 is written over channel 0.
    const auto renderWith = [&] (Layout layout, size_t block)
    {
        Harness h;
        compressEverything (h);
        h.set (Index::OutputGain, 18.0f);
        h.set (Index::LookAhead, 1.0f);

        std::vector<float> a (left), b (right), outA (length), outB (length), shared (length + 1);
        BusChannelPointers in, out;
        in.numChannels = out.numChannels = 2;
        in.channels = { a.data(), b.data() };

        switch (layout)
        {
            case Layout::apart:         out.channels = { outA.data(), outB.data() }; break;
            case Layout::inPlace:       out.channels = { a.data(), b.data() }; break;
            case Layout::crossed:       out.channels = { b.data(), a.data() }; break;     // each over the other's input
            case Layout::overlapping:   out.channels = { shared.data(), shared.data() + 1 }; break;
        }

        h.kernel->inputBuses = { in };
        h.kernel->outputBuses = { out };

        for (size_t pos = 0; pos < length; pos += block)
            h.kernel->process (std::min (block, length - pos), pos, 0);

        switch (layout)
        {
            case Layout::apart:     return std::make_pair (outA, outB);
            case Layout::inPlace:   return std::make_pair (a, b);
            case Layout::crossed:   return std::make_pair (b, a);
            default:                return std::make_pair (shared, std::vector<float>());
        }
    };

    for (size_t block : { 64, 100, 512 })
    {
        const auto expected = renderWith (Layout::apart, block);
        for (auto layout : { Layout::inPlace, Layout::crossed })
        {
            const auto got = renderWith (layout, block);
            ASSERT_EQ (got.first, expected.first) << block;
            ASSERT_EQ (got.second, expected.second) << block;
        }

        std::vector<float> overwritten (length + 1);
        for (size_t j = 0; j <= length; ++j)
            overwritten[j] = j < length && j % block == 0 ? expected.first[j] : expected.second[j - 1];

        ASSERT_EQ (renderWith (Layout::overlapping, block).first, overwritten) << block;
    }
}

TEST (MultibandCompressorDSPKernel, MonoAndZeroLengthBlocks)
{
    Harness h (48000.0, 1);
    h.set (Index::LowBandAboveRatio, 4.0f);
    const auto out = h.render (std::vector<float> (48000, 0.5f), { 0, 4096, 0, 17 });
    EXPECT_NEAR (out.back(), 0.2984f, 0.002f);
}

TEST (MultibandCompressorDSPKernel, RandomBelowThresholdsStayUnderTheAboveThresholds)
{
    Harness h;
    for (uint32_t seed = 1; seed < 40; ++seed)
    {
        h.kernel->randomGenerator.setSeed (seed);
        const auto values = h.kernel->makeRandomParameterValues();
        std::map<int32_t, float> chosen;
        for (const auto& v : values)
            chosen[v.parameter->index] = v.value;

        for (int b = 0; b < 3; ++b)
        {
            const int32_t above = 14 + 12 * b;
            EXPECT_LE (chosen.at (above + 2), chosen.at (above));
            EXPECT_GE (chosen.at (above), -30.0f);
        }
        EXPECT_GE (chosen.at (Index::LowBandFrequency), 50.0f);
        EXPECT_LE (chosen.at (Index::HighBandFrequency), 10000.0f);
    }

    EXPECT_EQ (MultibandCompressorDSPKernel::sidechainModeText (2), "External");
    EXPECT_EQ (MultibandCompressorDSPKernel::bandNameText (1), "Mid");
}

TEST (MultibandCompressorDSPKernel, MidiIsIgnored)
{
    Harness h;
    const uint8_t noteOn[] = { 0x90, 60, 100 };
    h.kernel->handleMidiEvent (noteOn, 3, 0, 0);
    EXPECT_TRUE (h.kernel->notes.sounding.empty());
}

TEST (MultibandCompressorDSPKernel, RenderingAndParameterChangesNeverAllocate)
{
    Harness h;
    compressEverything (h);
    h.set (Index::LookAhead, 1.0f);
    const auto input = programme (8192);
    h.render (input, { 512 });           // first blocks: every lazily created entry exists now

    BusChannelPointers main, output;
    std::vector<float> left (input), right (input), out0 (input.size()), out1 (input.size());
    main.channels = { left.data(), right.data() };
    output.channels = { out0.data(), out1.data() };
    main.numChannels = output.numChannels = 2;
    h.kernel->inputBuses.assign (1, main);
    h.kernel->outputBuses.assign (1, output);

    allocationCount = 0;
    countAllocations = true;
    auto probe = std::make_unique<int> (1);        // the counter does see allocations
    countAllocations = false;
    ASSERT_EQ (allocationCount.load(), 1);

    allocationCount = 0;
    countAllocations = true;
    size_t pos = 0;
    for (const size_t n : { 512, 1, 64, 4096, 0, 333 })
    {
        h.kernel->setParameter (Index::LowBandAboveThreshold, -20.0f - (float) (pos % 7), 0);
        h.kernel->setParameter (Index::MidBandSolo, (pos / 512) % 2 == 0 ? 1.0f : 0.0f, 0);
        h.kernel->setParameter (Index::LookAhead, (float) ((pos / 64) % 3), 0);
        h.kernel->process (n, pos % 2048, 0);
        pos += n;
    }
    countAllocations = false;

    EXPECT_EQ (allocationCount.load(), 0);

    // Long enough a silence to be passed over, and signal again.
    std::fill (left.begin(), left.end(), 0.0f);
    std::fill (right.begin(), right.end(), 0.0f);
    const uint64_t skippedBefore = h.kernel->compressor->skippedSamples;
    countAllocations = true;
    for (int i = 0; i < 400; ++i)
        h.kernel->process (512, 0, 0);
    left = input;
    h.kernel->process (512, 0, 0);
    countAllocations = false;

    EXPECT_GT (h.kernel->compressor->skippedSamples, skippedBefore);
    EXPECT_EQ (allocationCount.load(), 0);
}

TEST (MultibandCompressorDSPKernel, EveryRateRendersFiniteOutput)
{
    for (const double rate : { 8000.0, 22050.0, 32000.0, 96000.0, 384000.0, 1500000.0 })
    {
        Harness h (rate);
        compressEverything (h);
        h.set (Index::LowBandFrequency, 2000.0f);
        h.set (Index::HighBandFrequency, 20000.0f);          // above Nyquist at the low rates
        h.set (Index::SidechainLowPassFrequency, 20000.0f);
        h.set (Index::LookAhead, 2.0f);
        const auto out = h.render (programme (12000), { 4096, 100 });

        EXPECT_EQ (h.kernel->getLatencySamples(), (int32_t) ((double) 0.005f * rate)) << rate;
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_TRUE (std::isfinite (out[i])) << rate << " at " << i;
    }
}

// Noise, a long digital silence (with a parameter moving in it), noise again: passing over the
// silence must not change a single bit of the output or of the meters, at any block size.
TEST (MultibandCompressorDSPKernel, PassingOverSilenceChangesNothing)
{
    const auto burst = programme (24000);
    const std::vector<float> silence (3 * 48000);

    struct Result
    {
        std::vector<float> out, meters;
        uint64_t skipped = 0;
    };

    // Every feature on; and short releases with a 20 Hz crossover, whose filters ring on long
    // after the gains have come to rest.
    const auto slowCrossover = [] (Harness& h)
    {
        h.set (Index::LowBandFrequency, 20.0f);
        for (const int32_t index : { Index::LowBandRelease, Index::MidBandRelease, Index::HighBandRelease })
            h.set (index, 1.0f);
    };

    auto renderWith = [&] (bool skip, size_t block, bool ringing)
    {
        Harness h;
        compressEverything (h);
        h.set (Index::LookAhead, 2.0f);
        if (ringing)
            slowCrossover (h);
        h.kernel->skipSilence = skip;

        Result r;
        auto append = [&] (const std::vector<float>& part)
        {
            const auto o = h.render (part, { block });
            r.out.insert (r.out.end(), o.begin(), o.end());
            for (int m = 0; m < 6; ++m)
                r.meters.push_back (h.output (Index::MultibandCompressorView, m));
            r.meters.push_back (h.output (Index::SidechainMeter, 0));
        };

        append (burst);
        append (silence);
        h.set (Index::LowBandAboveThreshold, -24.0f);       // ramps while the input is silent
        h.set (Index::HighBandBelowRatio, 0.7f);
        append (silence);
        append (burst);
        r.skipped = h.kernel->compressor->skippedSamples;
        return r;
    };

    for (const auto& [block, ringing] : std::vector<std::pair<size_t, bool>> { { 512, false }, { 64, false }, { 16, false },
                                                                              { 333, false }, { 512, true }, { 7, true } })
    {
        const auto skipping = renderWith (true, block, ringing), processing = renderWith (false, block, ringing);

        EXPECT_GT (skipping.skipped, silence.size() / 4) << block << (ringing ? " ringing" : "");
        EXPECT_EQ (processing.skipped, 0u) << block << (ringing ? " ringing" : "");
        ASSERT_EQ (skipping.out.size(), processing.out.size());
        EXPECT_EQ (0, std::memcmp (skipping.out.data(), processing.out.data(), skipping.out.size() * sizeof (float))) << block << (ringing ? " ringing" : "");
        EXPECT_EQ (0, std::memcmp (skipping.meters.data(), processing.meters.data(), skipping.meters.size() * sizeof (float))) << block << (ringing ? " ringing" : "");

        // the second burst really comes out (nothing stays muted after the silence)
        float peak = 0.0f;
        for (size_t i = skipping.out.size() - burst.size(); i < skipping.out.size(); ++i)
            peak = std::max (peak, std::fabs (skipping.out[i]));
        EXPECT_GT (peak, 0.05f) << block << (ringing ? " ringing" : "");
    }
}

TEST (MultibandCompressorDSPKernel, PublishedTimesFollowAChangeAfterManyBlocksAlsoWhilePublishingWasOff)
{
    // The effective times are published again only when worked out again: a factor set after
    // many unchanged blocks shows in the next block, and one set while nothing was published
    // shows in the first block published after it.
    Harness h;
    const std::vector<float> block (64);
    for (int i = 0; i < 100; ++i)
        h.render (block, { 64 });

    // (the published time is the one at a block's first sample, where a ramp still has its old value)
    const float before = h.output (Index::LowBandAttack);
    h.set (Index::AttackFactor, 50.0f);
    h.render (block, { 64 });
    EXPECT_EQ (h.output (Index::LowBandAttack), before);
    h.render (block, { 64 });
    const float moving = h.output (Index::LowBandAttack);
    EXPECT_GT (moving, before);

    for (int i = 0; i < 100; ++i)
        h.render (block, { 64 });
    const float settled = h.output (Index::LowBandAttack);
    EXPECT_GT (settled, moving);

    h.kernel->publishing = false;
    h.set (Index::AttackFactor, -50.0f);
    for (int i = 0; i < 100; ++i)
        h.render (block, { 64 });
    EXPECT_EQ (h.output (Index::LowBandAttack), settled);

    h.kernel->publishing = true;
    h.render (block, { 64 });
    EXPECT_LT (h.output (Index::LowBandAttack), before);
    EXPECT_TRUE (*h.kernel->getChangeFlag (Index::LowBandAttack));
}

TEST (MultibandCompressorDSPKernel, AChangeAfterManyRestingBlocksIsHeardAtOnce)
{
    // Long at rest, then one parameter is set between two blocks. The output must not change
    // before that block and must change from the sample where a kernel that refills every
    // parameter in every block changes it (pinned below), for each kind of parameter the kernel
    // keeps from block to block. The ramp's first sample is still the old value, so most are
    // heard from the block's second sample; the crossover designs once per block and the key
    // filters once per 64-sample run (from the first sample), and a slower attack shows once
    // the envelope rises.
    const size_t block = 64, restingBlocks = 150, changeAt = restingBlocks * block;
    const auto input = programme (changeAt + 8 * block);

    struct Case { int32_t index; float value; size_t heardFrom; };
    const Case cases[] = {
        { Index::OutputGain, 6.0f, 1 },
        { Index::LowBandAboveThreshold, -50.0f, 1 },
        { Index::LowBandFrequency, 900.0f, 64 },            // the crossover
        { Index::MidBandAttack, 40.0f, 3 },                 // a band time (private copy)
        { Index::ReleaseFactor, 60.0f, 1 },                 // the factor on all band times
        { Index::SidechainHighPassFrequency, 3000.0f, 64 }, // the key filter
        { Index::DryWet, 20.0f, 1 },
    };

    auto renderWith = [&input] (const Case* change, size_t changeBlock)
    {
        Harness h;
        compressEverything (h);
        h.set (Index::LowBandSidechainState, 1.0f);     // the low band listens to the filtered key
        h.render (std::vector<float> (4096));           // ramps to rest

        std::vector<float> out;
        for (size_t b = 0; b * block < input.size(); ++b)
        {
            if (change != nullptr && b == changeBlock)
                h.set (change->index, change->value);
            const std::vector<float> part (input.begin() + (std::ptrdiff_t) (b * block),
                                           input.begin() + (std::ptrdiff_t) ((b + 1) * block));
            const auto o = h.render (part, { block });
            out.insert (out.end(), o.begin(), o.end());
        }
        return out;
    };

    auto firstDifference = [] (const std::vector<float>& a, const std::vector<float>& b)
    {
        size_t i = 0;
        while (i < a.size() && i < b.size() && std::memcmp (&a[i], &b[i], sizeof (float)) == 0)
            ++i;
        return i;
    };

    const auto unchanged = renderWith (nullptr, 0);

    for (const auto& c : cases)
    {
        EXPECT_EQ (firstDifference (renderWith (&c, restingBlocks), unchanged), changeAt + c.heardFrom) << c.index;
        EXPECT_GE (firstDifference (renderWith (&c, restingBlocks + 1), unchanged), changeAt + block) << c.index;
    }
}

TEST (MultibandCompressorDSPKernel, ReusingParameterWorkChangesNothing)
{
    // Every smoothed parameter in turn is set after a long rest, with the shortest ramp and with
    // a longer one (both come to rest again before the end): the output must be the same, bit
    // for bit, as from a kernel that works everything derived from the parameters out again in
    // every block.
    const size_t block = 64;
    const auto input = programme (70 * block);
    const MultibandCompressorParameterList list;

    auto renderWith = [&input] (bool reuse, int32_t index, float value, uint64_t rampSamples)
    {
        Harness h;
        compressEverything (h);
        h.set (Index::LowBandSidechainState, 1.0f);     // the low band listens to the filtered key
        h.kernel->reuseParameterWork = reuse;
        h.render (std::vector<float> (4096));           // ramps to rest

        std::vector<float> out;
        for (size_t b = 0; b * block < input.size(); ++b)
        {
            if (b == 40)
                h.kernel->setParameter (index, value, rampSamples);
            const std::vector<float> part (input.begin() + (std::ptrdiff_t) (b * block),
                                           input.begin() + (std::ptrdiff_t) ((b + 1) * block));
            const auto o = h.render (part, { block });
            out.insert (out.end(), o.begin(), o.end());
        }
        out.push_back (h.output (Index::LowBandAttack));    // the published effective times too
        out.push_back (h.output (Index::HighBandRelease));
        return out;
    };

    int tried = 0;
    for (auto* p : list.ownParameters)
    {
        if (! p->hasRamp())
            continue;

        const float value = p->fromNormalisedValue (p->toNormalisedValue (p->defaultValue) < 0.5f ? 0.8f : 0.2f);
        for (const uint64_t rampSamples : { (uint64_t) 0, (uint64_t) 1500 })
        {
            const auto reused = renderWith (true, p->index, value, rampSamples);
            const auto redone = renderWith (false, p->index, value, rampSamples);
            ASSERT_EQ (reused.size(), redone.size());
            EXPECT_EQ (0, std::memcmp (reused.data(), redone.data(), reused.size() * sizeof (float)))
                << p->identifier << " ramp " << rampSamples;
        }
        ++tried;
    }

    EXPECT_GT (tried, 30);
}
