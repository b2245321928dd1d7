/*
 * Tests a three-band compressor by driving it through stereo or mono blocks built from constant
 * parameter buffers, then checking its outputs, meters and solo state. Inputs owns the parameter
 * buffers and builds a full parameter set. run feeds one signal to both channels in fixed-size
 * blocks, and audible turns the bands' solo flags into a short string. Most tests run two
 * compressors side by side, differing in one setting or in per-sample against held parameters, and
 * require equal output, often bit for bit. The look-ahead is set before prepare, and in one test
 * it is also changed between blocks.
 */
#include "FastMath.h"
#include "MultibandCompressor.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // Sample rate for every prepare call and for building the 100 Hz sine.
    constexpr double rate = 48000.0;

    /** Per-sample parameter buffers for the whole multiband compressor, all constant. */
    struct Inputs
    {
        // Owns every buffer handed out by make; the ParameterSignals point into these vectors, so
        // an Inputs must outlive any parameter set built from it.
        std::vector<std::vector<float>> storage;

        // Adds a buffer of ProcessBlock::maxBlockSize copies of v and returns a per-sample signal
        // pointing at it; tests later overwrite these buffers through const_cast to change values
        // without rebuilding the parameter set.
        ParameterSignal make (float v)
        {
            storage.emplace_back (ProcessBlock::maxBlockSize, v);
            return ParameterSignal::buffer (storage.back().data());
        }

        // Builds a full parameter set of constant buffers: crossovers at 250 and 2500 with the
        // remaining three crossover slots left empty, and every band with an above threshold of
        // -30, the given above ratio, and a below threshold of -40 with ratio 1.
        MultibandCompressorParameters parameters (float aboveRatio = 1.0f, float dryWet = 100.0f)
        {
            // Room is reserved so the outer vector does not grow while make hands out pointers
            // into its elements.
            storage.reserve (64);
            MultibandCompressorParameters p;
            p.crossover = { make (250.0f), make (2500.0f), {}, {}, {} };
            // Band fields in declaration order: above threshold, ratio, attack and release, below
            // threshold, ratio, attack and release, then the band's output and input gain, the
            // same order the held-parameter tests list them in.
            for (auto& b : p.bands)
                b = { make (-30.0f), make (aboveRatio), make (1.0f), make (50.0f), make (-40.0f), make (1.0f),
                      make (2.0f), make (5.0f), make (0.0f), make (0.0f) };
            // Input, output and dry gains at 0, knee 4, and the mix in percent, 100 being fully
            // wet and 0 fully dry.
            p.outputGain = make (0.0f);
            p.inputGain = make (0.0f);
            p.dryGain = make (0.0f);
            p.knee = make (4.0f);
            p.dryWet = make (dryWet);
            return p;
        }
    };

    /** Runs a stereo signal (left = right) through the compressor in blocks of the given size. */
    std::vector<float> run (MultibandCompressor& mbc, const MultibandCompressorParameters& p,
                            std::vector<float> left, size_t blockSize = 512)
    {
        // The right channel is a copy of the left so both carry the same signal; only the
        // processed left channel is returned.
        std::vector<float> right (left);
        for (size_t pos = 0; pos < left.size(); pos += blockSize)
        {
            // The last block is shorter when blockSize does not divide the length, e.g. 6000
            // samples in blocks of 333 end with a block of 6.
            const size_t n = std::min (blockSize, left.size() - pos);
            float* channels[2] = { left.data() + pos, right.data() + pos };
            mbc.process (channels, nullptr, n, 0, p);
        }
        return left;
    }

    std::string audible (const MultibandCompressor& mbc)
    {
        std::string s;
        // One character per band: its letter from "LMH" when audible, '-' when solo silences it,
        // so "-M-" means only the middle band is heard.
        for (int b = 0; b < 3; ++b)
            s += mbc.bands[(size_t) b]->silencedBySolo ? '-' : "LMH"[b];
        return s;
    }
}

