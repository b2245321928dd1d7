/*
 * Tests ThreeBandsEqualizer, a three-band crossover, against a reference made of four separate
 * BiquadFilter objects and against the BiquadModel::Crossover model of the design. Audio is fed
 * block by block through process, which takes one channel by index, or processChannels, which
 * takes an array of channel pointers, with the crossover frequencies and band gains passed on
 * every call. When sumBands is set, the bands are summed back into the input; otherwise the input
 * is untouched and the bands are read from lowBuffer, midBuffer, highBuffer, getBand or buffers
 * given to setBandBuffers. Most tests repeat over each fastestPath lane width and expect identical
 * bits across paths, block lengths and channel groupings. They also cover recovery from NaN or
 * infinite input and how reset, prepare, clearState and copyMemoryFrom treat the filter memory.
 */
#include "ThreeBandsEqualizer.h"

#include "BiquadFilter.h"
#include "BiquadModel.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    // Builds parameters with constant low and high crossover frequencies and leaves the other
    // three fields value-initialized, so the band gains take whatever their defaults are.
    ThreeBandsEqualizerParameters crossoverAt (float low, float high)
    {
        return { ParameterSignal::constant (low), ParameterSignal::constant (high), {}, {}, {} };
    }

    // The design written out with four separate filters.
    struct SeparateFilters
    {
        // The first constructor argument 0 or 1 matches the pass type in each member's name. The
        // mid band is therefore the input high-passed at the low frequency and then low-passed at
        // the high frequency.
        BiquadFilter lowLowPass { 0, 4 }, midHighPass { 1, 4 }, midLowPass { 0, 4 }, highHighPass { 1, 4 };

        explicit SeparateFilters (double rate)
        {
            for (auto* f : { &lowLowPass, &midHighPass, &midLowPass, &highHighPass })
                f->prepare (1, rate);
        }

        // Splits x into the three bands on copies, so x itself is never modified. It then writes
        // their sum into sum; low, mid and high keep this call's bands.
        void process (const float* x, size_t n, float fLow, float fHigh, float* low, float* mid, float* high, float* sum)
        {
            // Every filter gets the same constant second value of -1.8, and only the frequency
            // differs between filters.
            const auto at = [] (float f) { return BiquadFilterParameters { ParameterSignal::constant (f), ParameterSignal::constant (-1.8f), {} }; };
            std::copy (x, x + n, low);
            std::copy (x, x + n, mid);
            std::copy (x, x + n, high);
            lowLowPass.process (low, n, 0, at (fLow));
            midHighPass.process (mid, n, 0, at (fLow));
            midLowPass.process (mid, n, 0, at (fHigh));
            highHighPass.process (high, n, 0, at (fHigh));
            // The bands are added in this fixed order, low plus mid and then high, because the
            // bit-exact comparisons depend on float rounding in the same order.
            for (size_t i = 0; i < n; ++i)
                sum[i] = (low[i] + mid[i]) + high[i];
        }
    };

    // Evaluates the discrete-time Fourier transform of h at each frequency as the sum of h[n]
    // times e^(-jwn). For 250 Hz at 44100 Hz, w is about 0.0356 radians per sample.
    std::vector<BiquadModel::Complex> spectrumAt (const std::vector<float>& h, const std::vector<double>& frequencies, double rate)
    {
        std::vector<BiquadModel::Complex> result;
        for (const double f : frequencies)
        {
            BiquadModel::Complex acc = 0.0;
            const double w = 2.0 * BiquadModel::pi * f / rate;
            for (size_t n = 0; n < h.size(); ++n)
                acc += (double) h[n] * std::polar (1.0, -w * (double) n);
            result.push_back (acc);
        }
        return result;
    }
}

