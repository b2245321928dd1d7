/*
 * Tests DSPKernel's parameter handling through a recording subclass bound to the multiband
 * compressor's parameter table. Every test builds a RecordingKernel, calls setParameter and
 * process, then reads three things: the ramp targets, the per-sample ramp buffers filled after
 * each block, and the discrete changes captured by the handler. Coverage includes binding and
 * defaults, clamping and note conversion, ramp lengths, in-order delivery of discrete changes,
 * rejection of bad input, seeded randomisation and normalised publishing of attack and release
 * times. RandomNumberGenerator is checked on its own for range and repeatability.
 */
#include "DSPKernel.h"
#include "MultibandCompressorParameterList.h"
#include "ParameterMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace
{
    using Index = MultibandCompressorParameterList;

    /** A kernel over the product's table that records what reaches it. */
    class RecordingKernel : public DSPKernel
    {
    public:
        // The parameter list must be set before applyDefaults. Copies are set up for the
        // attack/release pair indices so publishParameterValues reads the kernel's private copy.
        // The `discrete` member already exists while the body runs, so the defaults delivered here
        // are recorded; the binding test counts 20 of them.
        RecordingKernel()
        {
            setParameterList (std::make_unique<MultibandCompressorParameterList>());
            for (const auto& pair : MultibandCompressorParameterList::bandAttackReleasePairs())
                buffers.setUpCopies ((uint64_t) pair.index);
            applyDefaults();
        }

        // Counts resets instead of clearing state, so a test can check that a pending reset runs
        // exactly once.
        void reset() override                                        { ++resets; }
        void handleDiscreteParameter (int32_t index, float value) override { discrete.emplace_back (index, value); }

        void process (uint64_t numSamples, uint64_t offset, int32_t busIndex) override
        {
            // The base step runs first: it delivers queued discrete changes and any pending reset.
            // Only then are the ramp buffers filled for the block.
            DSPKernel::process (numSamples, offset, busIndex);
            parameterList->fillRampBuffers (numSamples, buffers);
        }

        // Dereferences the ramp without a check, so call it only for parameters that have one.
        const ParameterRamp& ramp (int32_t index) const { return *getParameter (index)->rampHolder->ramp; }

        ParameterBufferList buffers { MultibandCompressorParameterList::numEntries };
        std::vector<std::pair<int32_t, float>> discrete;
        int resets = 0;
    };
}

TEST (DSPKernel, BindingAllocatesSlotsAndAppliesDefaults)
{
    RecordingKernel kernel;
    ASSERT_TRUE (kernel.bound);
    ASSERT_TRUE (kernel.defaultsApplied);
    // One output slot and one change flag per table entry, 63 in all.
    ASSERT_EQ (kernel.outputSlots.size(), 63u);
    ASSERT_EQ (kernel.changeFlags.size(), 63u);

    const std::set<int> withSlots { 12, 18, 19, 24, 30, 31, 36, 42, 43, 48, 55 };
    for (int i = 0; i < 63; ++i)
    {
        EXPECT_EQ (kernel.getOutputSlot (i) != nullptr, withSlots.count (i) == 1) << i;
        EXPECT_FALSE (*kernel.getChangeFlag (i));
    }
    // A slot starts at zero before anything is published.
    EXPECT_EQ (kernel.getOutputSlot (12)[5], 0.0f);
    // An index past the end gives nullptr here, whereas setParameter throws for the same index.
    EXPECT_EQ (kernel.getOutputSlot (63), nullptr);

    // Every parameter reads back its default; discrete defaults reached the handler in order.
    for (auto* p : kernel.parameterList->ownParameters)
        EXPECT_NEAR (kernel.getParameterValue (p->index), p->defaultValue, std::abs (p->defaultValue) * 1e-5f) << p->identifier;

    ASSERT_EQ (kernel.discrete.size(), 20u);
    // Delivery follows declaration order, not index order, so index 8 comes before 7.
    EXPECT_EQ (kernel.discrete[0], std::make_pair (8, 0.0f));   // LookAhead is declared before the expander
    EXPECT_EQ (kernel.discrete[1], std::make_pair (7, 0.0f));

    // Ramps start at rest at their defaults (the high-pass frequency as a note number).
    kernel.process (64, 0, 0);
    // After 64 samples the knee still sits at its default of 4, so ramps begin at rest rather than
    // gliding from zero.
    EXPECT_EQ (kernel.buffers.getBuffer (0, Index::Knee)[63], 4.0f);
    EXPECT_NEAR (kernel.buffers.getBuffer (0, Index::SidechainHighPassFrequency)[0], frequencyToNote (25.0f), 1e-5f);
    EXPECT_EQ (kernel.buffers.getBuffer (0, Index::LowBandFrequency)[0], 250.0f);
}