TEST (MultibandCompressor, SoloNeverSticks)
{
    // Each event sets one band's solo on or off and gives the audible string expected right after
    // it.
    struct Event { int band; bool on; const char* expected; };
    struct Sequence { const char* name; std::vector<Event> events; };

    const Sequence sequences[] = {
        { "solo moves to the newer band; the older band's solo-off is ignored",
          { { 1, true, "-M-" }, { 2, true, "--H" }, { 1, false, "--H" }, { 2, false, "LMH" } } },
        { "all solos released in any order leave every band audible",
          { { 0, true, "L--" }, { 1, true, "-M-" }, { 1, false, "L--" }, { 0, false, "LMH" },
            { 2, true, "--H" }, { 2, false, "LMH" } } },
        { "repeated on is harmless", { { 0, true, "L--" }, { 0, true, "L--" }, { 0, false, "LMH" } } },
        { "off without on changes nothing", { { 2, false, "LMH" } } },
    };

    // Each sequence starts from a fresh compressor, so no solo state carries over; after its last
    // event no solo may remain.
    for (const auto& sequence : sequences)
    {
        MultibandCompressor mbc;
        for (const auto& e : sequence.events)
        {
            mbc.setBandSolo (e.band, e.on);
            EXPECT_EQ (audible (mbc), e.expected) << sequence.name;
        }
        EXPECT_FALSE (mbc.anySolo) << sequence.name;
    }
}

TEST (MultibandCompressor, BandThatIsOffStaysAlignedWithLookAhead)
{
    Inputs inputs;
    const auto p = inputs.parameters();
    const auto input = halfScaleNoise (6000, 1);

    MultibandCompressor reference;
    reference.setLookAheadSeconds (0.005f);
    reference.prepare (2, rate);

    MultibandCompressor withBandOff;
    withBandOff.setLookAheadSeconds (0.005f);
    withBandOff.prepare (2, rate);
    // Band 1 is off on one compressor only; with unity ratios its output must still arrive through
    // the same look-ahead, or the summed output would differ.
    withBandOff.bands[1]->on = false;

    // Guards the delay length that the exact comparison relies on, as derived from 5 ms at 48 kHz.
    ASSERT_EQ (reference.lookAheadSamples, 239);
    const auto a = run (reference, p, input);
    // Blocks of 333 put the boundaries at other samples than 512 does, so equality also shows the
    // result does not depend on how the signal is split.
    const auto b = run (withBandOff, p, input, 333);

    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (a[i], b[i]) << i;

    // Unity ratios and 100 % wet: the crossover's split-and-sum, late by the look-ahead,
    // which is also what 0 % wet (the dry path) gives.
    Inputs dryInputs;
    // A separate Inputs gives the dry-only compressor its own buffers, with mix 0.
    MultibandCompressor dryOnly;
    dryOnly.setLookAheadSeconds (0.005f);
    dryOnly.prepare (2, rate);
    const auto dry = run (dryOnly, dryInputs.parameters (1.0f, 0.0f), input);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR (a[i], dry[i], 1.0e-6f) << i;
}

TEST (MultibandCompressor, MuteRemovesABandButKeepsItsMeters)
{
    Inputs inputs;
    const auto p = inputs.parameters();
    // A 100 Hz sine at half scale, below the 250 Hz crossover.
    std::vector<float> input (4096);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.5f * std::sin (2.0f * 3.14159265f * 100.0f * (float) i / (float) rate);

    // Six meters, two per band: even indices take a band's input level and odd ones its output
    // level, as PublishedMetersAreEachBandsLevels checks.
    std::atomic<float> meters[6] {};
    MultibandCompressor mbc;
    mbc.prepare (2, rate);
    mbc.meterOutput = meters;
    mbc.bands[0]->mute = true;
    const auto out = run (mbc, p, input);

    EXPECT_GT (meters[0].load(), -10.0f);          // the low band still meters its input and output
    EXPECT_GT (meters[1].load(), -10.0f);
    float peak = 0.0f;
    // The first half is left out so the start-up of the filters and look-ahead does not count
    // toward the peak.
    for (size_t i = 2048; i < out.size(); ++i)
        peak = std::max (peak, std::fabs (out[i]));
    EXPECT_LT (peak, 0.1f);                 // 100 Hz lives in the muted low band
}