// Runs both crossovers with every block length on every lane-width path and expects their output
// to equal the separate-filter reference sample for sample, with no tolerance.
TEST (ThreeBandsEqualizerTest, MatchesFourSeparateEighthOrderFiltersBitForBit)
{
    const size_t length = 10000;
    const auto left = noise (length, 1), right = noise (length, 2);

    for (const size_t blockLength : { 1, 7, 8, 64, 333, 4096 })
    for (const auto path : { ThreeBandsEqualizer::eightLanesAvx512, ThreeBandsEqualizer::eightLanesAvx, ThreeBandsEqualizer::fourLanes })
    {
        ThreeBandsEqualizer stereo, perChannel;
        stereo.prepare (2, 44100.0);
        perChannel.prepare (2, 44100.0);
        // Forcing fastestPath makes the equalizer use that lane width, so each path is checked
        // against the same reference.
        stereo.fastestPath = perChannel.fastestPath = path;

        SeparateFilters refL (44100.0), refR (44100.0);
        std::vector<float> low (length), mid (length), high (length), sumL (length), sumR (length);
        refL.process (left.data(), length, 250.0f, 2500.0f, low.data(), mid.data(), high.data(), sumL.data());
        // refR writes into the same low, mid and high vectors as refL, so afterwards they hold the
        // right channel's bands. That is why the band checks below use channel 1.
        refR.process (right.data(), length, 250.0f, 2500.0f, low.data(), mid.data(), high.data(), sumR.data());

        auto l = left, r = right, mono = right;
        for (size_t pos = 0; pos < length; pos += blockLength)
        {
            const size_t n = std::min (blockLength, length - pos);
            float* channels[] = { l.data() + pos, r.data() + pos };
            stereo.processChannels (channels, 2, n, crossoverAt (250.0f, 2500.0f));
            // perChannel processes only channel index 1, fed a copy of the right signal, so its
            // output must match sumR just as the stereo right channel does.
            perChannel.process (mono.data() + pos, n, 1, crossoverAt (250.0f, 2500.0f));
        }

        for (size_t i = 0; i < length; ++i)
        {
            ASSERT_EQ (l[i], sumL[i]) << blockLength << " path " << (int) path << " at " << i;
            ASSERT_EQ (r[i], sumR[i]) << blockLength << " at " << i;
            ASSERT_EQ (mono[i], sumR[i]) << blockLength << " at " << i;
        }

        // the band buffers of the last block hold the separate bands
        const size_t lastStart = ((length - 1) / blockLength) * blockLength;
        // The last block starts at the largest multiple of blockLength below length. For example,
        // block length 333 gives a start of 9990 and a length of 10, and 4096 gives 8192 and 1808.
        const size_t lastLength = length - lastStart;
        for (size_t i = 0; i < lastLength; ++i)
        {
            ASSERT_EQ (stereo.getBand (ThreeBandsEqualizer::low, 1)[i], low[lastStart + i]);
            ASSERT_EQ (stereo.getBand (ThreeBandsEqualizer::mid, 1)[i], mid[lastStart + i]);
            // perChannel processed only channel 1, and the test expects highBuffer to hold that
            // channel's high band.
            ASSERT_EQ (perChannel.highBuffer[i], high[lastStart + i]);
        }
    }
}