TEST (DSPKernel, SetParameterClampsScalesAndConvertsToNotes)
{
    RecordingKernel kernel;

    // LowBandAboveThreshold is clamped into [-54, 0]: 5 becomes 0 and -80 becomes -54.
    kernel.setParameter (Index::LowBandAboveThreshold, 5.0f, 0);
    EXPECT_EQ (kernel.ramp (Index::LowBandAboveThreshold).getLatestTarget(), 0.0f);
    kernel.setParameter (Index::LowBandAboveThreshold, -80.0f, 0);
    EXPECT_EQ (kernel.ramp (Index::LowBandAboveThreshold).getLatestTarget(), -54.0f);

    // The ramp holds the value times the display scale (50 becomes 0.5), while the reported value
    // stays in the units that were set.
    kernel.setParameter (Index::AttackFactor, 50.0f, 0);
    EXPECT_FLOAT_EQ (kernel.ramp (Index::AttackFactor).getLatestTarget(), 0.5f);
    EXPECT_FLOAT_EQ (kernel.getParameterValue (Index::AttackFactor), 50.0f);

    // The sidechain high-pass is ramped as a note number: 25 Hz gives about 19.35. A request of 10
    // Hz is clamped to 20 Hz before conversion.
    kernel.setParameter (Index::SidechainHighPassFrequency, 25.0f, 0);
    EXPECT_NEAR (kernel.ramp (Index::SidechainHighPassFrequency).getLatestTarget(), 19.35f, 0.01f);
    EXPECT_NEAR (kernel.getParameterValue (Index::SidechainHighPassFrequency), 25.0f, 1e-3f);
    kernel.setParameter (Index::SidechainHighPassFrequency, 10.0f, 0);
    EXPECT_EQ (kernel.ramp (Index::SidechainHighPassFrequency).getLatestTarget(), frequencyToNote (20.0f));

    // LowBandFrequency is clamped to 20 Hz but stays in Hz, not notes.
    kernel.setParameter (Index::LowBandFrequency, 10.0f, 0);
    EXPECT_EQ (kernel.ramp (Index::LowBandFrequency).getLatestTarget(), 20.0f);

    // The reported value is the last one asked for, not where the ramp stands.
    kernel.smoothingLength = 1000;
    kernel.setParameter (Index::Knee, 8.0f, 0);
    kernel.process (10, 0, 0);
    EXPECT_EQ (kernel.getParameterValue (Index::Knee), 8.0f);
    // With a 1000-sample smoothing length, ten samples move the knee only a little of the way from
    // 4 toward 8.
    EXPECT_LT (kernel.buffers.getBuffer (0, Index::Knee)[9], 4.1f);
}

TEST (DSPKernel, RampLengthIsAtLeastTheSmoothingLength)
{
    // The ramp lengths these sample rates give, used below as the minimum.
    EXPECT_EQ (DSPKernel::smoothingLengthFor (44100.0), 881u);
    EXPECT_EQ (DSPKernel::smoothingLengthFor (48000.0), 959u);

    RecordingKernel kernel;
    kernel.smoothingLength = DSPKernel::smoothingLengthFor (48000.0);

    kernel.setParameter (Index::DryGain, 12.0f, 0);
    kernel.process (1, 0, 0);
    // A zero-length request is stretched to the 959-sample minimum, and one processed sample
    // leaves 958.
    EXPECT_EQ (kernel.ramp (Index::DryGain).remaining, 958u);

    kernel.setParameter (Index::DryGain, 0.0f, 2000);
    kernel.process (1, 0, 0);
    // A 2000-sample request exceeds the minimum and is kept as asked, leaving 1999 after one
    // sample.
    EXPECT_EQ (kernel.ramp (Index::DryGain).remaining, 1999u);
}