TEST (MultibandCompressor, MetersFollowTheChannelsActuallyProcessed)
{
    Inputs inputs;
    const auto p = inputs.parameters();
    std::atomic<float> meters[6] {};

    MultibandCompressor mbc;
    mbc.prepare (2, rate);
    mbc.meterOutput = meters;

    // Left silent and right at a constant 0.9: the low band's input meter above -3 shows it takes
    // the louder right channel, not the silent left.
    std::vector<float> left (2048, 0.0f), right (2048, 0.9f);
    float* stereo[2] = { left.data(), right.data() };
    mbc.process (stereo, nullptr, 2048, 0, p);
    EXPECT_GT (meters[0].load(), -3.0f);

    // Prepared again for one channel at 0.01, which is -40 dB (20 log10 0.01); four blocks of 2048
    // give the meter time to fall from the stereo level.
    mbc.prepare (1, rate);
    std::vector<float> mono (2048, 0.01f);
    float* channels[1] = { mono.data() };
    for (int i = 0; i < 4; ++i)
        mbc.process (channels, nullptr, 2048, 0, p);
    // Within 1 dB of -40, so the right channel's 0.9 from the stereo pass no longer shows.
    EXPECT_NEAR (meters[0].load(), -40.0f, 1.0f);
}

TEST (MultibandCompressor, PublishedMetersAreEachBandsLevels)
{
    // Every block publishes each band's own input and output level, whatever the channel count
    // and whether the block was processed or passed over as silence.
    Inputs inputs;
    const auto p = inputs.parameters();
    const auto noise = halfScaleNoise (4096, 17);
    const std::vector<float> silence (4096, 0.0f);

    // Each band's meter pair must equal exactly the levels that band reports after the block.
    auto expectBandLevels = [] (const MultibandCompressor& mbc, const std::atomic<float>* meters, const char* stage)
    {
        for (size_t b = 0; b < 3; ++b)
        {
            EXPECT_EQ (meters[2 * b].load(), mbc.bands[b]->getInputLevel()) << stage << ", band " << b;
            EXPECT_EQ (meters[2 * b + 1].load(), mbc.bands[b]->getOutputLevel()) << stage << ", band " << b;
        }
    };

    // the same compressor in stereo, then in mono: a right channel louder than the left must not
    // show once it is no longer processed
    MultibandCompressor mbc;
    std::atomic<float> meters[6] {};
    mbc.meterOutput = meters;

    // The same compressor and meters serve a stereo pass and then a mono one, so state left over
    // from stereo would show in mono.
    for (const int32_t channelCount : { 2, 1 })
    {
        mbc.prepare (channelCount, rate);
        // Cleared per pass so the check below counts only samples skipped in this pass.
        mbc.skippedSamples = 0;

        // Silence first, then noise; the right channel is 1.5 times the left, so a mono pass that
        // still read it would meter higher.
        for (const auto* source : { &silence, &noise })
        {
            std::vector<float> left (source->begin(), source->end()), right (left);
            for (auto& x : right)
                x *= 1.5f;
            float* channels[2] = { left.data(), right.data() };

            // Meters are checked after every 64-sample block, silent or not.
            for (size_t done = 0; done < left.size(); done += 64)
            {
                float* block[2] = { channels[0] + done, channels[1] + done };
                mbc.process (block, nullptr, 64, 0, p);
                expectBandLevels (mbc, meters, source == &noise ? "signal" : "silence");
            }
        }

        EXPECT_GT (mbc.skippedSamples, 0u);     // the first silence was passed over
        // The noise comes last, so the low band's input meter must have risen from the silence
        // level.
        EXPECT_GT (meters[0].load(), -120.0f);
    }
}