// Measures the impulse response in four blocks of 4096 samples. The band buffers hold only the
// latest block, so they are appended after each call to build full-length band responses.
TEST (ThreeBandsEqualizerTest, BandsAndSumFollowTheEighthOrderDesign)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const BiquadModel::Crossover model { 250.0, 2500.0, rate };

        ThreeBandsEqualizer crossover;
        crossover.prepare (1, rate);
        crossover.sumBands = true;

        std::vector<float> impulse (16384, 0.0f);
        impulse[0] = 1.0f;
        crossover.process (impulse.data(), 4096, 0, crossoverAt (250.0f, 2500.0f));

        std::vector<float> low (crossover.lowBuffer, crossover.lowBuffer + 4096);
        std::vector<float> mid (crossover.midBuffer, crossover.midBuffer + 4096);
        std::vector<float> high (crossover.highBuffer, crossover.highBuffer + 4096);
        for (size_t pos = 4096; pos < impulse.size(); pos += 4096)
        {
            crossover.process (impulse.data() + pos, 4096, 0, crossoverAt (250.0f, 2500.0f));
            low.insert (low.end(), crossover.lowBuffer, crossover.lowBuffer + 4096);
            mid.insert (mid.end(), crossover.midBuffer, crossover.midBuffer + 4096);
            high.insert (high.end(), crossover.highBuffer, crossover.highBuffer + 4096);
        }

        // each band at its own edges: four sections with |H(f0)| = Q give -7.2 dB
        const std::vector<double> edges { 250.0, 2500.0 };
        const auto lowAt = spectrumAt (low, edges, rate);
        const auto midAt = spectrumAt (mid, edges, rate);
        const auto highAt = spectrumAt (high, edges, rate);
        EXPECT_NEAR (BiquadModel::toDecibels (std::abs (lowAt[0])), -7.2, 0.01);
        EXPECT_NEAR (BiquadModel::toDecibels (std::abs (highAt[1])), -7.2, 0.01);
        // The mid band at the crossover edges is compared with the model's prediction rather than
        // with a fixed figure.
        EXPECT_NEAR (BiquadModel::toDecibels (std::abs (midAt[0])), BiquadModel::toDecibels (std::abs (model.mid (250.0))), 0.05);
        EXPECT_NEAR (BiquadModel::toDecibels (std::abs (midAt[1])), BiquadModel::toDecibels (std::abs (model.mid (2500.0))), 0.05);

        // the band sum against the model of the design, ripple included
        const std::vector<double> table { 20, 50, 100, 150, 200, 250, 300, 400, 600, 1000, 1500, 2000,
                                          2500, 3000, 4000, 6000, 10000, 15000, 20000 };
        // impulse now holds the crossover's summed impulse response, so its spectrum is the
        // response of the whole design.
        const auto sumAt = spectrumAt (impulse, table, rate);
        for (size_t i = 0; i < table.size(); ++i)
        {
            const double expected = BiquadModel::toDecibels (std::abs (model.sum (table[i])));
            EXPECT_NEAR (BiquadModel::toDecibels (std::abs (sumAt[i])), expected, 0.05) << table[i] << " Hz at " << rate;
        }
    }
}

// With sumBands off, process must leave the caller's samples as they were and deliver the split
// only through the band buffers.
TEST (ThreeBandsEqualizerTest, SplittingLeavesTheInputAlone)
{
    ThreeBandsEqualizer crossover;
    crossover.prepare (2, 44100.0);
    crossover.sumBands = false;
    auto block = noise (512, 3);
    const auto original = block;
    crossover.process (block.data(), block.size(), 0, crossoverAt (250.0f, 2500.0f));
    EXPECT_EQ (block, original);
    // A nonzero low band shows the split actually ran and the unchanged input is not the result of
    // an early exit.
    EXPECT_NE (crossover.lowBuffer[100], 0.0f);
}

// Both crossover frequencies lie at or above the Nyquist frequency of every rate here (4000, 11025
// and 16000 Hz). The test expects the output to stay finite and below 10 in magnitude anyway.
TEST (ThreeBandsEqualizerTest, HighCrossoverNearNyquistStaysFinite)
{
    for (const double rate : { 8000.0, 22050.0, 32000.0 })
    {
        ThreeBandsEqualizer crossover;
        crossover.prepare (2, rate);
        auto l = noise (20000, 4), r = noise (20000, 5);
        float* channels[] = { l.data(), r.data() };
        for (size_t pos = 0; pos < l.size(); pos += 4096)
        {
            float* at[] = { channels[0] + pos, channels[1] + pos };
            // The explicit size_t on min is needed because 4096 is an int literal and the other
            // argument is a size_t.
            crossover.processChannels (at, 2, std::min<size_t> (4096, l.size() - pos), crossoverAt (15000.0f, 20000.0f));
        }

        for (const float v : l)
            ASSERT_TRUE (std::isfinite (v) && std::fabs (v) < 10.0f) << rate;
    }
}

