/*
 * Tests BiquadFilter, a cascade of sections that share one design, run per channel. Its output is
 * checked against a double-precision difference equation and against its own other paths. Block
 * length must not change the output, and per-sample frequency and Q buffers must become designs at
 * fixed points. Reset and prepare must differ in the memory they keep, and non-finite values and
 * decaying tails must be cleared. The multi-channel, two-filter cascade and pre-designed pair
 * paths must match the single-filter paths bit for bit. Each filter gets a type and a stage count,
 * then prepare with a channel count and a rate, before any process call.
 */
#include "BiquadFilter.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    // Wraps frequency, Q and gain, in that order, as constant signals for one process call; gain
    // defaults to 0.
    BiquadFilterParameters constant (float frequency, float q, float gain = 0.0f)
    {
        return { ParameterSignal::constant (frequency), ParameterSignal::constant (q), ParameterSignal::constant (gain) };
    }

    // y = b0 x + s1; s1 = b1 x + s2 - a1 y; s2 = b2 x - a2 y, section after section, in double
    std::vector<double> reference (const std::vector<float>& x, const BiquadCoefficients& c, int stages)
    {
        // Each section filters the previous section's whole output from zeroed s1 and s2, with the
        // same coefficients every time, modelling stages that share one design.
        std::vector<double> y (x.begin(), x.end());
        for (int s = 0; s < stages; ++s)
        {
            double s1 = 0, s2 = 0;
            for (auto& v : y)
            {
                const double in = v;
                const double out = c.b0 * in + s1;
                s1 = c.b1 * in + s2 - c.a1 * out;
                s2 = c.b2 * in - c.a2 * out;
                v = out;
            }
        }
        return y;
    }
}

TEST (BiquadFilterTest, CascadeFollowsTheDifferenceEquationInAnyBlockLength)
{
    const auto input = noise (9000);

    // 9000 is not a multiple of 7, 64, 333 or 4096, so the last block is partial (for 4096 it is
    // 9000 - 8192 = 808 samples), and state must carry across every split.
    for (const size_t blockLength : { 1, 7, 64, 333, 4096 })
    {
        BiquadFilter filter (BiquadCoefficients::lowPass, 4);
        filter.prepare (2, 48000.0);
        auto out = input;
        for (size_t pos = 0; pos < out.size(); pos += blockLength)
            filter.process (out.data() + pos, std::min (blockLength, out.size() - pos), 1, constant (700.0f, -1.8f));

        // The reference uses the filter's own coefficients, so only float against double rounding
        // separates the two, and the 1e-4 bound covers that.
        const auto expected = reference (input, filter.getCoefficients(), 4);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR (out[i], expected[i], 1.0e-4) << blockLength << " at " << i;
    }
}