TEST (MultibandCompressor, NullMeterOutputWritesNothing)
{
    Inputs inputs;
    MultibandCompressor mbc;
    mbc.prepare (2, rate);
    // meterOutput is never set here, so processing must run without fatal failures and leave the
    // pointer null.
    EXPECT_NO_FATAL_FAILURE (run (mbc, inputs.parameters(), halfScaleNoise (1000, 1)));
    EXPECT_EQ (mbc.meterOutput, nullptr);
}

// Fully dry, the output is the dry gain, the crossover (split and summed) and the look-ahead delay,
// whether the dry and input gains are equal (one crossover serves both paths), differ, or come
// together again after differing.
TEST (MultibandCompressor, DryPathFollowsItsOwnGainWhateverTheInputGain)
{
    // The gains come per sample or as one value for the block (a parameter at rest).
    for (const bool held : { false, true })
    {
        MultibandCompressor mbc;
        mbc.setLookAheadSeconds (0.002f);
        mbc.prepare (2, rate);

        // A crossover and delay of their own, prepared the same way, build the expected output:
        // dry gain, then split and sum, then the look-ahead delay.
        ThreeBandsEqualizer crossover;
        crossover.prepare (2, rate);
        SimpleDelay delay;
        delay.prepare (2, rate);
        const auto delaySamples = (int64_t) mbc.lookAheadSamples;

        Inputs inputs;
        // Ratio 4 so the wet path would change the signal; mix 0 makes the output the dry path
        // alone.
        auto p = inputs.parameters (4.0f, 0.0f);
        // The buffer pointers are taken before the loop because the held pass replaces p.dryGain
        // and p.inputGain with constants, after which those fields no longer reach the buffers.
        float* const dryGain = const_cast<float*> (p.dryGain.perSample);
        float* const inputGain = const_cast<float*> (p.inputGain.perSample);

        const auto input = halfScaleNoise (512 * 12, 3);
        size_t pos = 0;
        // Six dry and input gain pairs, two 512-sample blocks each, 12 blocks in all: equal, dry
        // lower, input higher, equal again, both at 2, and back to 0.
        for (const auto& [dryDb, inputDb] : std::vector<std::pair<float, float>> { { 0.0f, 0.0f }, { -6.0f, 0.0f }, { 0.0f, 3.0f },
                                                                                   { 0.0f, 0.0f }, { 2.0f, 2.0f }, { 0.0f, 0.0f } })
        {
            // The buffers are refilled in the held pass too, so both forms carry the same values.
            std::fill (dryGain, dryGain + ProcessBlock::maxBlockSize, dryDb);
            std::fill (inputGain, inputGain + ProcessBlock::maxBlockSize, inputDb);
            if (held)
            {
                p.dryGain = ParameterSignal::constant (dryDb);
                p.inputGain = ParameterSignal::constant (inputDb);
            }

            for (int block = 0; block < 2; ++block, pos += 512)
            {
                std::vector<float> left (input.begin() + (long) pos, input.begin() + (long) pos + 512), right (left);
                // Both expected channels start from the left input, which equals the right.
                std::vector<float> expectedLeft (left), expectedRight (left);

                float* channels[2] = { left.data(), right.data() };
                mbc.process (channels, nullptr, 512, 0, p);

                float* expected[2] = { expectedLeft.data(), expectedRight.data() };
                std::vector<float> scratch (512);
                // Only the dry gain goes into the expectation; the input gain must play no part in
                // the fully dry output.
                FastMath::applyDecibelGain (expected, 2, 512, nullptr, dryDb, scratch.data());
                crossover.processChannels (expected, 2, 512, p.crossover);
                for (uint64_t c = 0; c < 2; ++c)
                    delay.process (expected[c], 512, c, SimpleDelayParameters { delaySamples });

                for (size_t i = 0; i < 512; ++i)
                {
                    ASSERT_EQ (left[i], expectedLeft[i]) << "dry " << dryDb << " dB, input " << inputDb << " dB, held " << held
                                                         << ", sample " << pos + i;
                    ASSERT_EQ (right[i], expectedRight[i]) << pos + i;
                }
            }
        }
    }
}