TEST (ThreeBandsEqualizerTest, NonFiniteInputIsForgottenAfterTheBlock)
{
    ThreeBandsEqualizer crossover;
    crossover.prepare (2, 44100.0);
    auto l = noise (256, 6), r = noise (256, 7);
    l[10] = std::nanf ("");
    float* channels[] = { l.data(), r.data() };
    crossover.processChannels (channels, 2, 256, crossoverAt (250.0f, 2500.0f));

    // the other channel is unaffected, the poisoned one recovers with the next block
    for (const float v : r)
        ASSERT_TRUE (std::isfinite (v));

    // A fresh block on the same channels must come out finite, so the NaN at sample 10 must not
    // have stayed in the left channel's memory.
    auto l2 = noise (256, 8), r2 = noise (256, 9);
    float* next[] = { l2.data(), r2.data() };
    crossover.processChannels (next, 2, 256, crossoverAt (250.0f, 2500.0f));
    for (const float v : l2)
        ASSERT_TRUE (std::isfinite (v));
}

// The test expects reset to keep the filter memory, so silence still rings with the earlier noise,
// while prepare starts again from silence.
TEST (ThreeBandsEqualizerTest, ResetKeepsTheMemoryPrepareClearsIt)
{
    ThreeBandsEqualizer crossover;
    crossover.prepare (1, 44100.0);
    auto block = noise (256, 10);
    crossover.process (block.data(), block.size(), 0, crossoverAt (250.0f, 2500.0f));

    crossover.reset();
    std::vector<float> silence (64, 0.0f);
    crossover.process (silence.data(), silence.size(), 0, crossoverAt (250.0f, 2500.0f));
    // Sample 10 of the silent block is nonzero only because the previous noise block is still
    // decaying in the filters.
    EXPECT_NE (silence[10], 0.0f);

    crossover.prepare (1, 44100.0);
    std::vector<float> after (64, 0.0f);
    crossover.process (after.data(), after.size(), 0, crossoverAt (250.0f, 2500.0f));
    EXPECT_EQ (after, std::vector<float> (64, 0.0f));
}

TEST (ThreeBandsEqualizerTest, BandGainsApplyToTheirBands)
{
    ThreeBandsEqualizer plain, gained;
    plain.prepare (1, 44100.0);
    gained.prepare (1, 44100.0);
    plain.sumBands = gained.sumBands = false;

    auto a = noise (128, 11), b = a;
    plain.process (a.data(), a.size(), 0, crossoverAt (250.0f, 2500.0f));
    auto params = crossoverAt (250.0f, 2500.0f);
    // Only the mid gain is set; the low band must come out unchanged and the mid band scaled by
    // the factor for -6 dB.
    params.midGain = ParameterSignal::constant (-6.0f);
    gained.process (b.data(), b.size(), 0, params);

    EXPECT_EQ (gained.lowBuffer[50], plain.lowBuffer[50]);
    EXPECT_FLOAT_EQ (gained.midBuffer[50], plain.midBuffer[50] * Gain::factorForDecibels (-6.0f));
}

