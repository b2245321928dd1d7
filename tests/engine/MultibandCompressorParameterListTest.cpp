/*
 * Checks MultibandCompressorParameterList against a hand-written table of its 63 entries. For each
 * entry it checks the identifier, range, default, flags, value mapping, ramp behaviour, output
 * count and one value-to-text conversion. Display-only entries are told apart by having no
 * parameter object but a UI object. A second test pins the order of the host-facing ownParameters,
 * which leaves out display entries and differs from index order. A third checks the output and
 * non-randomised index lists, the attack/release pairs, getEntry bounds and lookup by identifier;
 * each test builds its own const list, so no state is shared.
 */
#include "MultibandCompressorParameterList.h"
#include "ParameterMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    // Names which pair of normalisation functions a parameter must carry: none means both function
    // pointers are null, the others mean the log-frequency or cubic pair from ParameterMapping.h.
    enum class Map { none, logFrequency, cubic };

    // One row of expectations per list entry; for rows with display set, only index, identifier
    // and outputs are checked, and the remaining fields are placeholders.
    struct Expected
    {
        int index;
        const char* identifier;
        bool display;
        int type;
        float minimum, maximum, defaultValue;
        int flags;
        Map mapping;
        float displayScale;
        // Expected outputValueCount: 1 for the band attack and release parameters that carry
        // showOutputValue and for each band view, 6 for the overall view, 2 for the sidechain
        // meter, 0 elsewhere.
        int outputs;
        // A sample value fed to valueToText, paired with the exact string it must produce.
        float textValue;
        const char* text;
    };

    // Rows are in index order, so table[i].index equals i. The text samples pin edge cases: -0.4
    // dB must print "-0dB", 0.49 is "Off" while 0.5 is "On", 999.6 ms prints "1000ms" but 1000 ms
    // prints "1.0s", 0.1 ms prints "0ms", and integer choices print words such as "External" or
    // "Mid".
    const Expected table[] = {
    {  0, "DryWet", false, ParameterType::percent, 0.0f, 100.0f, 100.0f, ParameterFlags::none, Map::none, 1.0f, 0, 50.0f, "50%" },
    {  1, "InputGain", false, ParameterType::decibels, -36.0f, 36.0f, 0.0f, ParameterFlags::none, Map::none, 1.0f, 0, -0.4f, "-0dB" },
    {  2, "OutputGain", false, ParameterType::decibels, -36.0f, 36.0f, 0.0f, ParameterFlags::none, Map::none, 1.0f, 0, -12.0f, "-12dB" },
    {  3, "DryGain", false, ParameterType::decibels, -36.0f, 36.0f, 0.0f, ParameterFlags::none, Map::none, 1.0f, 0, -0.4f, "-0dB" },
    {  4, "AttackFactor", false, ParameterType::percent, -100.0f, 100.0f, 0.0f, ParameterFlags::none, Map::none, 0.01f, 0, -50.0f, "-50%" },
    {  5, "ReleaseFactor", false, ParameterType::percent, -100.0f, 100.0f, 0.0f, ParameterFlags::none, Map::none, 0.01f, 0, 100.0f, "100%" },
    {  6, "Knee", false, ParameterType::decibels, 0.01f, 12.0f, 4.0f, ParameterFlags::none, Map::none, 1.0f, 0, 4.0f, "4dB" },
    {  7, "BelowCompressorAttackExpander", false, ParameterType::boolean, 0.0f, 1.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    {  8, "LookAhead", false, ParameterType::integer, 0.0f, 2.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 2.0f, "2" },
    {  9, "LimiterOnOff", false, ParameterType::boolean, 0.0f, 1.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 10, "LowBandFrequency", false, ParameterType::frequency, 20.0f, 20000.0f, 250.0f, ParameterFlags::linearFrequency, Map::logFrequency, 1.0f, 0, 250.0f, "250Hz" },
    { 11, "HighBandFrequency", false, ParameterType::frequency, 20.0f, 20000.0f, 2500.0f, ParameterFlags::linearFrequency, Map::logFrequency, 1.0f, 0, 2500.0f, "2500Hz" },
    { 12, "MultibandCompressorView", true, 0, 0.0f, 0.0f, 0.0f, 0, Map::none, 1.0f, 6, 0.0f, "" },
    { 13, "LowBandCompressorState", false, ParameterType::boolean, 0.0f, 1.0f, 1.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 14, "LowBandAboveThreshold", false, ParameterType::decibels, -54.0f, 0.0f, -12.0f, ParameterFlags::none, Map::none, 1.0f, 0, -12.0f, "-12dB" },
    { 15, "LowBandAboveRatio", false, ParameterType::ratio, 0.5f, 32.0f, 1.0f, ParameterFlags::none, Map::cubic, 1.0f, 0, 4.0f, "4.0" },
    { 16, "LowBandBelowThreshold", false, ParameterType::decibels, -60.0f, -6.0f, -24.0f, ParameterFlags::none, Map::none, 1.0f, 0, -24.0f, "-24dB" },
    { 17, "LowBandBelowRatio", false, ParameterType::ratio, 0.5f, 16.0f, 1.0f, ParameterFlags::none, Map::cubic, 1.0f, 0, 2.5f, "2.5" },
    { 18, "LowBandAttack", false, ParameterType::milliseconds, 0.1f, 50.0f, 1.0f, ParameterFlags::showOutputValue, Map::cubic, 1.0f, 1, 1.0f, "1ms" },
    { 19, "LowBandRelease", false, ParameterType::milliseconds, 1.0f, 1000.0f, 50.0f, ParameterFlags::showOutputValue, Map::cubic, 1.0f, 1, 1000.0f, "1.0s" },
    { 20, "LowBandInput", false, ParameterType::decibels, -24.0f, 24.0f, 0.0f, ParameterFlags::none, Map::none, 1.0f, 0, 6.0f, "6dB" },
    { 21, "LowBandOutput", false, ParameterType::decibels, -24.0f, 24.0f, 0.0f, ParameterFlags::none, Map::none, 1.0f, 0, 6.0f, "6dB" },
    { 22, "LowBandMute", false, ParameterType::boolean, 0.0f, 1.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 0.49f, "Off" },
    { 23, "LowBandSolo", false, ParameterType::boolean, 0.0f, 1.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 0.5f, "On" },
    { 24, "LowBandCompressorView", true, 0, 0.0f, 0.0f, 0.0f, 0, Map::none, 1.0f, 1, 0.0f, "" },
    { 25, "MidBandCompressorState", false, ParameterType::boolean, 0.0f, 1.0f, 1.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 26, "MidBandAboveThreshold", false, ParameterType::decibels, -54.0f, 0.0f, -12.0f, ParameterFlags::none, Map::none, 1.0f, 0, -12.0f, "-12dB" },
    { 27, "MidBandAboveRatio", false, ParameterType::ratio, 0.5f, 32.0f, 1.0f, ParameterFlags::none, Map::cubic, 1.0f, 0, 4.0f, "4.0" },
    { 28, "MidBandBelowThreshold", false, ParameterType::decibels, -60.0f, -6.0f, -24.0f, ParameterFlags::none, Map::none, 1.0f, 0, -24.0f, "-24dB" },
    { 29, "MidBandBelowRatio", false, ParameterType::ratio, 0.5f, 16.0f, 1.0f, ParameterFlags::none, Map::cubic, 1.0f, 0, 2.5f, "2.5" },
    { 30, "MidBandAttack", false, ParameterType::milliseconds, 0.1f, 50.0f, 1.0f, ParameterFlags::showOutputValue, Map::cubic, 1.0f, 1, 49.6f, "50ms" },
    { 31, "MidBandRelease", false, ParameterType::milliseconds, 1.0f, 1000.0f, 50.0f, ParameterFlags::showOutputValue, Map::cubic, 1.0f, 1, 999.6f, "1000ms" },
    { 32, "MidBandInput", false, ParameterType::decibels, -24.0f, 24.0f, 0.0f, ParameterFlags::none, Map::none, 1.0f, 0, 6.0f, "6dB" },
    { 33, "MidBandOutput", false, ParameterType::decibels, -24.0f, 24.0f, 0.0f, ParameterFlags::none, Map::none, 1.0f, 0, 6.0f, "6dB" },
    { 34, "MidBandMute", false, ParameterType::boolean, 0.0f, 1.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 35, "MidBandSolo", false, ParameterType::boolean, 0.0f, 1.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 36, "MidBandCompressorView", true, 0, 0.0f, 0.0f, 0.0f, 0, Map::none, 1.0f, 1, 0.0f, "" },
    { 37, "HighBandCompressorState", false, ParameterType::boolean, 0.0f, 1.0f, 1.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 38, "HighBandAboveThreshold", false, ParameterType::decibels, -54.0f, 0.0f, -12.0f, ParameterFlags::none, Map::none, 1.0f, 0, -12.0f, "-12dB" },
    { 39, "HighBandAboveRatio", false, ParameterType::ratio, 0.5f, 32.0f, 1.0f, ParameterFlags::none, Map::cubic, 1.0f, 0, 4.0f, "4.0" },
    { 40, "HighBandBelowThreshold", false, ParameterType::decibels, -60.0f, -6.0f, -24.0f, ParameterFlags::none, Map::none, 1.0f, 0, -24.0f, "-24dB" },
    { 41, "HighBandBelowRatio", false, ParameterType::ratio, 0.5f, 16.0f, 1.0f, ParameterFlags::none, Map::cubic, 1.0f, 0, 2.5f, "2.5" },
    { 42, "HighBandAttack", false, ParameterType::milliseconds, 0.1f, 50.0f, 1.0f, ParameterFlags::showOutputValue, Map::cubic, 1.0f, 1, 0.1f, "0ms" },
    { 43, "HighBandRelease", false, ParameterType::milliseconds, 1.0f, 1000.0f, 50.0f, ParameterFlags::showOutputValue, Map::cubic, 1.0f, 1, 50.0f, "50ms" },
    { 44, "HighBandInput", false, ParameterType::decibels, -24.0f, 24.0f, 0.0f, ParameterFlags::none, Map::none, 1.0f, 0, 6.0f, "6dB" },
    { 45, "HighBandOutput", false, ParameterType::decibels, -24.0f, 24.0f, 0.0f, ParameterFlags::none, Map::none, 1.0f, 0, 6.0f, "6dB" },
    { 46, "HighBandMute", false, ParameterType::boolean, 0.0f, 1.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 47, "HighBandSolo", false, ParameterType::boolean, 0.0f, 1.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 48, "HighBandCompressorView", true, 0, 0.0f, 0.0f, 0.0f, 0, Map::none, 1.0f, 1, 0.0f, "" },
    { 49, "SidechainMode", false, ParameterType::integer, 0.0f, 2.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 2.0f, "External" },
    { 50, "LowBandSidechainState", false, ParameterType::boolean, 0.0f, 1.0f, 1.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 51, "MidBandSidechainState", false, ParameterType::boolean, 0.0f, 1.0f, 1.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 52, "HighBandSidechainState", false, ParameterType::boolean, 0.0f, 1.0f, 1.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 53, "SidechainGain", false, ParameterType::decibels, -24.0f, 36.0f, 0.0f, ParameterFlags::none, Map::none, 1.0f, 0, 36.0f, "36dB" },
    { 54, "SidechainListen", false, ParameterType::boolean, 0.0f, 1.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 55, "SidechainMeter", true, 0, 0.0f, 0.0f, 0.0f, 0, Map::none, 1.0f, 2, 0.0f, "" },
    { 56, "SidechainHighPassState", false, ParameterType::boolean, 0.0f, 1.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 57, "SidechainLowPassState", false, ParameterType::boolean, 0.0f, 1.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "On" },
    { 58, "SidechainHighPassFrequency", false, ParameterType::frequency, 20.0f, 20000.0f, 25.0f, ParameterFlags::publishPlain, Map::logFrequency, 1.0f, 0, 25.0f, "25Hz" },
    { 59, "SidechainHighPassResonance", false, ParameterType::decibels, -24.0f, 24.0f, -3.0f, ParameterFlags::publishPlain, Map::none, 1.0f, 0, -3.0f, "-3dB" },
    { 60, "SidechainLowPassFrequency", false, ParameterType::frequency, 20.0f, 20000.0f, 12000.0f, ParameterFlags::publishPlain, Map::logFrequency, 1.0f, 0, 12000.0f, "12000Hz" },
    { 61, "SidechainLowPassResonance", false, ParameterType::decibels, -24.0f, 24.0f, -3.0f, ParameterFlags::publishPlain, Map::none, 1.0f, 0, -3.0f, "-3dB" },
    { 62, "BandSelector", false, ParameterType::integer, 0.0f, 2.0f, 0.0f, ParameterFlags::discrete, Map::none, 1.0f, 0, 1.0f, "Mid" },
    };

    // Expected index of each element of ownParameters: 58 entries, the 63 minus the five display
    // entries (12, 24, 36, 48, 55). They are not in index order, e.g. OutputGain (2) before
    // InputGain (1) and Knee (6) at position 9. Within each band the order is state, above
    // threshold, below threshold, above ratio, below ratio, input, output, attack, release, mute,
    // solo.
    const int declarationOrder[] = { 0, 2, 1, 3, 4, 5, 8, 7, 9, 6, 10, 11, 13, 14, 16, 15, 17, 20, 21, 18, 19, 22, 23,
                                     25, 26, 28, 27, 29, 32, 33, 30, 31, 34, 35, 37, 38, 40, 39, 41, 44, 45, 42, 43,
                                     46, 47, 49, 50, 51, 52, 53, 54, 56, 57, 58, 59, 60, 61, 62 };
}