TEST (MultibandCompressor, HeldParametersGiveTheOutputOfTheSameValuesPerSample)
{
    // Parameters at rest may come as one value for the block instead of a buffer: the output stays
    // the same bit for bit, through changes of the gains and the mix, at any block size.
    struct Step { float inputDb, dryDb, outputDb, mix, threshold; };
    // Six steps of 2048 samples, changing input, dry and output gain, mix and every band's above
    // threshold; 6 × 2048 = 12288, the 512 × 24 of input.
    const Step steps[] = { { 0.0f, 0.0f, 0.0f, 100.0f, -30.0f }, { 0.0f, 0.0f, 0.0f, 37.0f, -30.0f },
                           { 2.0f, 0.0f, 0.0f, 37.0f, -36.0f }, { 0.0f, 0.0f, -3.0f, 0.0f, -36.0f },
                           { 0.0f, -1.0f, 0.0f, 62.5f, -24.0f }, { 0.0f, 0.0f, 0.0f, 62.5f, -24.0f } };

    // Block size 5 does not divide 2048, so each step ends with a 3-sample block (2048 = 409 × 5 +
    // 3).
    for (const size_t blockSize : { 64, 5, 512 })
    {
        MultibandCompressor perSample, held;
        for (auto* mbc : { &perSample, &held })
        {
            mbc->setLookAheadSeconds (0.002f);
            mbc->prepare (2, rate);
            // Band 1's below stage is enabled on both, so its settings take part too.
            mbc->bands[1]->compressor->belowStageEnabled = true;
        }

        Inputs inputs;
        const auto buffers = inputs.parameters (4.0f, 100.0f);
        // Writes v through the buffer pointer, so buffers keeps pointing at the same storage while
        // its values change.
        auto set = [] (const ParameterSignal& signal, float v)
        {
            std::fill (const_cast<float*> (signal.perSample), const_cast<float*> (signal.perSample) + ProcessBlock::maxBlockSize, v);
        };
        // Holds a buffer's current value, its first sample, as one value for the block.
        auto constant = [] (const ParameterSignal& signal) { return ParameterSignal::constant (signal.perSample[0]); };

        const auto input = halfScaleNoise (512 * 24, 7);
        auto a = input, b = input, c = input, d = input;
        size_t pos = 0;
        for (const auto& step : steps)
        {
            set (buffers.inputGain, step.inputDb);
            set (buffers.dryGain, step.dryDb);
            set (buffers.outputGain, step.outputDb);
            set (buffers.dryWet, step.mix);
            for (const auto& band : buffers.bands)
                set (band.aboveThreshold, step.threshold);

            // p starts as a copy of buffers, then every gain, the mix, the knee and each band
            // field become held constants; the crossover stays per sample.
            auto p = buffers;
            p.inputGain = constant (p.inputGain);
            p.dryGain = constant (p.dryGain);
            p.outputGain = constant (p.outputGain);
            p.dryWet = constant (p.dryWet);
            p.knee = constant (p.knee);
            for (auto& band : p.bands)
                band = { constant (band.aboveThreshold), constant (band.aboveRatio), constant (band.aboveAttack),
                         constant (band.aboveRelease), constant (band.belowThreshold), constant (band.belowRatio),
                         constant (band.belowAttack), constant (band.belowRelease), constant (band.outputGain),
                         constant (band.inputGain) };

            // Both compressors take the same blocks, stopping at the end of the step's span or of
            // the input.
            for (const size_t end = std::min (pos + 2048, input.size()); pos < end;)
            {
                const size_t n = std::min (blockSize, end - pos);
                float* first[2] = { a.data() + pos, b.data() + pos };
                float* second[2] = { c.data() + pos, d.data() + pos };
                perSample.process (first, nullptr, n, 0, buffers);
                held.process (second, nullptr, n, 0, p);
                pos += n;
            }
        }

        for (size_t i = 0; i < input.size(); ++i)
        {
            // memcmp compares the bits, so even -0 against +0 counts as a difference.
            ASSERT_EQ (0, std::memcmp (&a[i], &c[i], sizeof (float))) << "block " << blockSize << ", sample " << i;
            ASSERT_EQ (0, std::memcmp (&b[i], &d[i], sizeof (float))) << "block " << blockSize << ", sample " << i;
        }
    }
}

