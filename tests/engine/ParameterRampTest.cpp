#include "MultibandCompressorParameterList.h"
#include "ParameterBufferList.h"
#include "ParameterRamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
    constexpr float tolerance = 1e-5f;
}

TEST (ParameterRamp, MovesOneStepPerSampleAndHoldsTheTarget)
{
    ParameterRamp ramp;
    ParameterRamp::setTarget (ramp, 1.0f, 100, false);

    ASSERT_TRUE (ramp.fill (64));
    for (int i = 0; i < 64; ++i)
        ASSERT_NEAR (ramp.buffer[i], 0.01f * (float) i, tolerance) << i;

    ASSERT_TRUE (ramp.fill (64));
    EXPECT_NEAR (ramp.buffer[0], 0.64f, tolerance);
    EXPECT_LT (ramp.buffer[35], 1.0f);
    for (int i = 36; i < 64; ++i)
        ASSERT_EQ (ramp.buffer[i], 1.0f) << i;

    ASSERT_TRUE (ramp.fill (64));        // first block at rest: written once, over the whole capacity
    EXPECT_TRUE (ramp.isAtRest());
    for (int i = 0; i < ParameterRamp::capacity; ++i)
        ASSERT_EQ (ramp.buffer[i], 1.0f) << i;

    ramp.buffer[0] = -7.0f;              // a block at rest writes nothing, whatever its length
    EXPECT_FALSE (ramp.needsFill());
    EXPECT_FALSE (ramp.fill (64));
    EXPECT_FALSE (ramp.fill (32));
    EXPECT_FALSE (ramp.fill (4096));
    EXPECT_EQ (ramp.buffer[0], -7.0f);

    ramp.setTarget (1.0f, 0, false);     // until it is asked for something again
    EXPECT_TRUE (ramp.needsFill());
    EXPECT_TRUE (ramp.fill (32));
    EXPECT_EQ (ramp.buffer[0], 1.0f);
}

TEST (ParameterRamp, RetargetContinuesFromWhereItStands)
{
    ParameterRamp ramp;
    ramp.setTarget (1.0f, 100, false);
    ramp.fill (50);
    EXPECT_NEAR (ramp.getCurrentPosition(), 0.5f, tolerance);

    ramp.setTarget (0.0f, 100, false);
    ramp.fill (100);
    EXPECT_NEAR (ramp.buffer[0], 0.5f, tolerance);     // no jump
    EXPECT_NEAR (ramp.buffer[50], 0.25f, tolerance);
    EXPECT_NEAR (ramp.buffer[99], 0.005f, tolerance);
    ramp.fill (10);
    EXPECT_EQ (ramp.buffer[0], 0.0f);
}

TEST (ParameterRamp, ZeroLengthJumpsAndRoundedTargets)
{
    ParameterRamp ramp;
    ramp.setTarget (0.75f, 0, false);
    EXPECT_EQ (ramp.getRequestedValue(), 0.75f);
    ramp.fill (16);
    EXPECT_EQ (ramp.buffer[0], 0.75f);
    EXPECT_EQ (ramp.buffer[15], 0.75f);

    ParameterRamp rounded;
    rounded.setTarget (2.5f, 10, true);
    EXPECT_EQ (rounded.getRequestedValue(), 2.5f);   // asked for, before rounding
    EXPECT_EQ (rounded.getLatestTarget(), 3.0f);     // halves away from zero
    rounded.fill (20);
    EXPECT_EQ (rounded.buffer[19], 3.0f);

    rounded.setTarget (-2.5f, 0, true);
    EXPECT_EQ (rounded.getRequestedValue(), -3.0f);  // a jump reports the rounded value
}

TEST (ParameterRamp, JumpThenRampBeforeTheNextBlockStartsFromTheJump)
{
    ParameterRamp ramp;
    ramp.setTarget (10.0f, 0, false);   // e.g. a state restored before playback was prepared
    ramp.setTarget (20.0f, 10, false);  // then a change with the smoothing length
    ramp.fill (10);
    EXPECT_NEAR (ramp.buffer[0], 10.0f, tolerance);
    EXPECT_NEAR (ramp.buffer[5], 15.0f, tolerance);

    ParameterRamp later;
    later.setTarget (5.0f, 10, false);
    later.setTarget (3.0f, 0, false);   // the jump comes last: it wins
    later.fill (4);
    EXPECT_EQ (later.buffer[0], 3.0f);
    EXPECT_EQ (later.buffer[3], 3.0f);
}

TEST (ParameterRamp, NonFiniteTargetsAreIgnoredAndSnapSetsAtRest)
{
    ParameterRamp ramp;
    ramp.setTarget (0.5f, 0, false);
    ramp.setTarget (std::numeric_limits<float>::quiet_NaN(), 10, false);
    ramp.setTarget (std::numeric_limits<float>::infinity(), 10, false);
    ramp.fill (8);
    EXPECT_EQ (ramp.buffer[7], 0.5f);
    EXPECT_EQ (ramp.getRequestedValue(), 0.5f);

    ramp.setTarget (4.0f, 1000, false);
    ramp.snap();
    EXPECT_TRUE (ramp.fill (8));
    EXPECT_EQ (ramp.buffer[0], 4.0f);
    EXPECT_EQ (ramp.remaining, 0u);
}

