// The product's design: its elements, sections, page, rules, switch, colours and logo.

#include "ContainerType.h"
#include "DesignLayout.h"
#include "MultibandCompressorDesign.h"
#include "MultibandCompressorParameterList.h"
#include "Page.h"
#include "Section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using Index = MultibandCompressorParameterList::Index;

namespace
{
class DesignTest : public testing::Test
{
protected:
    // A fresh design per test, so state changed by setBandSectionColour in one test never leaks
    // into another.
    MultibandCompressorDesign design;

    // Reaches a section through the first page's entry list; at() throws on a page or entry that
    // does not exist, which fails the test instead of reading past the end.
    Section& section (size_t entry) { return *design.getPages().at (0)->entries.at (entry).section; }
};

// Collects every parameter index placed by any section of the page. A multiset keeps duplicates,
// so a key placed twice shows a count of 2.
std::multiset<int> placedKeys (Page& page)
{
    std::multiset<int> keys;

    for (auto* section : page.getSections())
        for (const auto index : section->getParameterIndices())
            keys.insert (index);

    return keys;
}
} // namespace

TEST_F (DesignTest, BaseSizeScaleRangeAndDefaults)
{
    // The base size the editor scales from; EditorTest's limits of 784 x 350 and 1680 x 750 are
    // this size times minimumScale and maximumScale.
    EXPECT_EQ (design.width, 1120);
    EXPECT_EQ (design.height, 500);
    EXPECT_FLOAT_EQ (design.minimumScale, 0.7f);
    EXPECT_FLOAT_EQ (design.maximumScale, 1.5f);
    EXPECT_EQ (design.getFrameRate(), 60);
    EXPECT_FALSE (design.hasPresetPacks());
    EXPECT_FALSE (design.getLogoImage().isValid());
    EXPECT_EQ (design.getCategories(),
               (std::vector<juce::String> { "Light", "Hard", "Mix", "Sidechain", "Distortion", "Creative", "Utils" }));
}

TEST_F (DesignTest, FiftySevenElementsKeyedByParameterIndex)
{
    const auto elements = design.getElements();
    EXPECT_EQ (elements.size(), 57u);

    // Keys 11 and 56 to 59 are absent, and so is 61, although 56 to 59 and 61 appear as indices
    // inside the sidechain filter element.
    for (const int absent : { 11, 56, 57, 58, 59, 61 })
        EXPECT_EQ (elements.count (absent), 0u) << absent;

    // Walks 0 to 62 and keeps 0 to 55 without 11, plus 60 and 62: 55 + 2 = 57 keys, matching the
    // size checked above. The last clause also drops 56 to 59, which the middle clause already
    // excludes.
    for (int key = 0; key <= 62; ++key)
        if (key != 11 && (key < 56 || key == 60 || key == 62) && ! (key > 55 && key < 60))
        {
            EXPECT_EQ (elements.count (key), 1u) << key;
        }

    const std::set<int> usedTypes { sliderContainer, doubleSliderContainer, knobContainer, onOffContainer, doubleFilterContainer,
                                    radioContainer, peakMeterContainer, multibandCompressorContainer, doubleCompressorViewContainer };

    // Each element must use one of the listed container types, hold exactly two separator flags,
    // be black by default and not yet own a container.
    for (const auto& [key, element] : elements)
    {
        EXPECT_EQ (usedTypes.count (element.containerType), 1u) << key;
        EXPECT_EQ (element.separators.size(), 2u) << key;
        EXPECT_EQ (element.colour, juce::Colour (0xff000000)) << key;
        EXPECT_EQ (element.container, nullptr) << key;
    }
}