TEST (MultibandCompressor, ResetClearsTheBandsLookAheadButNotTheDryPath)
{
    const auto input = halfScaleNoise (2048, 5);
    const size_t half = 1024;

    for (const float mix : { 100.0f, 0.0f })
    {
        Inputs inputs;
        // Ratio 1 at mix 100, then the same at mix 0 to cover the dry path.
        const auto p = inputs.parameters (1.0f, mix);
        MultibandCompressor withReset, without;
        for (auto* mbc : { &withReset, &without })
        {
            mbc->setLookAheadSeconds (0.002f);
            mbc->prepare (2, rate);
        }

        // The look-ahead in samples, which is the stretch of silence expected after the reset at
        // mix 100.
        const auto d = (size_t) withReset.lookAheadSamples;
        ASSERT_GT (d, 0u);

        auto a = input, b = input, c = input, e = input;
        for (size_t pos = 0; pos < input.size(); pos += 64)
        {
            // half is a multiple of 64, so the reset falls between blocks.
            if (pos == half)
                withReset.reset();

            float* first[2] = { a.data() + pos, b.data() + pos };
            float* second[2] = { c.data() + pos, e.data() + pos };
            withReset.process (first, nullptr, 64, 0, p);
            without.process (second, nullptr, 64, 0, p);
        }

        for (size_t i = 0; i < input.size(); ++i)
        {
            // At mix 100 the d samples after the reset must be zero while the cleared lines
            // refill; every other sample, and every sample at mix 0, must match the compressor
            // that was never reset.
            if (mix > 0.0f && i >= half && i < half + d)
                ASSERT_EQ (a[i], 0.0f) << "the bands' lines start again from silence, at " << i;
            else
                ASSERT_EQ (a[i], c[i]) << "mix " << mix << " at " << i;
        }
    }
}