TEST (MultibandCompressorParameterList, EveryEntryMatchesTheTable)
{
    const MultibandCompressorParameterList list;
    // Both sizes are asserted first, so the loop cannot ask for an index the list lacks and a
    // short table cannot pass silently.
    ASSERT_EQ (list.size(), 63u);
    ASSERT_EQ (std::size (table), 63u);

    for (const auto& e : table)
    {
        // Tags every failure inside this iteration with the row's identifier.
        SCOPED_TRACE (e.identifier);
        auto& entry = list.getEntry (e.index);
        EXPECT_EQ (entry.index, e.index);
        // Both identifier and id must equal the same string.
        EXPECT_EQ (entry.identifier, e.identifier);
        EXPECT_EQ (entry.id, e.identifier);
        EXPECT_EQ (entry.outputValueCount, e.outputs);

        auto* p = list.getParameter (e.index);

        // Display entries (the views and the meter) must have a UI object and no parameter object;
        // nothing else about them is checked.
        if (e.display)
        {
            EXPECT_EQ (p, nullptr);
            EXPECT_NE (list.getParameterUI (e.index), nullptr);
            continue;
        }

        ASSERT_NE (p, nullptr);
        // Ordinary parameters are the reverse: a parameter object and no UI object.
        EXPECT_EQ (list.getParameterUI (e.index), nullptr);
        EXPECT_EQ (p->type, e.type);
        // Float fields are compared with exact equality, so the table literals must be the same
        // float values the list uses.
        EXPECT_EQ (p->minimum, e.minimum);
        EXPECT_EQ (p->maximum, e.maximum);
        EXPECT_EQ (p->defaultValue, e.defaultValue);
        EXPECT_EQ (p->flags, e.flags);
        EXPECT_EQ (p->displayScale, e.displayScale);
        // No entry uses a values or names list, not even the integer ones whose text is a word,
        // and none is linked to other parameters.
        EXPECT_TRUE (p->values.empty());
        EXPECT_TRUE (p->names.empty());
        EXPECT_EQ (p->linkedParameters, nullptr);

        switch (e.mapping)
        {
            case Map::none:
                EXPECT_EQ (p->fromNormalised, nullptr);
                EXPECT_EQ (p->toNormalised, nullptr);
                break;
            case Map::logFrequency:
                // Mappings are checked by function-pointer identity, not by evaluating them.
                EXPECT_EQ (p->fromNormalised, &logFrequencyFromNormalised);
                EXPECT_EQ (p->toNormalised, &logFrequencyToNormalised);
                break;
            case Map::cubic:
                EXPECT_EQ (p->fromNormalised, &cubicFromNormalised);
                EXPECT_EQ (p->toNormalised, &cubicToNormalised);
                break;
        }

        // Discrete parameters have no ramp; integer ones round their ramp targets.
        EXPECT_EQ (p->hasRamp(), (e.flags & ParameterFlags::discrete) == 0);
        // rampHolder is dereferenced for every non-display parameter, so even discrete ones
        // without a ramp must have one; only LookAhead, SidechainMode and BandSelector are integer
        // typed and must round.
        EXPECT_EQ (p->rampHolder->rounded, e.type == ParameterType::integer);

        // Compares the text for the row's sample value; the table rows hold the edge cases.
        EXPECT_EQ (p->valueToText (e.textValue), e.text);
    }
}