TEST_F (DesignTest, ElementTable)
{
    // One row per checked element: its key, name, container type, linked parameter indices in
    // order, labels and separator flags.
    struct Row { int key; const char* name; int type; std::vector<int> indices; std::vector<std::string> labels; std::vector<bool> separators; };

    // Vector comparisons make order count: the multiband view's indices must come in exactly this
    // sequence, not just as this set.
    const Row rows[] = {
        { Index::DryWet, "DRY/WET", knobContainer, {}, {}, { false, false } },
        { Index::OutputGain, "WET", sliderContainer, {}, {}, { false, false } },
        { Index::BelowCompressorAttackExpander, "Below Attack", onOffContainer, {}, { "x15", "x2" }, { false, false } },
        { Index::LookAhead, "Look Ahead", radioContainer, {}, { "0ms", "2ms", "5ms" }, { false, false } },
        { Index::LimiterOnOff, "SOFT CLIP", onOffContainer, {}, { "ON", "OFF" }, { false, false } },
        { Index::LowBandFrequency, "", doubleSliderContainer, { Index::HighBandFrequency }, {}, { false, false } },
        { Index::MultibandCompressorView, "MULTIBAND", multibandCompressorContainer,
          { 16, 14, 17, 15, 28, 26, 29, 27, 40, 38, 41, 39 }, {}, { false, false } },
        { Index::MidBandSidechainState, "TARGET", onOffContainer, {}, { "Mid", "Mid" }, { false, false } },
        { Index::SidechainMeter, "INPUT LEVEL", peakMeterContainer, {}, {}, { false, false } },
        { Index::SidechainLowPassFrequency, "Filter", doubleFilterContainer, { 61, 57, 58, 59, 56 }, {}, { false, false } },
        { Index::BandSelector, "", radioContainer, {}, {}, { false, false } },
        { Index::MidBandAboveThreshold, "ABOVE THR", knobContainer, {}, {}, { false, true } },
        { Index::MidBandAboveRatio, "ABOVE RATIO", knobContainer, {}, {}, { true, false } },
        { Index::HighBandBelowThreshold, "BELOW THR", knobContainer, {}, {}, { false, true } },
        { Index::LowBandMute, "MUTE", onOffContainer, {}, { "M", "M" }, { false, false } },
        { Index::HighBandSolo, "SOLO", onOffContainer, {}, { "S", "S" }, { false, false } },
        { Index::HighBandCompressorView, "", doubleCompressorViewContainer,
          { Index::HighBandAboveThreshold, Index::HighBandBelowThreshold }, {}, { false, false } },
    };

    const auto elements = design.getElements();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.key);
        const auto& element = elements.at (row.key);
        EXPECT_EQ (element.name, row.name);
        EXPECT_EQ (element.containerType, row.type);
        EXPECT_EQ (element.parameterIndices, row.indices);
        EXPECT_EQ (element.labels, row.labels);
        EXPECT_EQ (element.separators, row.separators);
    }
}

TEST_F (DesignTest, BandAndCrossoverColours)
{
    ASSERT_EQ (design.bandColours.size(), 3u);
    EXPECT_EQ (design.bandColours[0], juce::Colour (0xffff6759));
    EXPECT_EQ (design.bandColours[1], juce::Colour (0xffffa600));
    EXPECT_EQ (design.bandColours[2], juce::Colour (0xffffcc00));

    // The crossover segments are the band colours darkened by 0.3.
    const auto colours = design.getElements().at (Index::LowBandFrequency).colours;
    ASSERT_EQ (colours.size(), 3u);

    // Derives each crossover segment from its band colour with darker(0.3), then pins the
    // resulting values too, so a change to either the band colours or the darkening shows here.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (colours[i], design.bandColours[i].darker (0.3f)) << i;

    EXPECT_EQ (colours[0], juce::Colour (0xffc44f44));
    EXPECT_EQ (colours[1], juce::Colour (0xffc47f00));
    EXPECT_EQ (colours[2], juce::Colour (0xffc49c00));

    // Out-of-range bands never index past the list.
    EXPECT_EQ (design.getBandColour (-1), design.bandColours[0]);
    // getBandColour clamps the band number: -1 gives the first colour and 7 the last of three.
    EXPECT_EQ (design.getBandColour (7), design.bandColours[2]);
}

// Two-way check: no element is missing from or repeated on the page, and no section places a key
// that has no element.
TEST_F (DesignTest, EveryElementPlacedExactlyOnceAndEveryPlacedKeyHasAnElement)
{
    const auto elements = design.getElements();
    const auto keys = placedKeys (*design.getPages().at (0));

    for (const auto& [key, element] : elements)
        EXPECT_EQ (keys.count (key), 1u) << key;

    for (const auto key : keys)
        EXPECT_EQ (elements.count (key), 1u) << key;
}

TEST_F (DesignTest, RulesAndBandSwitch)
{
    const auto rules = design.getEnableRules();
    ASSERT_EQ (rules.size(), 4u);

    // Each rule has one condition parameter and the targets it enables, in order: 13 enables 14,
    // 15, 18 and 19, and the fourth rule, on 49, lists 60 first.
    const std::pair<int, std::vector<int>> expected[] = {
        { 13, { 14, 15, 18, 19 } },
        { 25, { 26, 27, 30, 31 } },
        { 37, { 38, 39, 42, 43 } },
        { 49, { 60, 53, 54, 55, 50, 51, 52 } } };

    for (size_t i = 0; i < rules.size(); ++i)
    {
        SCOPED_TRACE (i);
        ASSERT_EQ (rules[i]->conditions.size(), 1u);
        EXPECT_EQ (rules[i]->conditions[0].parameterIndex, expected[i].first);
        EXPECT_TRUE (rules[i]->conditions[0].values.empty());
        EXPECT_EQ (rules[i]->targetParameterIndices, expected[i].second);
        EXPECT_FALSE (rules[i]->anyCondition);
        EXPECT_FALSE (rules[i]->dirty);
    }

    // The same objects on every call.
    EXPECT_EQ (design.getEnableRules(), rules);

    // One switch, on BandSelector, whose three groups are the controls shown for the low, mid and
    // high band in turn; the first group is selected to start.
    const auto switches = design.getGroupSwitches();
    ASSERT_EQ (switches.size(), 1u);
    EXPECT_EQ (switches[0]->parameterIndex, (int) Index::BandSelector);
    EXPECT_EQ (switches[0]->groups, (std::vector<std::vector<int>> { { 14, 16, 24, 15, 17, 18, 19 },
                                                                     { 26, 28, 36, 27, 29, 30, 31 },
                                                                     { 38, 40, 48, 39, 41, 42, 43 } }));
    EXPECT_EQ (switches[0]->selectedGroup, 0);
    EXPECT_FALSE (switches[0]->dirty);
}