TEST (DSPKernel, DiscreteChangesReachTheHandlerOnTheRenderingThreadInOrder)
{
    RecordingKernel kernel;
    kernel.discrete.clear();

    // The 12345-sample ramp length does not delay a discrete change; it still arrives in the next
    // 16-sample block.
    kernel.setParameter (Index::LowBandMute, 1.0f, 12345);
    kernel.setParameter (Index::LowBandSolo, 1.0f, 0);
    kernel.setParameter (Index::LowBandMute, 7.0f, 0);
    EXPECT_EQ (kernel.getParameterValue (Index::LowBandMute), 1.0f);  // stored at once, clamped
    EXPECT_TRUE (kernel.discrete.empty());                           // delivered at the next block

    kernel.process (16, 0, 0);
    const std::vector<std::pair<int32_t, float>> expected { { 22, 1.0f }, { 23, 1.0f }, { 22, 7.0f } };
    EXPECT_EQ (kernel.discrete, expected);   // unclamped, as set

    kernel.discrete.clear();
    kernel.setParameter (Index::LookAhead, -1.0f, 0);
    // Delivers queued changes without processing a block. The stored value is clamped to 0, but
    // the handler receives -1.
    kernel.applyPendingParameterChanges();
    EXPECT_EQ (kernel.getParameterValue (Index::LookAhead), 0.0f);
    ASSERT_EQ (kernel.discrete.size(), 1u);
    EXPECT_EQ (kernel.discrete[0].second, -1.0f);
}

TEST (DSPKernel, ManyChangesWithoutRenderingKeepTheLatestValues)
{
    RecordingKernel kernel;
    kernel.discrete.clear();

    // Alternates two parameters 5000 times, far more changes than the queue holds between blocks.
    for (int i = 0; i < 5000; ++i)
        kernel.setParameter (i % 2 == 0 ? Index::LimiterOnOff : Index::SidechainMode, (float) (i % 3), 0);

    kernel.applyPendingParameterChanges();
    ASSERT_GE (kernel.discrete.size(), 1024u);

    // Whatever overflowed the queue, the last change of each parameter arrives last.
    float lastLimiter = -1.0f, lastMode = -1.0f;
    for (auto& [index, value] : kernel.discrete)
        (index == Index::LimiterOnOff ? lastLimiter : lastMode) = value;

    // The last even i is 4998 (LimiterOnOff, 4998 % 3 = 0); the last odd i is 4999 (SidechainMode,
    // 4999 % 3 = 1).
    EXPECT_EQ (lastLimiter, (float) (4998 % 3));
    EXPECT_EQ (lastMode, (float) (4999 % 3));
}

TEST (DSPKernel, NonFiniteValuesAndDisplayEntriesAreIgnored)
{
    RecordingKernel kernel;
    kernel.discrete.clear();

    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity() })
    {
        // NaN and both infinities are rejected for ramped, discrete and note-held parameters
        // alike, so each keeps its default.
        kernel.setParameter (Index::Knee, bad, 0);
        kernel.setParameter (Index::LowBandMute, bad, 0);
        kernel.setParameter (Index::SidechainLowPassFrequency, bad, 0);
    }

    // A display-only entry never reaches the discrete handler.
    kernel.setParameter (Index::MultibandCompressorView, 3.0f, 0);
    kernel.process (8, 0, 0);

    EXPECT_EQ (kernel.getParameterValue (Index::Knee), 4.0f);
    EXPECT_EQ (kernel.getParameterValue (Index::LowBandMute), 0.0f);
    EXPECT_NEAR (kernel.getParameterValue (Index::SidechainLowPassFrequency), 12000.0f, 0.1f);
    EXPECT_TRUE (kernel.discrete.empty());
    EXPECT_EQ (kernel.buffers.getBuffer (0, Index::Knee)[7], 4.0f);

    // Indices outside the table throw std::out_of_range from both setParameter and
    // getParameterValue.
    EXPECT_THROW (kernel.setParameter (63, 1.0f, 0), std::out_of_range);
    EXPECT_THROW (kernel.getParameterValue (-1), std::out_of_range);
}