TEST (MultibandCompressorParameterList, HostParametersFollowTheDeclarationOrder)
{
    const MultibandCompressorParameterList list;
    // Sizes are asserted first, so the loop below stays inside declarationOrder.
    ASSERT_EQ (list.ownParameters.size(), std::size (declarationOrder));

    for (size_t i = 0; i < list.ownParameters.size(); ++i)
        EXPECT_EQ (list.ownParameters[i]->index, declarationOrder[i]) << "position " << i;

    // Spot checks by identifier, so a reordering also shows up by name and not only by index.
    EXPECT_EQ (list.ownParameters[0]->identifier, "DryWet");
    EXPECT_EQ (list.ownParameters[1]->identifier, "OutputGain");
    EXPECT_EQ (list.ownParameters[9]->identifier, "Knee");
}

TEST (MultibandCompressorParameterList, IndexListsAndPairs)
{
    const MultibandCompressorParameterList list;
    // Output parameters are the overall OutputGain and each band's Output, in index order.
    EXPECT_EQ (list.getOutputParameterIndices(), (std::vector<int32_t> { 2, 21, 33, 45 }));
    // Compared as a whole vector, so order matters: the sidechain filter entries come as 57, 56,
    // 60, 58, 61, 59, and the band state, mute and solo indices follow the sidechain group.
    // LimiterOnOff, the band frequencies, every band threshold, ratio, gain, attack and release,
    // and all display entries are absent.
    EXPECT_EQ (list.getNonRandomisedParameterIndices(),
               (std::vector<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 49, 50, 51, 52, 53, 54, 57, 56, 60, 58, 61, 59,
                                       13, 22, 23, 25, 34, 35, 37, 46, 47, 62 }));
    // A default-constructed list must report itself available.
    EXPECT_TRUE (list.isAvailable());

    // bandAttackReleasePairs is static; its six entries are the attack and release indices of the
    // low, mid and high bands in that order, each with flag set.
    const auto& pairs = MultibandCompressorParameterList::bandAttackReleasePairs();
    ASSERT_EQ (pairs.size(), 6u);
    const int64_t expected[] = { 18, 19, 30, 31, 42, 43 };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (pairs[i].index, expected[i]);
        EXPECT_TRUE (pairs[i].flag);
    }

    // getEntry checks both bounds: 63 is one past the last index and -1 is below the first, and
    // both throw std::out_of_range.
    EXPECT_THROW (list.getEntry (63), std::out_of_range);
    EXPECT_THROW (list.getEntry (-1), std::out_of_range);
    // findParameter returns null for a display entry's identifier and, for a parameter, the same
    // object that getParameter returns for its enumerator.
    EXPECT_EQ (list.findParameter ("SidechainMeter"), nullptr);
    EXPECT_EQ (list.findParameter ("Knee"), list.getParameter (MultibandCompressorParameterList::Knee));
}