// Channels processed one by one, in pairs, or with an odd one out give the same bits, and a channel
// processed alone leaves the memory of the channel that shares its lanes as it was.
TEST (ThreeBandsEqualizerTest, AnyGroupingOfChannelsGivesTheSameBands)
{
    struct Case
    {
        const char* name;
        int channels;
        // A call covers the first count channels only, so the channels after them skip that block
        // in both crossovers.
        std::vector<int> groups;    // channels per call, in turn; 0 = every channel through process()
    };

    const Case cases[] = {
        { "stereo in pairs", 2, { 2 } },
        { "stereo, first channel alone then both", 2, { 1, 2 } },
        { "three channels", 3, { 3 } },
        { "three channels, one, two, three", 3, { 1, 2, 3 } },
    };

    const size_t length = 3000, block = 100;

    for (const auto path : { ThreeBandsEqualizer::eightLanesAvx512, ThreeBandsEqualizer::eightLanesAvx, ThreeBandsEqualizer::fourLanes })
    for (const auto& c : cases)
    {
        std::vector<std::vector<float>> input;
        for (int ch = 0; ch < c.channels; ++ch)
            input.push_back (noise (length, 30 + (unsigned) ch));

        ThreeBandsEqualizer grouped, oneByOne;
        for (auto* crossover : { &grouped, &oneByOne })
        {
            crossover->prepare (c.channels, 44100.0);
            crossover->fastestPath = path;
            crossover->sumBands = true;
        }

        auto a = input, b = input;
        size_t turn = 0;

        for (size_t pos = 0; pos < length; pos += block, ++turn)
        {
            // The groups are used in turn, one per block. With {1, 2, 3}, blocks 0, 1 and 2 cover
            // one, two and three channels, and block 3 starts again with one.
            const int count = c.groups[turn % c.groups.size()];
            std::vector<float*> channels;
            for (auto& x : a)
                channels.push_back (x.data() + pos);

            // channels always holds every channel, and count limits how many of them this call
            // touches.
            grouped.processChannels (channels.data(), (uint64_t) count, block, crossoverAt (250.0f, 2500.0f));
            for (int ch = 0; ch < count; ++ch)
                oneByOne.process (b[(size_t) ch].data() + pos, block, (uint64_t) ch, crossoverAt (250.0f, 2500.0f));

            // channels the call did not cover stay as they were, in both
            for (int ch = count; ch < c.channels; ++ch)
                ASSERT_EQ (0, std::memcmp (a[(size_t) ch].data() + pos, input[(size_t) ch].data() + pos, block * sizeof (float)));

            for (int ch = 0; ch < c.channels; ++ch)
                ASSERT_EQ (0, std::memcmp (a[(size_t) ch].data() + pos, b[(size_t) ch].data() + pos, block * sizeof (float)))
                    << c.name << " path " << (int) path << " channel " << ch << " block at " << pos;
        }

        // After all blocks, the memory itself must match, not just the outputs so far.
        EXPECT_TRUE (grouped.hasSameMemoryAs (oneByOne)) << c.name;
    }
}

// A NaN in one channel clears that channel's memory only: the other channel goes on bit for bit as
// if nothing had happened, and the poisoned one starts again from silence.
TEST (ThreeBandsEqualizerTest, NonFiniteMemoryIsClearedInItsOwnChannelOnly)
{
    // Each lane-width path is tried with both a NaN and an infinity as the bad sample.
    for (const auto path : { ThreeBandsEqualizer::eightLanesAvx512, ThreeBandsEqualizer::eightLanesAvx, ThreeBandsEqualizer::fourLanes })
    for (const float bad : { std::nanf (""), INFINITY })
    {
        ThreeBandsEqualizer poisoned, clean, fresh;
        for (auto* crossover : { &poisoned, &clean, &fresh })
        {
            crossover->prepare (2, 44100.0);
            crossover->fastestPath = path;
        }

        auto l = noise (256, 40), r = noise (256, 41);
        auto cleanL = l, cleanR = r;
        l[30] = bad;
        float* channels[] = { l.data(), r.data() };
        float* cleanChannels[] = { cleanL.data(), cleanR.data() };
        poisoned.processChannels (channels, 2, 256, crossoverAt (250.0f, 2500.0f));
        clean.processChannels (cleanChannels, 2, 256, crossoverAt (250.0f, 2500.0f));
        // The right channel must be bit-identical to the clean run even in the block where the
        // left one received the bad value.
        ASSERT_EQ (r, cleanR);

        // next block: the right channel continues, the left one is a fresh crossover's
        auto l2 = noise (256, 42), r2 = noise (256, 43);
        // The clean crossover's left channel is only there to keep the call stereo; only its right
        // output is compared.
        auto cleanR2 = r2, freshL2 = l2;
        float* next[] = { l2.data(), r2.data() };
        float* cleanNext[] = { freshL2.data(), cleanR2.data() };
        poisoned.processChannels (next, 2, 256, crossoverAt (250.0f, 2500.0f));
        clean.processChannels (cleanNext, 2, 256, crossoverAt (250.0f, 2500.0f));
        ASSERT_EQ (r2, cleanR2) << "path " << (int) path;

        // A newly prepared crossover fed the same seed on channel 0 gives the reference that the
        // poisoned left channel must now equal, showing its memory restarted from zero.
        auto freshL = noise (256, 42);
        fresh.process (freshL.data(), 256, 0, crossoverAt (250.0f, 2500.0f));
        ASSERT_EQ (l2, freshL) << "path " << (int) path;
    }
}

