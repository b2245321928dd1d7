/*
 * Prepares a delay, a high-pass biquad, a three-band crossover, a soft-clipping waveshaper and a
 * peak meter at rates from 8 kHz to 1.536 MHz, runs stereo sine blocks of 0, 1, 4096 and 333
 * samples through them, and requires every output sample to be finite and no larger than 2 in
 * magnitude. A second test checks that prepare resizes PeakAnalyser's channel buffers while
 * keeping what is already in them.
 */
#include "BiquadFilter.h"
#include "PeakAnalyser.h"
#include "PeakMeter.h"
#include "SimpleDelay.h"
#include "ThreeBandsEqualizer.h"
#include "Waveshaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Every block prepares at any rate a host may use and takes any block length up to 4096.
TEST (ProcessBlockTest, EveryBlockWorksFromEightKilohertzToAboveOneMegahertz)
{
    for (const double rate : { 8000.0, 11025.0, 22050.0, 44100.0, 192000.0, 384000.0, 1536000.0 })
    {
        SimpleDelay delay;
        BiquadFilter highPass (BiquadCoefficients::highPass, 1);
        ThreeBandsEqualizer crossover;
        Waveshaper clipper;
        clipper.type = Waveshaper::softClip;
        clipper.dcFilterEnabled = true;
        PeakMeter meter;

        for (ProcessBlock* block : std::initializer_list<ProcessBlock*> { &delay, &highPass, &crossover, &clipper, &meter })
            block->prepare (2, rate);

        // Five milliseconds of look-ahead in whole samples, rounded up: at 44100 Hz, 220.5 becomes
        // 221.
        const float lookAhead = (float) std::ceil (0.005 * rate);
        // At the lower rates, 20000 Hz lies above half the sample rate, so the crossover and
        // high-pass are also run with frequencies past Nyquist.
        const auto crossoverParams = ThreeBandsEqualizerParameters { ParameterSignal::constant (250.0f), ParameterSignal::constant (20000.0f), {}, {}, {} };

        // An empty block comes first, then one sample, the largest length, and an odd length.
        for (const size_t n : { 0, 1, 4096, 333 })
        {
            std::vector<float> left (n), right (n);
            for (size_t i = 0; i < n; ++i)
            {
                left[i] = (float) std::sin (0.05 * (double) i);
                right[i] = (float) std::cos (0.001 * (double) i);
            }

            float* channels[] = { left.data(), right.data() };
            crossover.processChannels (channels, 2, n, crossoverParams);

            for (size_t c = 0; c < 2; ++c)
            {
                delay.process (channels[c], n, c, (int64_t) lookAhead);
                highPass.process (channels[c], n, c, { ParameterSignal::constant (20000.0f), ParameterSignal::constant (0.0f), {} });
                clipper.process (channels[c], n, c, { ParameterSignal::constant (1.0f), {}, {}, {} });
                meter.process (channels[c], n, c);

                for (size_t i = 0; i < n; ++i)
                    ASSERT_TRUE (std::isfinite (channels[c][i]) && std::fabs (channels[c][i]) <= 2.0f) << rate << " n " << n;
            }
        }
    }
}

TEST (ProcessBlockTest, PeakAnalyserKeepsItsBuffersAcrossPrepare)
{
    PeakAnalyser analyser;
    // Two channel buffers exist before any prepare; growing to three keeps channel 1's contents
    // and adds a zeroed buffer of at least 4096 samples.
    EXPECT_EQ (analyser.channelBuffers.size(), 2);
    analyser.channelBuffers[1][5] = 3.0f;
    analyser.maxBuffer[4095] = 1.0f;

    analyser.prepare (3, 48000.0);
    EXPECT_EQ (analyser.channelBuffers.size(), 3);
    EXPECT_EQ (analyser.channelBuffers[1][5], 3.0f);
    EXPECT_EQ (analyser.channelBuffers[2][4095], 0.0f);

    analyser.prepare (1, 48000.0);
    // Shrinking to one channel leaves maxBuffer's contents in place.
    EXPECT_EQ (analyser.channelBuffers.size(), 1);
    EXPECT_EQ (analyser.maxBuffer[4095], 1.0f);
}