TEST_F (DesignTest, LogoIsOurOwnSvgDocument)
{
    auto* logo = design.getLogoSvg();
    ASSERT_NE (logo, nullptr);
    EXPECT_TRUE (logo->hasTagName ("svg"));
    EXPECT_EQ (logo->getStringAttribute ("viewBox"), "0 0 400 400");
    // A second call returns the same pointer, so the logo document is built once and kept.
    EXPECT_EQ (design.getLogoSvg(), logo);
    EXPECT_NE (juce::Drawable::createFromSVG (*logo), nullptr);
}

TEST_F (DesignTest, PageHoldsTheFiveSectionsAtTheirWidths)
{
    auto& page = *design.getPages().at (0);
    EXPECT_EQ (page.getName(), "BANDS");
    ASSERT_EQ (page.entries.size(), 5u);
    // At the design width of 1120 px, a row width of 1.12 gives 1000 px per unit; the first
    // section, 0.2 units wide, takes 200 px.
    EXPECT_NEAR (page.maxRowWidth, 1.12f, 1e-6f);
    EXPECT_FLOAT_EQ (page.totalRowHeight, 1.0f);

    const char* titles[] = { "SIDECHAIN", "GENERAL", "COMPRESSOR", "BAND", "MASTER" };
    const bool hidden[] = { false, false, true, true, false };
    const juce::uint32 colours[] = { 0xff54bd61, 0xff00b8f8, 0xffeee2df, 0xffff6759, 0xffeee2df };

    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (section (i).title, titles[i]);
        EXPECT_EQ (section (i).hideTitle, hidden[i]);
        EXPECT_EQ (section (i).colour, juce::Colour (colours[i]));
        EXPECT_EQ (section (i).getParentComponent(), &page);
    }

    // Bounds match the design width so that the pixel positions below can be checked exactly; the
    // last section ends at 1119.
    page.setBounds (0, 0, 1120, 451);
    const int xs[] = { 0, 200, 360, 790, 1000 }, widths[] = { 200, 160, 430, 210, 119 };

    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (section (i).getBounds(), juce::Rectangle<int> (xs[i], 0, widths[i], 451)) << titles[i];
}

TEST_F (DesignTest, SidechainGainAndBandSwitchesSitAtTheirUnits)
{
    auto& sidechain = section (0);
    const juce::Rectangle<int> content (10, 5, 400, 418);
    const auto titleHeight = 30.0f;
    // The section's rows are laid out inside the content rectangle below a 30 px title.
    const auto bounds = DesignLayout::layoutSection (sidechain.rows, content, titleHeight);

    std::map<int, juce::Rectangle<int>> byKey;
    for (const auto& [key, area] : bounds)
        byKey[key] = area;

    // The rows span 4.18 units below the title: (418 - 30) / 4.18 is about 92.82 px per unit, with
    // the top at 5 + 30 = 35. SidechainGain then sits at (int)(35 + 2.43 x 92.82) = 260, and the
    // band switches at (int)(35 + 3.43 x 92.82) = 353.
    const auto unit = ((float) content.getHeight() - titleHeight) / 4.18f;
    const auto top = (float) content.getY() + titleHeight;

    EXPECT_EQ (byKey.at (Index::SidechainGain).getY(), (int) (top + 2.43f * unit));
    EXPECT_EQ (byKey.at (Index::MidBandSidechainState).getY(), (int) (top + 3.43f * unit));
    // The three band sidechain switches share one row, so all three have the same top.
    EXPECT_EQ (byKey.at (Index::HighBandSidechainState).getY(), byKey.at (Index::MidBandSidechainState).getY());
    EXPECT_EQ (byKey.at (Index::LowBandSidechainState).getY(), byKey.at (Index::MidBandSidechainState).getY());
    EXPECT_EQ (byKey.at (Index::SidechainMeter).getY(), (int) top);
}

TEST_F (DesignTest, BandSectionColourFollowsTheBand)
{
    auto& band = section (3);

    // Band 1 is the mid band; the title label's text colour follows the section colour.
    design.setBandSectionColour (1);
    EXPECT_EQ (band.colour, juce::Colour (0xffffa600));
    EXPECT_EQ (band.getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0xffffa600));

    design.setBandSectionColour (5);    // clamped to the high band
    EXPECT_EQ (band.colour, juce::Colour (0xffffcc00));

    design.setBandSectionColour (-3);   // clamped to the low band
    EXPECT_EQ (band.colour, juce::Colour (0xffff6759));
}