TEST (MultibandCompressor, DryPathFromTheBandLinesMatchesItsOwnLines)
{
    // The dry path's own look-ahead lines, passed over while the dry path is the sum of the bands,
    // give the same output as when they always run: through band input gains, gains on the dry and
    // wet paths coming apart and together, resets and look-ahead changes, at any block size.
    struct Step { float bandInputDb, dryDb, inputDb, mix, lookAheadSeconds; bool reset; size_t length; };
    // The step lengths add up to 13048 samples, under the 16384 of input, so only that much is
    // processed and compared.
    const Step steps[] = { { 0.0f, 0.0f, 0.0f, 50.0f, 0.005f, false, 2048 },    // long enough to pass the dry lines over
                           { 1.5f, 0.0f, 0.0f, 50.0f, 0.005f, false, 700 },     // a band gain: the dry lines are needed again
                           { 0.0f, 0.0f, 0.0f, 50.0f, 0.005f, false, 1500 },
                           { 0.0f, 0.0f, 0.0f, 80.0f, 0.002f, true, 900 },      // a shorter look-ahead while passed over
                           { 0.0f, 0.0f, 0.0f, 80.0f, 0.002f, true, 100 },      // a reset before the lines were owed again
                           { 0.0f, 0.0f, 0.0f, 80.0f, 0.004f, true, 1500 },
                           { 0.0f, 0.0f, 0.0f, 30.0f, 0.004f, true, 1500 },     // a reset while passed over
                           { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, 600 },         // no look-ahead at all
                           { 0.0f, 0.0f, 0.0f, 100.0f, 0.005f, true, 1500 },
                           { 0.0f, -3.0f, 0.0f, 20.0f, 0.005f, false, 300 },    // the dry path on its own
                           { 0.0f, 0.0f, 0.0f, 20.0f, 0.005f, true, 1200 },     // together again from a reset
                           { 0.0f, 0.0f, 2.0f, 0.0f, 0.005f, false, 400 },      // the input gain alone
                           { 0.0f, 0.0f, 0.0f, 0.0f, 0.005f, false, 800 } };

    for (const size_t blockSize : { 64, 37, 512 })
    {
        MultibandCompressor fromBands, ownLines;
        // The only difference between the two: ownLines never takes the dry path from the band
        // lines.
        ownLines.dryFromBandLines = false;
        for (auto* mbc : { &fromBands, &ownLines })
        {
            mbc->setLookAheadSeconds (0.005f);
            mbc->prepare (2, rate);
            // Band 2's below stage is on in both.
            mbc->bands[2]->compressor->belowStageEnabled = true;
        }

        Inputs inputs;
        auto p = inputs.parameters (4.0f, 50.0f);
        const auto input = halfScaleNoise (16384, 11);
        auto a = input, b = input, c = input, d = input;
        size_t pos = 0;
        for (const auto& step : steps)
        {
            // Every band's input gain goes back to 0 each step, then band 1 takes the step's
            // value.
            for (auto& band : p.bands)
                band.inputGain = ParameterSignal::constant (0.0f);
            p.bands[1].inputGain = ParameterSignal::constant (step.bandInputDb);
            p.dryGain = ParameterSignal::constant (step.dryDb);
            p.inputGain = ParameterSignal::constant (step.inputDb);
            p.dryWet = ParameterSignal::constant (step.mix);

            for (auto* mbc : { &fromBands, &ownLines })
            {
                // The look-ahead is set only when the step changes it, so these calls come between
                // blocks, after prepare.
                if (mbc->lookAheadSeconds != step.lookAheadSeconds)
                    mbc->setLookAheadSeconds (step.lookAheadSeconds);
                if (step.reset)
                    mbc->reset();
            }

            for (const size_t end = std::min (pos + step.length, input.size()); pos < end;)
            {
                const size_t n = std::min (blockSize, end - pos);
                float* first[2] = { a.data() + pos, b.data() + pos };
                float* second[2] = { c.data() + pos, d.data() + pos };
                fromBands.process (first, nullptr, n, 0, p);
                ownLines.process (second, nullptr, n, 0, p);
                pos += n;
            }
        }

        // Only the pos samples actually processed are compared.
        for (size_t i = 0; i < pos; ++i)
        {
            ASSERT_EQ (0, std::memcmp (&a[i], &c[i], sizeof (float))) << "block " << blockSize << ", sample " << i;
            ASSERT_EQ (0, std::memcmp (&b[i], &d[i], sizeof (float))) << "block " << blockSize << ", sample " << i;
        }
    }
}