TEST (BiquadFilterTest, PerSampleFrequencyWithConstantQDesignsOncePerSubBlock)
{
    std::vector<float> ramp (1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 200.0f + 10.0f * (float) i;

    const auto input = noise (ramp.size());

    BiquadFilter ramped (BiquadCoefficients::highPass, 1), fixed (BiquadCoefficients::highPass, 1);
    ramped.prepare (1, 44100.0);
    fixed.prepare (1, 44100.0);

    auto a = input, b = input;
    ramped.process (a.data(), a.size(), 0, { ParameterSignal::buffer (ramp.data()), ParameterSignal::constant (0.0f), {} });
    // The whole 1000-sample call must equal a filter held at ramp[0] = 200 Hz. So with Q constant,
    // the ramp's later values, up to 10190 Hz, do not change the design within this call.
    fixed.process (b.data(), b.size(), 0, constant (ramp[0], 0.0f));
    EXPECT_EQ (a, b);
}

TEST (BiquadFilterTest, PerSampleFrequencyAndQRedesignEveryBlockSizeSamples)
{
    std::vector<float> frequencies (300), qs (300, 3.0f);
    for (size_t i = 0; i < frequencies.size(); ++i)
        frequencies[i] = 1000.0f + 5.0f * (float) i;

    const auto input = noise (frequencies.size());

    BiquadFilter perSample (BiquadCoefficients::lowPass, 2), stepped (BiquadCoefficients::lowPass, 2);
    perSample.prepare (1, 44100.0);
    stepped.prepare (1, 44100.0);

    auto a = input, b = input;
    perSample.process (a.data(), a.size(), 0, { ParameterSignal::buffer (frequencies.data()), ParameterSignal::buffer (qs.data()), {} });
    // The stepped filter designs at 0, 64, 128, 192 and 256 from each block's first value (for
    // example, frequencies[64] = 1320 Hz), and its last block is 44 samples. Equality shows that
    // the per-sample path redesigns on the same 64-sample grid.
    for (size_t t = 0; t < b.size(); t += 64)
        stepped.process (b.data() + t, std::min<size_t> (64, b.size() - t), 0, constant (frequencies[t], 3.0f));

    EXPECT_EQ (a, b);
}

TEST (BiquadFilterTest, ResetKeepsTheMemoryPrepareClearsIt)
{
    BiquadFilter filter (BiquadCoefficients::lowPass, 1);
    filter.prepare (1, 44100.0);
    std::vector<float> impulse (64, 0.0f);
    impulse[0] = 1.0f;
    filter.process (impulse.data(), impulse.size(), 0, constant (500.0f, 0.0f));

    // After reset, the impulse's memory must survive into the silent block. Only prepare must zero
    // it, which makes the third block exact silence.
    filter.reset();
    std::vector<float> silence (64, 0.0f);
    filter.process (silence.data(), silence.size(), 0, constant (500.0f, 0.0f));
    EXPECT_NE (silence[0], 0.0f);        // still ringing

    filter.prepare (1, 44100.0);
    std::vector<float> after (64, 0.0f);
    filter.process (after.data(), after.size(), 0, constant (500.0f, 0.0f));
    EXPECT_EQ (after, std::vector<float> (64, 0.0f));
}

TEST (BiquadFilterTest, NonFiniteInputDoesNotPoisonTheFilter)
{
    for (const float bad : { std::nanf (""), INFINITY, -INFINITY })
    {
        // Each bad value gets a fresh filter. The poisoned block's own output is not checked; only
        // the next block of clean noise must come out finite.
        BiquadFilter filter (BiquadCoefficients::highPass, 2);
        filter.prepare (2, 44100.0);
        auto block = noise (256);
        block[100] = bad;
        filter.process (block.data(), block.size(), 1, constant (20.0f, -3.0f));

        auto next = noise (256, 2);
        filter.process (next.data(), next.size(), 1, constant (20.0f, -3.0f));
        for (const float v : next)
            ASSERT_TRUE (std::isfinite (v)) << bad;
    }
}

TEST (BiquadFilterTest, SilenceAfterSignalDecaysToExactZero)
{
    BiquadFilter filter (BiquadCoefficients::lowPass, 4);
    filter.prepare (1, 44100.0);
    auto signal = noise (4096);
    filter.process (signal.data(), signal.size(), 0, constant (30.0f, -1.8f));

    std::vector<float> silence (44100 * 4, 0.0f);
    // Four seconds (176400 samples) of silence follow, after which every stage's s1 and s2 must be
    // exactly 0.0f, not merely small.
    filter.process (silence.data(), silence.size(), 0, constant (30.0f, -1.8f));

    // no denormal tail: the state has been flushed to zero
    for (int s = 0; s < 4; ++s)
    {
        EXPECT_EQ (filter.getState (s, 0).s1, 0.0f);
        EXPECT_EQ (filter.getState (s, 0).s2, 0.0f);
    }
}

TEST (BiquadFilterTest, ChannelsTogetherGiveTheSameAsOneByOne)
{
    std::vector<float> frequencies (500), qs (500);
    for (size_t i = 0; i < frequencies.size(); ++i)
    {
        frequencies[i] = 300.0f + 7.0f * (float) i;
        // Q runs from -3 up to 1.99 while frequency rises from 300 Hz, so both parameters change
        // per sample across the two 250-sample blocks.
        qs[i] = -3.0f + 0.01f * (float) i;
    }

    for (const int channelCount : { 1, 2, 3 })
    {
        BiquadFilter together (BiquadCoefficients::lowPass, 2), alone (BiquadCoefficients::lowPass, 2);
        together.prepare (channelCount, 44100.0);
        alone.prepare (channelCount, 44100.0);

        std::vector<std::vector<float>> a, b;
        std::vector<float*> pointers;
        for (int c = 0; c < channelCount; ++c)
        {
            // Channel c gets noise seeded c + 10, so channels differ and any mix-up shows; b keeps
            // copies for the one-by-one path.
            a.push_back (noise (frequencies.size(), (unsigned) c + 10));
            b.push_back (a.back());
        }
        for (auto& channel : a)
            pointers.push_back (channel.data());

        for (size_t pos = 0; pos < frequencies.size(); pos += 250)
        {
            std::vector<float*> at;
            for (auto* p : pointers)
                at.push_back (p + pos);
            // Both parameter buffers are offset by pos, so each block reads the values for its own
            // samples.
            const BiquadFilterParameters shifted { ParameterSignal::buffer (frequencies.data() + pos), ParameterSignal::buffer (qs.data() + pos), {} };
            together.processChannels (at.data(), (uint64_t) channelCount, 250, shifted);
            for (int c = 0; c < channelCount; ++c)
                alone.process (b[(size_t) c].data() + pos, 250, (uint64_t) c, shifted);
        }

        for (int c = 0; c < channelCount; ++c)
            EXPECT_EQ (a[(size_t) c], b[(size_t) c]) << channelCount << " channel " << c;
    }
}

// Two filters in one pass give bit for bit what they give one after the other: per-sample and
// constant designs, blocks shorter and longer than a design run, mono, and a NaN burst.
TEST (BiquadFilterTest, CascadeInOnePassMatchesTheFiltersOneAfterTheOther)
{
    // blocks lists the block lengths, used in turn and repeated. nanBurst writes ten NaNs into the
    // left channel from sample 1000.
    struct Case
    {
        const char* name;
        bool perSample;
        uint64_t channels;
        std::vector<size_t> blocks;
        bool nanBurst;
    };

    // Lengths 63, 64 and 65, and the short 1, 4, 6 and 7, put block ends on both sides of a
    // 64-sample run.
    const Case cases[] = {
        { "per-sample design, odd blocks", true, 2, { 1, 7, 63, 64, 65, 200, 512, 6, 4 }, false },
        { "constant design", false, 2, { 512, 3, 100 }, false },
        { "mono", true, 1, { 64, 33 }, false },
        { "NaN burst", true, 2, { 128, 17 }, true },
    };

    const size_t length = 6000;
    // The high-pass cutoff swings slowly between 40 and 120 Hz and the low-pass between 3 and 9
    // kHz, with resonance held at -3 in a buffer.
    std::vector<float> highCutoff (length), lowCutoff (length), resonance (length, -3.0f);
    for (size_t i = 0; i < length; ++i)
    {
        highCutoff[i] = 80.0f + 40.0f * (float) std::sin (0.001 * (double) i);
        lowCutoff[i] = 6000.0f + 3000.0f * (float) std::sin (0.0013 * (double) i);
    }

    for (const auto& c : cases)
    {
        auto left = noise (length, 21), right = noise (length, 22);
        if (c.nanBurst)
            for (size_t i = 1000; i < 1010; ++i)
                left[i] = std::nanf ("");

        // together: in one pass; fromSources: in one pass, read from other buffers than those written
        auto render = [&] (bool together, bool fromSources = false)
        {
            BiquadFilter highPass (BiquadCoefficients::highPass, 1), lowPass (BiquadCoefficients::lowPass, 1);
            highPass.prepare (2, 48000.0);
            lowPass.prepare (2, 48000.0);
            std::vector<float> l (left), r (right);

            size_t pos = 0, next = 0;
            while (pos < length)
            {
                // Block lengths cycle through c.blocks (next modulo its size), and the final block
                // is cut to what remains of the 6000 samples.
                const size_t n = std::min (c.blocks[next++ % c.blocks.size()], length - pos);
                const auto params = [&] (const std::vector<float>& cutoff) -> BiquadFilterParameters
                {
                    // Constant cases take only the cutoff's first value, for every block.
                    if (! c.perSample)
                        return constant (cutoff[0], -3.0f);
                    return { ParameterSignal::buffer (cutoff.data() + pos), ParameterSignal::buffer (resonance.data() + pos),
                             ParameterSignal::constant (0.0f) };
                };

                float* channels[2] = { l.data() + pos, r.data() + pos };
                if (fromSources)
                {
                    // The inputs are copied out and the destination is filled with 7.0f, so a
                    // cascade that read the destination instead of the sources would give
                    // different bytes.
                    const std::vector<float> sourceLeft (l.begin() + (std::ptrdiff_t) pos, l.begin() + (std::ptrdiff_t) (pos + n));
                    const std::vector<float> sourceRight (r.begin() + (std::ptrdiff_t) pos, r.begin() + (std::ptrdiff_t) (pos + n));
                    std::fill (l.begin() + (std::ptrdiff_t) pos, l.begin() + (std::ptrdiff_t) (pos + n), 7.0f);
                    std::fill (r.begin() + (std::ptrdiff_t) pos, r.begin() + (std::ptrdiff_t) (pos + n), 7.0f);
                    const float* sources[2] = { sourceLeft.data(), sourceRight.data() };
                    BiquadFilter::processCascade (highPass, params (highCutoff), lowPass, params (lowCutoff), channels, c.channels, n, sources);
                }
                else if (together)
                {
                    BiquadFilter::processCascade (highPass, params (highCutoff), lowPass, params (lowCutoff), channels, c.channels, n);
                }
                else
                {
                    highPass.processChannels (channels, c.channels, n, params (highCutoff));
                    lowPass.processChannels (channels, c.channels, n, params (lowCutoff));
                }
                pos += n;
            }
            // Right is appended after left, so one memcmp covers both channels.
            l.insert (l.end(), r.begin(), r.end());
            return l;
        };

        const auto together = render (true), apart = render (false);
        // memcmp is used rather than ==, because the NaN samples from the burst never compare
        // equal to themselves.
        ASSERT_EQ (0, std::memcmp (together.data(), apart.data(), together.size() * sizeof (float))) << c.name;

        // (in mono the second channel is not written)
        const auto fromSources = render (true, true);
        // In mono, fromSources fills the unwritten right channel with 7.0f, while apart leaves it
        // as noise. So only the first length floats, the left channel, are compared.
        const size_t compared = c.channels == 1 ? length : fromSources.size();
        ASSERT_EQ (0, std::memcmp (fromSources.data(), apart.data(), compared * sizeof (float))) << c.name;
        if (c.nanBurst)
        {
            // The filter must recover from the burst, so the last left sample is finite.
            EXPECT_TRUE (std::isfinite (together[length - 1])) << c.name;
        }
    }
}

// A NaN in one channel of a pair clears that channel's memory only, in the pair kernels alike: the
// other channel's output is bit for bit a clean filter's.
TEST (BiquadFilterTest, NonFiniteMemoryIsClearedInItsOwnChannelOnly)
{
    for (const bool cascade : { false, true })
    {
        // Without cascade, the high-pass runs alone on both channels; with it, the high-pass then
        // low-pass cascade runs. The isolation rule is checked in both kernels.
        auto render = [cascade] (bool poisoned)
        {
            BiquadFilter highPass (BiquadCoefficients::highPass, 1), lowPass (BiquadCoefficients::lowPass, 1);
            highPass.prepare (2, 48000.0);
            lowPass.prepare (2, 48000.0);

            auto l = noise (512, 70), r = noise (512, 71);
            if (poisoned)
                l[100] = std::nanf ("");

            for (size_t pos = 0; pos < l.size(); pos += 256)
            {
                float* channels[] = { l.data() + pos, r.data() + pos };
                if (cascade)
                    BiquadFilter::processCascade (highPass, constant (100.0f, -3.0f), lowPass, constant (5000.0f, -3.0f), channels, 2, 256);
                else
                    highPass.processChannels (channels, 2, 256, constant (100.0f, -3.0f));

                // Right after the block holding the NaN at sample 100, channel 0's high-pass
                // memory must read exactly zero, even though 155 noise samples follow the NaN in
                // that block.
                if (poisoned && pos == 0)
                {
                    EXPECT_EQ (highPass.getState (0, 0).s1, 0.0f);
                    EXPECT_EQ (highPass.getState (0, 0).s2, 0.0f);
                }
            }
            return std::make_pair (l, r);
        };

        const auto clean = render (false), poisoned = render (true);
        // The right channel must match the clean run bit for bit, and every sample of the left's
        // second block must be finite.
        EXPECT_EQ (clean.second, poisoned.second) << cascade;
        for (size_t i = 256; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (poisoned.first[i])) << cascade;
    }
}

// A pair designed once and run block after block gives the cascade's samples, also across a change
// of settings (designed again) and a new rate (prepared, not designed again: the pair then designs
// as the cascade does). Settings that move per sample, or a mono pair, are left to the cascade.
TEST (BiquadFilterTest, ADesignedPairRunsAsTheCascade)
{
    const size_t length = 4096, block = 64;
    const auto left = noise (length, 31), right = noise (length, 32);

    auto render = [&] (bool designed)
    {
        const ScopedFlushDenormals noDenormals;     // as in a kernel's process
        BiquadFilter highPass (BiquadCoefficients::highPass, 1), lowPass (BiquadCoefficients::lowPass, 1);
        highPass.prepare (2, 48000.0);
        lowPass.prepare (2, 48000.0);
        std::vector<float> l (left), r (right);
        // Only the high-pass settings move, to 300 Hz with Q 2, at sample 1024; the low-pass stays
        // at 4 kHz with Q 1.
        BiquadFilterParameters high = constant (120.0f, -3.0f), low = constant (4000.0f, 1.0f);

        for (size_t pos = 0; pos < length; pos += block)
        {
            if (pos == 1024)
            {
                high = constant (300.0f, 2.0f);
                // Only the designed path calls designPair again; the cascade path takes the new
                // settings from its parameters.
                if (designed)
                {
                    EXPECT_TRUE (BiquadFilter::designPair (highPass, high, lowPass, low));
                }
            }
            if (pos == 2048)
            {
                // No designPair follows this prepare at 96 kHz. Equal output after sample 2048
                // therefore shows that the pair designs again by itself after prepare.
                highPass.prepare (2, 96000.0);
                lowPass.prepare (2, 96000.0);
            }
            if (pos == 0 && designed)
            {
                EXPECT_TRUE (BiquadFilter::designPair (highPass, high, lowPass, low));
            }

            float* channels[2] = { l.data() + pos, r.data() + pos };
            if (designed)
                BiquadFilter::processDesignedPair (highPass, high, lowPass, low, channels, block);
            else
                BiquadFilter::processCascade (highPass, high, lowPass, low, channels, 2, block);
        }
        l.insert (l.end(), r.begin(), r.end());
        return l;
    };

    const auto designed = render (true), cascade = render (false);
    EXPECT_EQ (0, std::memcmp (designed.data(), cascade.data(), designed.size() * sizeof (float)));

    BiquadFilter highPass (BiquadCoefficients::highPass, 1), lowPass (BiquadCoefficients::lowPass, 1);
    highPass.prepare (2, 48000.0);
    lowPass.prepare (2, 48000.0);
    const float cutoffs[4] = { 100.0f, 110.0f, 120.0f, 130.0f };
    // A four-value cutoff buffer makes the frequency per-sample, and designPair must refuse it on
    // either side of the pair.
    const BiquadFilterParameters moving { ParameterSignal::buffer (cutoffs), ParameterSignal::constant (0.0f), ParameterSignal::constant (0.0f) };
    EXPECT_FALSE (BiquadFilter::designPair (highPass, moving, lowPass, constant (4000.0f, 0.0f)));
    EXPECT_FALSE (BiquadFilter::designPair (highPass, constant (100.0f, 0.0f), lowPass, moving));

    BiquadFilter monoHigh (BiquadCoefficients::highPass, 1), monoLow (BiquadCoefficients::lowPass, 1);
    monoHigh.prepare (1, 48000.0);
    monoLow.prepare (1, 48000.0);
    // A pair prepared for one channel is refused even with constant settings.
    EXPECT_FALSE (BiquadFilter::designPair (monoHigh, constant (100.0f, 0.0f), monoLow, constant (4000.0f, 0.0f)));
}
