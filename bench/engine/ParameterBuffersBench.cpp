#include "MultibandCompressorParameterList.h"
#include "ParameterBufferList.h"

#include <benchmark/benchmark.h>

/*  Filling the parameter buffers of the multiband compressor's table for one
    block: the cost the kernel pays at the top of every block. Reported per
    sample (items = samples).
*/
namespace
{
    struct Fixture
    {
        Fixture()
        {
            for (const auto& pair : MultibandCompressorParameterList::bandAttackReleasePairs())
                buffers.setUpCopies ((uint64_t) pair.index);
        }

        /** Retargets every smoothed parameter so that it moves for far longer than a block. */
        void moveAll (float towards)
        {
            for (auto* p : list.ownParameters)
                if (p->hasRamp())
                    p->rampHolder->ramp->setTarget (p->minimum + towards * (p->maximum - p->minimum), 1u << 22, false);
        }

        void readCopies()
        {
            for (const auto& pair : MultibandCompressorParameterList::bandAttackReleasePairs())
                benchmark::DoNotOptimize (buffers.getBuffer (0, (uint64_t) pair.index));
        }

        MultibandCompressorParameterList list;
        ParameterBufferList buffers { MultibandCompressorParameterList::numEntries };
    };

    void reportPerSample (benchmark::State& state, uint64_t blockSize)
    {
        const auto samples = (double) state.iterations() * (double) blockSize;
        state.SetItemsProcessed ((int64_t) samples);
        state.counters["time_per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void ParameterBuffers_AllAtRest (benchmark::State& state)
    {
        const auto blockSize = (uint64_t) state.range (0);
        Fixture f;
        f.list.fillRampBuffers (blockSize, f.buffers);   // the first block at rest writes once

        for (auto _ : state)
        {
            f.list.fillRampBuffers (blockSize, f.buffers);
            f.readCopies();
            benchmark::ClobberMemory();
        }

        reportPerSample (state, blockSize);
    }

    void ParameterBuffers_AllMoving (benchmark::State& state)
    {
        const auto blockSize = (uint64_t) state.range (0);
        Fixture f;
        f.moveAll (1.0f);
        int64_t blocks = 0;

        for (auto _ : state)
        {
            // Every 1000 blocks, a new target for every parameter (the common
            // case of a retarget arriving in the middle of a ramp).
            if (++blocks % 1000 == 0)
                f.moveAll ((blocks / 1000) % 2 == 0 ? 1.0f : 0.0f);

            f.list.fillRampBuffers (blockSize, f.buffers);
            f.readCopies();
            benchmark::ClobberMemory();
        }

        reportPerSample (state, blockSize);
    }
}

BENCHMARK (ParameterBuffers_AllAtRest)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (ParameterBuffers_AllMoving)->Arg (64)->Arg (512)->Arg (4096);