TEST (MultibandCompressor, EveryBandSettingChangedAfterHeldBlocksIsHeardAtOnce)
{
    // Held values (one per block) against the same values per sample, which are never taken as
    // standing: each band setting in turn, and the knee, changes after a run of unchanged blocks,
    // and a band goes off and on again. The outputs stay equal bit for bit.
    using Field = ParameterSignal MultibandCompressorBandParameters::*;
    // Pointers to the eight stage settings of a band, one changed per step.
    const Field fields[] = { &MultibandCompressorBandParameters::aboveThreshold, &MultibandCompressorBandParameters::aboveRatio,
                             &MultibandCompressorBandParameters::aboveAttack, &MultibandCompressorBandParameters::aboveRelease,
                             &MultibandCompressorBandParameters::belowThreshold, &MultibandCompressorBandParameters::belowRatio,
                             &MultibandCompressorBandParameters::belowAttack, &MultibandCompressorBandParameters::belowRelease };
    // The new value for each entry of fields, in the same order.
    const float changed[] = { -45.0f, 8.0f, 0.3f, 400.0f, -20.0f, 3.0f, 40.0f, 90.0f };

    MultibandCompressor perSample, held;
    for (auto* mbc : { &perSample, &held })
    {
        mbc->setLookAheadSeconds (0.002f);
        mbc->prepare (2, rate);
        // Below stages on for every band, so the below settings have an effect.
        for (auto& band : mbc->bands)
            band->compressor->belowStageEnabled = true;
    }

    Inputs inputs;
    const auto buffers = inputs.parameters (4.0f, 100.0f);
    // Builds the held copy: every band field and every global setting becomes a constant from its
    // buffer's first sample, while the crossover keeps its buffers.
    auto constants = [] (const MultibandCompressorParameters& source)
    {
        auto p = source;
        auto constant = [] (ParameterSignal& s) { s = ParameterSignal::constant (s.perSample[0]); };
        for (auto& band : p.bands)
            for (auto* s : { &band.aboveThreshold, &band.aboveRatio, &band.aboveAttack, &band.aboveRelease, &band.belowThreshold,
                             &band.belowRatio, &band.belowAttack, &band.belowRelease, &band.outputGain, &band.inputGain })
                constant (*s);
        for (auto* s : { &p.outputGain, &p.inputGain, &p.dryGain, &p.knee, &p.dryWet })
            constant (*s);
        return p;
    };
    auto set = [] (const ParameterSignal& signal, float v)
    {
        std::fill (const_cast<float*> (signal.perSample), const_cast<float*> (signal.perSample) + ProcessBlock::maxBlockSize, v);
    };

    // Eleven steps of 12 blocks of 64: eight field changes, a knee change, band 1 off, then band 1
    // on again with nothing else changed, for 64 × 12 × 11 = 8448 samples of input.
    const size_t blockSize = 64, blocksPerStep = 12;
    const size_t steps = std::size (fields) + 3;
    const auto input = halfScaleNoise (blockSize * blocksPerStep * steps, 13);
    auto a = input, b = input, c = input, d = input;
    size_t pos = 0;
    for (size_t step = 0; step < steps; ++step)
    {
        // Changes cycle across the bands; e.g. step 4, belowThreshold, goes to band 1.
        const int band = (int) (step % 3);
        if (step < std::size (fields))
            set (buffers.bands[(size_t) band].*fields[step], changed[step]);
        else if (step == std::size (fields))
            set (buffers.knee, 9.0f);
        // Band 1 is off only at step 9 (std::size (fields) + 1), on both compressors alike.
        for (auto* mbc : { &perSample, &held })
            mbc->bands[1]->on = step != std::size (fields) + 1;

        // Rebuilt every step so the held values follow the buffers just changed.
        const auto p = constants (buffers);
        for (size_t block = 0; block < blocksPerStep; ++block, pos += blockSize)
        {
            float* first[2] = { a.data() + pos, b.data() + pos };
            float* second[2] = { c.data() + pos, d.data() + pos };
            perSample.process (first, nullptr, blockSize, 0, buffers);
            held.process (second, nullptr, blockSize, 0, p);
        }
    }

    for (size_t i = 0; i < input.size(); ++i)
    {
        ASSERT_EQ (0, std::memcmp (&a[i], &c[i], sizeof (float))) << "sample " << i;
        ASSERT_EQ (0, std::memcmp (&b[i], &d[i], sizeof (float))) << "sample " << i;
    }
}
