/*
 * Builds the multiband compressor kernel in one of two fixed set-ups and drives it block by block
 * over a shared eight-second test signal. ModulatedPinkNoise makes the signal once, and signal()
 * hands out that single static copy. makeKernel sets rate, channels, smoothing and parameters,
 * then calls prepare(). Runner wires fixed output buffers into the kernel's output bus and points
 * the input bus at each block's slice of the signal or at a zeroed buffer. Runner's position is
 * the only state carried from one signal block to the next.
 */
#pragma once

// The product kernel set up the way the benchmarks run it, fed the peer benchmark's
// signal (stereo pink noise whose RMS swings -20 +/- 12 dBFS at 0.5 Hz) block by block.
// Shared by the benchmarks and the profiling tool.

#include "DSPKernel.h"
#include "MultibandCompressorDSPKernel.h"
#include "MultibandCompressorParameterList.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace KernelRun
{
    using Index = MultibandCompressorParameterList::Index;
    // Every sample count below derives from this rate: eight seconds of signal is 384000 samples,
    // and the 0.5 Hz envelope repeats every 96000.
    constexpr double rate = 48000.0;

    /** Eight seconds of level-modulated stereo pink noise (Kellet's filter on a sum of uniforms). */
    struct ModulatedPinkNoise
    {
        ModulatedPinkNoise()
        {
            const auto length = (size_t) (8.0 * rate);
            // A fixed seed, so every run renders the same noise and the output hashes of different
            // runs stay comparable.
            uint64_t rng = 0x9E3779B97F4A7C15ull;
            auto uniform = [&rng]
            {
                // Shift-and-xor step; the low 11 bits are then dropped and the rest scaled into
                // [0, 1).
                rng ^= rng << 13; rng ^= rng >> 7; rng ^= rng << 17;
                return (double) (rng >> 11) * (1.0 / 9007199254740992.0);
            };

            for (auto& channel : channels)
            {
                channel.resize (length);
                double b[7] = {};
                double sumSquares = 0.0;
                for (auto& x : channel)
                {
                    // Four uniforms summed have mean 2 and variance 4/12; subtracting 2 and
                    // scaling by sqrt 3 gives zero mean and unit variance, a rough Gaussian white
                    // source.
                    const double w = (uniform() + uniform() + uniform() + uniform() - 2.0) * std::sqrt (3.0);
                    b[0] = 0.99886 * b[0] + w * 0.0555179;
                    b[1] = 0.99332 * b[1] + w * 0.0750759;
                    b[2] = 0.96900 * b[2] + w * 0.1538520;
                    b[3] = 0.86650 * b[3] + w * 0.3104856;
                    b[4] = 0.55000 * b[4] + w * 0.5329522;
                    b[5] = -0.7616 * b[5] - w * 0.0168980;
                    // b[6] is added before it is updated, so it contributes the previous sample's
                    // w, a one-sample delayed tap.
                    const double o = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362;
                    b[6] = w * 0.115926;
                    x = (float) o;
                    sumSquares += o * o;
                }

                // Normalises the unmodulated channel to -20 dBFS RMS: the target 0.1 divided by
                // the RMS measured over that whole channel, so each channel gets its own gain.
                const double g = std::pow (10.0, -20.0 / 20.0) / std::sqrt (sumSquares / (double) length);
                for (size_t n = 0; n < length; ++n)
                {
                    // Level swings +/-12 dB with a 2 s period: at 0.5 s the envelope is 10^0.6,
                    // about 3.98 (-8 dBFS RMS), and at 1.5 s about 0.25 (-32 dBFS); eight seconds
                    // hold four whole periods, so the envelope meets itself where the loop
                    // restarts.
                    const double envelope = std::pow (10.0, 12.0 * std::sin (2.0 * M_PI * 0.5 * (double) n / rate) / 20.0);
                    channel[n] = (float) (channel[n] * g * envelope);
                }
            }
        }

        std::vector<float> channels[2];
    };

    inline const ModulatedPinkNoise& signal()
    {
        // Built on first use and shared by every Runner in the process, so the first call pays for
        // the whole synthesis.
        static const ModulatedPinkNoise noise;
        return noise;
    }

    enum class Setup { everything, compressOnly };

    inline std::unique_ptr<MultibandCompressorDSPKernel> makeKernel (Setup setup)
    {
        auto kernel = std::make_unique<MultibandCompressorDSPKernel>();
        kernel->sampleRate = rate;
        kernel->numChannels = 2;
        kernel->smoothingLength = DSPKernel::smoothingLengthFor (rate);

        auto set = [&kernel] (int32_t index, float value) { kernel->setParameter (index, value, 0); };

        // Three bands split at 200 Hz / 2 kHz, each compressing 4:1 from -30 dBFS.
        set (Index::LowBandFrequency, 200.0f);
        set (Index::HighBandFrequency, 2000.0f);
        for (int b = 0; b < 3; ++b)
        {
            // Band parameters lie 12 indices apart starting from 13, so the low band sets 14 and
            // 15, the mid band 26 and 27, and the high band 38 and 39.
            const int32_t base = 13 + 12 * b;
            set (base + 1, -30.0f);
            set (base + 2, 4.0f);
        }

        if (setup == Setup::everything)
        {
            // Below stages expanding under -50 dBFS on every band (no band keyed, so all
            // three run), the internal key high- and low-passed and metered, 5 ms
            // look-ahead, dry/wet, soft clip.
            for (int b = 0; b < 3; ++b)
            {
                const int32_t base = 13 + 12 * b;
                set (base + 3, -50.0f);
                set (base + 4, 0.5f);
            }
            set (Index::SidechainMode, 1.0f);
            set (Index::LowBandSidechainState, 0.0f);
            set (Index::MidBandSidechainState, 0.0f);
            set (Index::HighBandSidechainState, 0.0f);
            set (Index::SidechainHighPassState, 1.0f);
            set (Index::SidechainHighPassFrequency, 80.0f);
            set (Index::SidechainLowPassState, 1.0f);
            set (Index::SidechainLowPassFrequency, 8000.0f);
            set (Index::LookAhead, 2.0f);
            set (Index::DryWet, 90.0f);
            set (Index::LimiterOnOff, 1.0f);
        }

        // prepare runs only after the sample rate, channel count, smoothing length and every
        // parameter are in place.
        kernel->prepare();
        return kernel;
    }

    /** Renders the signal block by block, looping over it. */
    struct Runner
    {
        Runner (Setup setup, size_t blockSize)
            : kernel (makeKernel (setup)), block (blockSize)
        {
            // Output buffers are sized once here and never resized, so the pointers given to the
            // output bus stay valid for the Runner's life.
            for (auto& o : out)
                o.assign (blockSize, 0.0f);
            silence.assign (blockSize, 0.0f);
            kernel->inputBuses.resize (1);
            kernel->outputBuses.resize (1);
            kernel->inputBuses[0].numChannels = 2;
            kernel->outputBuses[0].numChannels = 2;
            kernel->outputBuses[0].channels = { out[0].data(), out[1].data() };
        }

        void renderSignal()
        {
            const auto& s = signal();
            // Wraps before a block would run past the end: with 512-sample blocks that happens
            // after 750 blocks, and 5, 16 and 64 also divide 384000, so no samples are skipped at
            // those sizes; a size that does not divide it drops the tail.
            if (position + block > s.channels[0].size())
                position = 0;
            kernel->inputBuses[0].channels = { const_cast<float*> (s.channels[0].data() + position),
                                               const_cast<float*> (s.channels[1].data() + position) };
            kernel->process (block, 0, 0);
            position += block;
        }

        void renderSilence()
        {
            // Both channels read the same zeroed buffer, and position is left alone, so the next
            // renderSignal resumes where the signal stopped.
            kernel->inputBuses[0].channels = { silence.data(), silence.data() };
            kernel->process (block, 0, 0);
        }

        std::unique_ptr<MultibandCompressorDSPKernel> kernel;
        size_t block, position = 0;
        std::vector<float> out[2], silence;
    };
}