// Bands handed to the caller's buffers: the same bits as in the crossover's own, getBand points
// there, the setting survives prepare, and nullptrs give the crossover its own buffers back.
TEST (ThreeBandsEqualizerTest, BandsGoToBuffersTheCallerHandsOver)
{
    // setBandBuffers is called before prepare, so the test also shows the handed-over buffers
    // survive prepare.
    ThreeBandsEqualizer own, handed;
    // There are six buffers, three bands for each of two channels, indexed 3 * channel + band and
    // filled with 7.0 before use.
    std::vector<std::vector<float>> buffers (6, std::vector<float> (ThreeBandsEqualizer::maxBlockSize, 7.0f));
    for (uint64_t c = 0; c < 2; ++c)
        handed.setBandBuffers (c, buffers[3 * c].data(), buffers[3 * c + 1].data(), buffers[3 * c + 2].data());

    for (auto* crossover : { &own, &handed })
    {
        crossover->prepare (2, 48000.0);
        crossover->sumBands = false;
    }

    for (const size_t n : { 64, 1 })
    {
        auto l = noise (n, 50), r = noise (n, 51);
        float* a[] = { l.data(), r.data() };
        own.processChannels (a, 2, n, crossoverAt (300.0f, 3000.0f));
        // Both crossovers receive the same samples, because with sumBands off the first call
        // leaves l and r as they were.
        handed.processChannels (a, 2, n, crossoverAt (300.0f, 3000.0f));

        // The loop relies on low, mid and high being consecutive integer values in that order.
        for (int band = ThreeBandsEqualizer::low; band <= ThreeBandsEqualizer::high; ++band)
            for (uint64_t c = 0; c < 2; ++c)
            {
                const float* const target = buffers[3 * c + (size_t) band].data();
                ASSERT_EQ (handed.getBand (band, c), target);
                ASSERT_EQ (0, std::memcmp (target, own.getBand (band, c), n * sizeof (float))) << band << " " << c;
            }
        // After a two-channel call, highBuffer is expected to point at channel 1's high buffer,
        // which is buffers[5].
        EXPECT_EQ (handed.highBuffer, buffers[5].data());
    }

    // The nullptrs reset channel 1 only; channel 0 keeps its handed-over buffers.
    handed.setBandBuffers (1, nullptr, nullptr, nullptr);
    EXPECT_EQ (handed.getBand (ThreeBandsEqualizer::low, 0), buffers[0].data());
    EXPECT_NE (handed.getBand (ThreeBandsEqualizer::low, 1), buffers[3].data());
    // Channel 2 does not exist, and the test expects low and mid to give the same pointer for it.
    EXPECT_EQ (handed.getBand (ThreeBandsEqualizer::low, 2), handed.getBand (ThreeBandsEqualizer::mid, 2));   // no such channel: silence
}