TEST (DSPKernel, RandomiserDrawsTheTwentySevenParametersWithinRange)
{
    RecordingKernel kernel;
    kernel.randomGenerator.setSeed (1234);
    // Randomising only marks a reset as pending; the reset itself waits for the next block.
    const auto first = kernel.makeRandomParameterValues();
    EXPECT_TRUE (kernel.resetPending);

    const std::vector<int> expected { 9, 10, 11, 14, 16, 15, 17, 20, 21, 18, 19, 26, 28, 27, 29, 32, 33, 30, 31,
                                      38, 40, 39, 41, 44, 45, 42, 43 };   // declaration order
    ASSERT_EQ (first.size(), 27u);

    for (size_t i = 0; i < first.size(); ++i)
    {
        const auto* p = first[i].parameter;
        EXPECT_EQ (p->index, expected[i]);
        EXPECT_GE (first[i].value, p->minimum) << p->identifier;
        EXPECT_LE (first[i].value, p->maximum) << p->identifier;
        if (p->type == ParameterType::boolean)
        {
            EXPECT_TRUE (first[i].value == 0.0f || first[i].value == 1.0f);
        }
    }

    // Reseeding with 1234 reproduces the first draw value for value.
    kernel.randomGenerator.setSeed (1234);
    const auto second = kernel.makeRandomParameterValues();
    ASSERT_EQ (second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ (second[i].value, first[i].value);

    // Without reseeding, the draw continues the sequence, so most of the 27 values differ.
    const auto third = kernel.makeRandomParameterValues();
    int differing = 0;
    for (size_t i = 0; i < first.size(); ++i)
        differing += third[i].value != first[i].value ? 1 : 0;
    EXPECT_GT (differing, 20);

    // The pending reset runs at the start of the next block, once.
    kernel.process (8, 0, 0);
    kernel.process (8, 0, 0);
    EXPECT_EQ (kernel.resets, 1);
}

TEST (RandomNumberGenerator, StaysWithinItsRangeAndRepeatsPerSeed)
{
    RandomNumberGenerator a (7), b (7);
    // lowest starts at maxValue and highest at 0, so 100000 draws must reach both ends, 0 and
    // 32767.
    int highest = 0, lowest = RandomNumberGenerator::maxValue;

    for (int i = 0; i < 100000; ++i)
    {
        const int x = a.next();
        ASSERT_EQ (x, b.next());
        highest = std::max (highest, x);
        lowest = std::min (lowest, x);
    }

    EXPECT_EQ (lowest, 0);
    EXPECT_EQ (highest, 32767);
    a.setSeed (1);
    EXPECT_EQ (a.next(), 16838);   // the portable C generator's first value for seed 1
}

TEST (DSPKernel, PublishesEffectiveAttackAndReleaseTimesNormalised)
{
    RecordingKernel kernel;
    const auto& pairs = MultibandCompressorParameterList::bandAttackReleasePairs();

    kernel.process (32, 0, 0);
    kernel.publishParameterValues (kernel.buffers, pairs);

    // LowBandAttack at 1 ms: ((1 - 0.1) / 49.9)^(1/3).
    EXPECT_NEAR (kernel.getOutputSlot (Index::LowBandAttack)[0], 0.2622f, 1e-4f);
    // At its default, the high-band release publishes cbrt(49/999).
    EXPECT_NEAR (kernel.getOutputSlot (Index::HighBandRelease)[0], std::cbrt (49.0f / 999.0f), 1e-5f);
    for (const auto& pair : pairs)
        EXPECT_TRUE (*kernel.getChangeFlag ((int32_t) pair.index));

    // The kernel's changes to its private copy are what gets published.
    kernel.process (32, 0, 0);
    // Writing 50 ms into the private copy publishes exactly 1, since ((50 - 0.1) / 49.9)^(1/3) =
    // 1.
    kernel.buffers.getBuffer (0, Index::LowBandAttack)[0] = 50.0f;
    kernel.publishParameterValues (kernel.buffers, pairs);
    EXPECT_NEAR (kernel.getOutputSlot (Index::LowBandAttack)[0], 1.0f, 1e-6f);

    // With publishing off, the slot keeps the last value published rather than being cleared.
    kernel.publishDisplayValues = false;
    kernel.process (32, 0, 0);
    kernel.publishParameterValues (kernel.buffers, pairs);
    EXPECT_NEAR (kernel.getOutputSlot (Index::LowBandAttack)[0], 1.0f, 1e-6f);   // kept
}