TEST (ParameterBuffers, FillPointsEntriesAtRampBuffersAndRefreshesCopies)
{
    const MultibandCompressorParameterList list;
    ParameterBufferList buffers (list.size());
    buffers.setUpCopies (MultibandCompressorParameterList::LowBandAttack);

    auto* attack = list.getParameter (MultibandCompressorParameterList::LowBandAttack);
    auto* knee = list.getParameter (MultibandCompressorParameterList::Knee);
    attack->rampHolder->ramp->setTarget (2.0f, 0, false);
    knee->rampHolder->ramp->setTarget (6.0f, 0, false);

    list.fillRampBuffers (32, buffers);
    EXPECT_EQ (buffers.blockLength, 32u);
    EXPECT_EQ (buffers.getBuffer (0, MultibandCompressorParameterList::Knee), knee->rampHolder->ramp->buffer);
    EXPECT_EQ (buffers.getBuffer (0, MultibandCompressorParameterList::LookAhead), nullptr);  // discrete: no ramp

    float* copy = buffers.getBuffer (0, MultibandCompressorParameterList::LowBandAttack);
    ASSERT_NE (copy, attack->rampHolder->ramp->buffer);
    EXPECT_EQ (copy[31], 2.0f);
    copy[0] = 99.0f;                                   // the kernel changes its copy in place
    EXPECT_EQ (buffers.getBuffer (0, MultibandCompressorParameterList::LowBandAttack), copy);
    EXPECT_EQ (copy[0], 99.0f);                        // not copied again in the same block
    EXPECT_EQ (attack->rampHolder->ramp->buffer[0], 2.0f);  // the ramp buffer is untouched

    list.fillRampBuffers (32, buffers);                // a block at rest: the ramp writes nothing...
    EXPECT_EQ (buffers.getBuffer (0, MultibandCompressorParameterList::LowBandAttack)[0], 2.0f);  // ...but the copy refreshes
}

namespace
{
    /** More smoothed parameters than bits in a word, some sharing one. */
    class WideParameterList : public ParameterList
    {
    public:
        static constexpr int32_t count = 150;

        WideParameterList()
        {
            entries.resize ((size_t) count + 1);
            ParameterDescriptor descriptor;
            descriptor.maximum = 10.0f;
            for (int32_t i = 0; i < count; ++i)
                addParameter (i + 1, "P" + std::to_string (i), descriptor, 0.0f);   // entry 0 stays empty
        }

        std::vector<int32_t> getOutputParameterIndices() const override   { return {}; }
    };

    /** Drives the list under test and a reference list with the same requests: long stretches
        at rest, then changes (jumps, ramps, retargets), in blocks of varying length. The list
        under test passes over the ramps that rest; the reference fills every ramp in every
        block. Every value read through the buffer list must be the reference's. */
    void expectSameValuesAsFillingEveryBlock (const ParameterList& list, const ParameterList& reference, uint64_t copiedIndex)
    {
        ParameterBufferList buffers (list.size());
        buffers.setUpCopies (copiedIndex);

        std::vector<ParameterRamp*> ramps, referenceRamps;
        std::vector<int32_t> indices;
        for (auto* p : list.ownParameters)
            if (p->hasRamp())
            {
                ramps.push_back (p->rampHolder->ramp.get());
                referenceRamps.push_back (reference.getParameter (p->index)->rampHolder->ramp.get());
                indices.push_back (p->index);
            }
        ASSERT_GT (ramps.size(), 10u);

        uint32_t seed = 12345;
        auto next = [&seed] (uint32_t range) { seed = seed * 1664525u + 1013904223u; return (seed >> 8) % range; };
        const uint64_t lengths[] = { 1, 5, 64, 512, 4096, 100, 7, 2048 };

        int restingBlocks = 0, blocksWithChanges = 0;

        for (int block = 0; block < 3000; ++block)
        {
            // Mostly quiet: a change every 40 blocks or so, sometimes several at once.
            if (next (40) == 0)
            {
                ++blocksWithChanges;
                for (uint32_t k = 0, count = 1 + next (3); k < count; ++k)
                {
                    const auto r = next ((uint32_t) ramps.size());
                    const float target = (float) next (1000) * 0.01f;
                    const uint64_t samples = next (3) == 0 ? 0 : 1 + next (3000);
                    ramps[r]->setTarget (target, samples, false);
                    referenceRamps[r]->setTarget (target, samples, false);
                }
            }

            const uint64_t n = next (4) == 0 ? lengths[next (8)] : 64;
            list.fillRampBuffers (n, buffers);
            restingBlocks += buffers.changed() ? 0 : 1;

            for (size_t r = 0; r < ramps.size(); ++r)
            {
                referenceRamps[r]->fill (n);
                const auto index = (uint64_t) indices[r];
                const auto* entry = buffers.findEntry (index);
                const float* values = buffers.getBuffer (0, index);
                ASSERT_NE (values, nullptr);

                // values the fill did not write belong to a ramp at rest
                const bool written = (buffers.writtenEntries & ParameterBufferList::entryBit (index)) != 0;
                ASSERT_TRUE (written || entry->atRest) << "block " << block << " index " << index;

                for (uint64_t i = 0; i < n; ++i)
                {
                    ASSERT_EQ (values[i], referenceRamps[r]->buffer[i]) << "block " << block << " index " << index << " at " << i;
                    ASSERT_TRUE (! entry->atRest || values[i] == entry->restingValue) << "block " << block << " index " << index << " at " << i;
                }
            }
        }

        EXPECT_GT (blocksWithChanges, 30);
        EXPECT_GT (restingBlocks, 1000);     // the resting case was really taken
    }
}

TEST (ParameterBuffers, RestingBlocksServeTheSameValuesAsFillingEveryRampEveryBlock)
{
    {
        const MultibandCompressorParameterList list, reference;
        expectSameValuesAsFillingEveryBlock (list, reference, MultibandCompressorParameterList::LowBandAttack);
    }
    {
        const WideParameterList list, reference;
        expectSameValuesAsFillingEveryBlock (list, reference, 70);
    }
}