// The design follows the frequencies block by block, as constants or as per-sample buffers alike:
// a change after many unchanged blocks is heard from the first sample of its block.
TEST (ThreeBandsEqualizerTest, ConstantAndBufferedFrequenciesGiveTheSameBitsAndChangesAreHeardAtOnce)
{
    // There are 60 blocks of 64 samples; the low frequency changes at block 40 and the high
    // frequency at block 50.
    const size_t block = 64, blocks = 60, length = block * blocks;
    const auto input = noise (length, 60);

    const auto lowAt = [] (size_t b) { return b < 40 ? 250.0f : 320.0f; };
    const auto highAt = [] (size_t b) { return b < 50 ? 2500.0f : 2100.0f; };

    ThreeBandsEqualizer constant, buffered;
    constant.prepare (1, 44100.0);
    buffered.prepare (1, 44100.0);
    SeparateFilters reference (44100.0);

    std::vector<float> a (input), b (input), low (block), mid (block), high (block), sum (length);
    std::vector<float> lowBuffer (block), highBuffer (block);

    for (size_t k = 0; k < blocks; ++k)
    {
        float* const x = a.data() + k * block;
        float* const y = b.data() + k * block;
        constant.process (x, block, 0, crossoverAt (lowAt (k), highAt (k)));

        std::fill (lowBuffer.begin(), lowBuffer.end(), lowAt (k));
        std::fill (highBuffer.begin(), highBuffer.end(), highAt (k));
        // The per-sample buffers hold the same value throughout the block, so they must give the
        // same bits as the constant form.
        buffered.process (y, block, 0, { ParameterSignal::buffer (lowBuffer.data()), ParameterSignal::buffer (highBuffer.data()), {}, {}, {} });

        reference.process (input.data() + k * block, block, lowAt (k), highAt (k), low.data(), mid.data(), high.data(), sum.data() + k * block);
    }

    EXPECT_EQ (0, std::memcmp (a.data(), b.data(), length * sizeof (float)));
    // The reference is given the new frequencies at the same block, so matching it shows each
    // change takes effect from the first sample of its block.
    EXPECT_EQ (0, std::memcmp (a.data(), sum.data(), length * sizeof (float)));
}

// hasSameMemoryAs remembers a copy, and forgets it as soon as either side's memory moves on.
TEST (ThreeBandsEqualizerTest, SameMemoryAfterACopyUntilEitherSideChanges)
{
    ThreeBandsEqualizer a, b;
    a.prepare (2, 44100.0);
    b.prepare (2, 44100.0);

    const auto run = [] (ThreeBandsEqualizer& crossover, unsigned seed)
    {
        auto l = noise (64, seed), r = noise (64, seed + 1);
        float* channels[] = { l.data(), r.data() };
        crossover.processChannels (channels, 2, 64, crossoverAt (250.0f, 2500.0f));
    };

    // Two freshly prepared crossovers compare equal without any copy having been made.
    EXPECT_TRUE (a.hasSameMemoryAs (b));     // both silent

    run (a, 80);
    EXPECT_FALSE (a.hasSameMemoryAs (b));
    EXPECT_FALSE (b.hasSameMemoryAs (a));

    b.copyMemoryFrom (a);
    EXPECT_TRUE (b.hasSameMemoryAs (a));
    EXPECT_TRUE (a.hasSameMemoryAs (b));

    run (a, 82);                              // the original moves on
    EXPECT_FALSE (b.hasSameMemoryAs (a));

    b.copyMemoryFrom (a);
    run (b, 84);                              // the copy moves on
    EXPECT_FALSE (b.hasSameMemoryAs (a));

    // Both sides were copies and then took the same input, so their memory is identical again and
    // comparing it must find that.
    run (a, 84);                              // the same input again: the same memory, found by comparing
    EXPECT_TRUE (b.hasSameMemoryAs (a));

    b.copyMemoryFrom (a);
    // After clearState, b's memory is silent while a's is not, so they must differ.
    b.clearState();
    EXPECT_FALSE (b.hasSameMemoryAs (a));

    b.copyMemoryFrom (a);
    auto mono = noise (64, 86);
    // Processing a single channel of b is enough to make its memory differ from a's.
    b.process (mono.data(), mono.size(), 1, crossoverAt (250.0f, 2500.0f));
    EXPECT_FALSE (b.hasSameMemoryAs (a));

    b.copyMemoryFrom (a);
    // A prepare at another rate must also break the match.
    b.prepare (2, 48000.0);
    EXPECT_FALSE (b.hasSameMemoryAs (a));
}
