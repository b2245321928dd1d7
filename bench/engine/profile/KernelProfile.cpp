// A plain driver of the product kernel for instruction-count profiles
// (valgrind --tool=callgrind) and for checking that a change leaves the output
// bit for bit as it was.
//
//   kernel_profile signal|silence|compress BLOCK BLOCKS
//       renders 200 warm-up blocks of the benchmark signal, then BLOCKS blocks of
//       BLOCK samples (signal, digital silence after the signal, or the
//       compress-only set-up on the signal); prints a hash of the output.
//   kernel_profile fingerprint
//       prints a hash of the output of several set-ups and block sizes.

#include "KernelRunner.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
    using namespace KernelRun;

    struct Hash
    {
        void add (const std::vector<float>& samples, size_t n)
        {
            for (size_t i = 0; i < n; ++i)
            {
                uint32_t bits;
                std::memcpy (&bits, &samples[i], sizeof (bits));
                value = (value ^ bits) * 0x100000001b3ull;
            }
        }

        uint64_t value = 0xcbf29ce484222325ull;
    };

    uint64_t render (const char* mode, size_t block, int blocks)
    {
        const bool compress = std::strcmp (mode, "compress") == 0;
        const bool silence = std::strcmp (mode, "silence") == 0;
        Runner runner (compress ? Setup::compressOnly : Setup::everything, block);
        Hash hash;

        for (int i = 0; i < 200; ++i)
            runner.renderSignal();

        for (int i = 0; i < blocks; ++i)
        {
            if (silence)
                runner.renderSilence();
            else
                runner.renderSignal();

            hash.add (runner.out[0], block);
            hash.add (runner.out[1], block);
        }
        return hash.value;
    }

    /** The signal while parameters move: band times and the factors on them, thresholds, the
        crossover, the dry and input gains (apart and together again), the key filters and the
        look-ahead, changed every few blocks so that their ramps run. */
    uint64_t moving (size_t block)
    {
        using Index = MultibandCompressorParameterList::Index;
        Runner runner (Setup::everything, block);
        Hash hash;
        auto& kernel = *runner.kernel;
        const int every = (int) std::max<size_t> (1, 4096 / block);

        for (int i = 0; i < 60 * every; ++i)
        {
            const int step = i / every;
            if (i % every == 0)
            {
                kernel.setParameter (Index::LowBandAttack, 1.0f + (float) (step % 7) * 3.0f, 0);
                kernel.setParameter (Index::MidBandRelease, 20.0f + (float) (step % 5) * 90.0f, 0);
                kernel.setParameter (Index::AttackFactor, (float) (step % 3) * 30.0f - 30.0f, 0);
                kernel.setParameter (Index::ReleaseFactor, (float) (step % 4) * 20.0f - 40.0f, 0);
                kernel.setParameter (Index::HighBandAboveThreshold, -40.0f + (float) (step % 6) * 4.0f, 0);
                kernel.setParameter (Index::LowBandFrequency, 150.0f + (float) (step % 4) * 60.0f, 0);
                kernel.setParameter (Index::DryGain, (step / 8) % 2 == 0 ? 0.0f : -4.0f, 0);
                kernel.setParameter (Index::InputGain, (step / 12) % 2 == 0 ? 0.0f : 2.0f, 0);
                kernel.setParameter (Index::SidechainHighPassFrequency, 60.0f + (float) (step % 3) * 40.0f, 0);
                kernel.setParameter (Index::LookAhead, (float) ((step / 20) % 3), 0);
            }
            runner.renderSignal();
            hash.add (runner.out[0], block);
            hash.add (runner.out[1], block);
        }
        return hash.value;
    }

    /** Signal, a long silence, signal again: the case where skipping silence must not show. */
    uint64_t burstSilenceBurst (size_t block)
    {
        Runner runner (Setup::everything, block);
        Hash hash;
        const int perSecond = (int) (48000 / block);

        for (int i = 0; i < perSecond; ++i)
        {
            runner.renderSignal();
            hash.add (runner.out[0], block);
            hash.add (runner.out[1], block);
        }
        for (int i = 0; i < 5 * perSecond; ++i)
        {
            runner.renderSilence();
            hash.add (runner.out[0], block);
            hash.add (runner.out[1], block);
        }
        for (int i = 0; i < perSecond; ++i)
        {
            runner.renderSignal();
            hash.add (runner.out[0], block);
            hash.add (runner.out[1], block);
        }
        return hash.value;
    }
}

int main (int argc, char** argv)
{
    if (argc == 2 && std::strcmp (argv[1], "fingerprint") == 0)
    {
        for (const char* mode : { "signal", "compress", "silence" })
            for (size_t block : { 512, 64, 16, 5 })
                std::printf ("%-8s %4zu %016llx\n", mode, block,
                             (unsigned long long) render (mode, block, (int) (96000 / block)));

        for (size_t block : { 512, 64, 16 })
            std::printf ("%-8s %4zu %016llx\n", "bursts", block, (unsigned long long) burstSilenceBurst (block));
        for (size_t block : { 512, 64, 5 })
            std::printf ("%-8s %4zu %016llx\n", "moving", block, (unsigned long long) moving (block));
        return 0;
    }

    if (argc != 4)
    {
        std::fprintf (stderr, "usage: kernel_profile signal|silence|compress BLOCK BLOCKS | fingerprint\n");
        return 1;
    }

    const auto block = (size_t) std::strtoul (argv[2], nullptr, 10);
    const int blocks = std::atoi (argv[3]);
    if (block == 0 || block > MultibandCompressorDSPKernel::maxBlockSize || blocks < 0)
    {
        std::fprintf (stderr, "BLOCK must be 1 to %zu, BLOCKS at least 0\n", MultibandCompressorDSPKernel::maxBlockSize);
        return 1;
    }

    std::printf ("%016llx\n", (unsigned long long) render (argv[1], block, blocks));
    return 0;
}
