/*
 * Describes the multiband compressor editor as data. The constructor builds five sections of
 * stacked items, one page that places them side by side, four enable rules and one band switch.
 * getElements says which container type, title, texts and colours each parameter-list entry gets.
 * The design owns these objects through smart pointers and its getters hand out raw pointers,
 * valid only while the design lives. Section items, rules, the switch and the element list all
 * name controls by parameter-list index, which is how an editor ties them together.
 */
#include "MultibandCompressorDesign.h"

#include "BinaryData.h"
#include "ContainerType.h"
#include "MultibandCompressorParameterList.h"
#include "Page.h"
#include "Section.h"

using Index = MultibandCompressorParameterList::Index;

namespace
{
// The caller takes ownership of the returned rule; the constructor hands each one straight to a
// smart pointer's reset.
ControlEnableRule* makeStateRule (int conditionIndex, std::vector<int> targets)
{
    // All-mode, one condition with no values: the targets are active while the entry is not 0.
    return new ControlEnableRule ({ EnableCondition { conditionIndex, {}, 0 } }, std::move (targets));
}
} // namespace

const char* MultibandCompressorDesign::getLogoSvgText() noexcept
{
    // The logo file (Resources/APP.svg), embedded as text.
    return BinaryData::APP_svg;
}

// The logo is parsed once here; juce::parseXML gives null for text it cannot parse, and getLogoSvg
// then returns null.
MultibandCompressorDesign::MultibandCompressorDesign()
    : PluginDesign (1120, 500, 0.7f, 1.5f),
      bandColours { juce::Colour (0xffff6759), juce::Colour (0xffffa600), juce::Colour (0xffffcc00) },
      logoSvg (juce::parseXML (juce::String::fromUTF8 (BinaryData::APP_svg, BinaryData::APP_svgSize)))
{
    // The linked-key list for items that share their place with no other key.
    const std::vector<int> none;

    // SIDECHAIN: the input meter in a narrow first column, the mode switch and the filter
    // across the other six, listen beside gain, the three band switches at the bottom.
    const auto sidechainMeterHeight = sidechainModeHeight + 3.0f + sidechainTargetHeight;
    // Column two stacks the mode switch (sidechainModeHeight), the filter (2) and listen (1) above
    // the low target switch. A gap of sidechainModeHeight + 3 therefore starts the mid and high
    // target switches level with it. The meter, at sidechainModeHeight + 3 + sidechainTargetHeight
    // tall, ends level with their bottom.
    const auto sidechainTargetGap = sidechainModeHeight + 3.0f;
    // A gap of sidechainModeHeight + 2 is listen's offset in column two, so gain starts level with
    // listen.
    const auto sidechainGainGap = sidechainModeHeight + 2.0f;

    // Column weights are 0.8 and then six times 1. At widthInColumns 6 the mode switch and filter
    // span all six unit columns. Listen and gain at 3 span three each, and the target switches at
    // 2 span two each. The two empty columns hold no items but keep width that the items before
    // them run into.
    sidechainSection = std::make_unique<Section> (std::vector<SectionRow> {
        { { { Index::SidechainMeter, sidechainMeterHeight, 0.0f, 1.0f, none } }, 0.8f },
        { { { Index::SidechainMode, sidechainModeHeight, 0.0f, 6.0f, none },
            { Index::SidechainLowPassFrequency, 2.0f, 0.0f, 6.0f, none },
            { Index::SidechainListen, 1.0f, 0.0f, 3.0f, none },
            { Index::LowBandSidechainState, sidechainTargetHeight, 0.0f, 2.0f, none } }, 1.0f },
        { {}, 1.0f },
        { { { Index::MidBandSidechainState, sidechainTargetHeight, sidechainTargetGap, 2.0f, none } }, 1.0f },
        { { { Index::SidechainGain, 1.0f, sidechainGainGap, 3.0f, none } }, 1.0f },
        { { { Index::HighBandSidechainState, sidechainTargetHeight, sidechainTargetGap, 2.0f, none } }, 1.0f },
        { {}, 1.0f } }, "SIDECHAIN", juce::Colour (0xff54bd61), false);

    // COMPRESSOR: crossover and multiband display across the width; per band a state,
    // solo and mute line with the input and output knobs below.
    const auto inputColumns = bandColumnWidth + soloColumnWidth;
    // Band 0's state switch sits below the crossover and the multiband display, so the other
    // switch items start after a gap of both heights to line up with it.
    const auto switchGap = multibandViewHeight + crossoverHeight;
    std::vector<SectionRow> compressorColumns;

    const int stateIndices[] = { Index::LowBandCompressorState, Index::MidBandCompressorState, Index::HighBandCompressorState };

    for (int band = 0; band < 3; ++band)
    {
        const auto base = stateIndices[band];
        // Each band's keys are offsets from its compressor state: +7 input, +8 output, +9 mute and
        // +10 solo. getElements gives the IN, OUT, MUTE and SOLO elements the same offsets.
        const auto input = base + 7, output = base + 8, mute = base + 9, solo = base + 10;

        // Only the first column carries the crossover slider and the multiband display;
        // widthInColumns 9 times bandColumnWidth lets them run over the columns to their right.
        if (band == 0)
            compressorColumns.push_back ({ { { Index::LowBandFrequency, crossoverHeight, 0.0f, 9.0f, none },
                                             { Index::MultibandCompressorView, multibandViewHeight, 0.0f, 9.0f, none },
                                             { base, bandSwitchHeight, 0.0f, 1.0f, none },
                                             { input, bandInputHeight, bandInputGap, inputColumns, none } }, bandColumnWidth });
        else
            compressorColumns.push_back ({ { { base, bandSwitchHeight, switchGap, 1.0f, none },
                                             { input, bandInputHeight, bandInputGap, inputColumns, none } }, bandColumnWidth });

        // Each band adds four columns in the order band, solo, output, mute: twelve columns in
        // all.
        compressorColumns.push_back ({ { { solo, bandSwitchHeight, switchGap, soloColumns, none } }, soloColumnWidth });
        compressorColumns.push_back ({ { { output, bandOutputHeight, bandOutputGap, outputColumns, none } }, outputColumnWidth });
        compressorColumns.push_back ({ { { mute, bandSwitchHeight, switchGap, 1.0f, none } }, bandColumnWidth });
    }

    compressorSection = std::make_unique<Section> (std::move (compressorColumns), "COMPRESSOR", juce::Colour (0xffeee2df), true);

    // GENERAL: input slider, below-attack switch and look-ahead; the factor knobs and knee.
    const auto factorKnobHeight = (float) ((double) generalKnobHeight * 0.5);

    // Each factor knob is half of generalKnobHeight, so the two stacked in the right column end
    // level with the input slider. Knee then lines up with the below-attack switch, both
    // generalSmallKnobHeight tall.
    generalSection = std::make_unique<Section> (std::vector<SectionRow> {
        { { { Index::InputGain, generalKnobHeight, 0.0f, 1.0f, none },
            { Index::BelowCompressorAttackExpander, generalSmallKnobHeight, 0.0f, 1.0f, none },
            { Index::LookAhead, generalLookAheadHeight, 0.0f, generalLookAheadColumns, none } }, generalLeftColumnWidth },
        { { { Index::AttackFactor, factorKnobHeight, 0.0f, 1.0f, none },
            { Index::ReleaseFactor, factorKnobHeight, 0.0f, 1.0f, none },
            { Index::Knee, generalSmallKnobHeight, 0.0f, 1.0f, none } }, generalRightColumnWidth } },
        "GENERAL", juce::Colour (0xff00b8f8), false);

    // BAND: the selector, the selected band's curve and its six knobs; the mid and high
    // band's controls share the low band's places.
    const auto knobGap = bandSelectorHeight + bandViewHeight;

    // knobGap is the selector plus view height, so the first knob of the second and third columns
    // sits level with the above-threshold knob of the first. Each low-band item lists its mid and
    // high counterparts as linked keys, which layoutSection places on the same rectangle.
    // bandSwitch then decides which band's set is visible.
    bandSection = std::make_unique<Section> (std::vector<SectionRow> {
        { { { Index::BandSelector, bandSelectorHeight, 0.0f, bandSectionColumns, none },
            { Index::LowBandCompressorView, bandViewHeight, 0.0f, bandSectionColumns, { Index::MidBandCompressorView, Index::HighBandCompressorView } },
            { Index::LowBandAboveThreshold, bandKnobHeight, 0.0f, 1.0f, { Index::MidBandAboveThreshold, Index::HighBandAboveThreshold } },
            { Index::LowBandBelowThreshold, bandKnobHeight, 0.0f, 1.0f, { Index::MidBandBelowThreshold, Index::HighBandBelowThreshold } } }, 1.0f },
        { { { Index::LowBandAboveRatio, bandKnobHeight, knobGap, 1.0f, { Index::MidBandAboveRatio, Index::HighBandAboveRatio } },
            { Index::LowBandBelowRatio, bandKnobHeight, 0.0f, 1.0f, { Index::MidBandBelowRatio, Index::HighBandBelowRatio } } }, 1.0f },
        { { { Index::LowBandAttack, bandKnobHeight, knobGap, 1.0f, { Index::MidBandAttack, Index::HighBandAttack } },
            { Index::LowBandRelease, bandKnobHeight, 0.0f, 1.0f, { Index::MidBandRelease, Index::HighBandRelease } } }, 1.0f } },
        "BAND", bandColours[0], true);

    // MASTER: dry slider, dry/wet knob and soft clip; the wet slider.
    masterSection = std::make_unique<Section> (std::vector<SectionRow> {
        { { { Index::DryGain, masterGainHeight, 0.0f, 1.0f, none },
            { Index::DryWet, masterDryWetHeight, 0.0f, 2.0f, none },
            { Index::LimiterOnOff, masterSoftClipHeight, 0.0f, 2.0f, none } }, 1.0f },
        { { { Index::OutputGain, masterGainHeight, 0.0f, 1.0f, none } }, 1.0f } },
        "MASTER", juce::Colour (0xffeee2df), false);

    // All five sections share row 0 with heightWeight 1 and rowStart 0, so the page is one row.
    // Every section takes the full height and a width in proportion to its width weight.
    bandsPage = std::make_unique<Page> (std::vector<PageEntry> {
        { sidechainSection.get(), sidechainSectionWidth, 0, 1.0f, 0 },
        { generalSection.get(), generalSectionWidth, 0, 1.0f, 0 },
        { compressorSection.get(), compressorSectionWidth, 0, 1.0f, 0 },
        { bandSection.get(), bandSectionWidth, 0, 1.0f, 0 },
        { masterSection.get(), masterSectionWidth, 0, 1.0f, 0 } }, "BANDS");

    // Each band rule has one value-less condition on the band's compressor state. Its
    // above-threshold, above-ratio, attack and release controls turn inactive while the state
    // reads 0; the below controls are not targets.
    lowBandRule.reset (makeStateRule (Index::LowBandCompressorState, { Index::LowBandAboveThreshold, Index::LowBandAboveRatio,
                                                                        Index::LowBandAttack, Index::LowBandRelease }));
    midBandRule.reset (makeStateRule (Index::MidBandCompressorState, { Index::MidBandAboveThreshold, Index::MidBandAboveRatio,
                                                                        Index::MidBandAttack, Index::MidBandRelease }));
    highBandRule.reset (makeStateRule (Index::HighBandCompressorState, { Index::HighBandAboveThreshold, Index::HighBandAboveRatio,
                                                                          Index::HighBandAttack, Index::HighBandRelease }));
    // The sidechain controls, the meter and the three target switches turn inactive while
    // SidechainMode reads 0.
    sidechainRule.reset (makeStateRule (Index::SidechainMode, { Index::SidechainLowPassFrequency, Index::SidechainGain,
                                                                 Index::SidechainListen, Index::SidechainMeter,
                                                                 Index::LowBandSidechainState, Index::MidBandSidechainState,
                                                                 Index::HighBandSidechainState }));

    bandSwitch = std::make_unique<ControlGroupSwitch>();
    bandSwitch->parameterIndex = Index::BandSelector;
    // Group n holds band n's seven controls, so a BandSelector value of 0, 1 or 2 shows the low,
    // mid or high set and hides the other two; any other value hides all three.
    bandSwitch->groups = {
        { Index::LowBandAboveThreshold, Index::LowBandBelowThreshold, Index::LowBandCompressorView, Index::LowBandAboveRatio,
          Index::LowBandBelowRatio, Index::LowBandAttack, Index::LowBandRelease },
        { Index::MidBandAboveThreshold, Index::MidBandBelowThreshold, Index::MidBandCompressorView, Index::MidBandAboveRatio,
          Index::MidBandBelowRatio, Index::MidBandAttack, Index::MidBandRelease },
        { Index::HighBandAboveThreshold, Index::HighBandBelowThreshold, Index::HighBandCompressorView, Index::HighBandAboveRatio,
          Index::HighBandBelowRatio, Index::HighBandAttack, Index::HighBandRelease } };
    // The switch starts clean on the low group; nothing is shown or hidden until a parameter
    // change or sync marks it dirty.
    bandSwitch->dirty = false;
    bandSwitch->selectedGroup = 0;
}

MultibandCompressorDesign::~MultibandCompressorDesign()
{
    // The page goes first (it holds the sections as children), then the sections.
    bandsPage.reset();
    masterSection.reset();
    bandSection.reset();
    generalSection.reset();
    compressorSection.reset();
    sidechainSection.reset();
}

std::vector<ControlEnableRule*> MultibandCompressorDesign::getEnableRules()
{
    // Four rules in a fixed order; the design keeps ownership of each.
    return { lowBandRule.get(), midBandRule.get(), highBandRule.get(), sidechainRule.get() };
}

std::vector<ControlGroupSwitch*> MultibandCompressorDesign::getGroupSwitches()
{
    return { bandSwitch.get() };
}

std::vector<Page*> MultibandCompressorDesign::getPages()
{
    return { bandsPage.get() };
}

juce::XmlElement* MultibandCompressorDesign::getLogoSvg()
{
    return logoSvg.get();
}

std::vector<juce::String> MultibandCompressorDesign::getCategories()
{
    return { "Light", "Hard", "Mix", "Sidechain", "Distortion", "Creative", "Utils" };
}

juce::Colour MultibandCompressorDesign::getBandColour (int band) const
{
    // The band is clamped into 0..2, so -1 gives the low band's colour and 5 the high band's.
    return bandColours[(size_t) juce::jlimit (0, 2, band)];
}

void MultibandCompressorDesign::setBandSectionColour (int band)
{
    // bandSection is created in the constructor and released only in the destructor, so it is
    // present between the two.
    bandSection->setColour (getBandColour (band), {});
}

DesignElementList MultibandCompressorDesign::getElements()
{
    using Type = ContainerType;
    // Separator flags are [left, right]: rightTick marks the right edge, leftTick the left.
    const std::vector<bool> plain { false, false };
    const std::vector<bool> rightTick { false, true };
    const std::vector<bool> leftTick { true, false };

    // The helper converts the enum to the int that DesignElement stores and moves the other
    // arguments through.
    const auto element = [&] (std::string name, Type type, std::vector<int> indices = {},
                              std::vector<std::string> labels = {}, std::vector<bool> separators = { false, false },
                              std::vector<juce::Colour> colours = {})
    {
        return DesignElement (std::move (name), (int) type, std::move (indices), std::move (labels),
                              std::move (separators), std::move (colours));
    };

    // These pairs come first, so if the per-band loop repeats one of their keys,
    // makeDesignElementList keeps the entry listed here.
    std::vector<std::pair<int, DesignElement>> pairs {
        { Index::DryWet, element ("DRY/WET", Type::knobContainer) },
        { Index::InputGain, element ("INPUT", Type::sliderContainer) },
        { Index::OutputGain, element ("WET", Type::sliderContainer) },
        { Index::DryGain, element ("DRY", Type::sliderContainer) },
        { Index::AttackFactor, element ("ATT FACTOR", Type::knobContainer) },
        { Index::ReleaseFactor, element ("REL FACTOR", Type::knobContainer) },
        { Index::Knee, element ("KNEE", Type::knobContainer) },
        { Index::BelowCompressorAttackExpander, element ("Below Attack", Type::onOffContainer, {}, { "x15", "x2" }) },
        { Index::LookAhead, element ("Look Ahead", Type::radioContainer, {}, { "0ms", "2ms", "5ms" }) },
        { Index::LimiterOnOff, element ("SOFT CLIP", Type::onOffContainer, {}, { "ON", "OFF" }) },
        // The crossover slider's colours are the band colours darkened by 0.3.
        { Index::LowBandFrequency, element ("", Type::doubleSliderContainer, { Index::HighBandFrequency }, {}, plain,
                                            { juce::Colour (0xffc44f44), juce::Colour (0xffc47f00), juce::Colour (0xffc49c00) }) },
        { Index::MultibandCompressorView, element ("MULTIBAND", Type::multibandCompressorContainer,
                                                   { Index::LowBandBelowThreshold, Index::LowBandAboveThreshold,
                                                     Index::LowBandBelowRatio, Index::LowBandAboveRatio,
                                                     Index::MidBandBelowThreshold, Index::MidBandAboveThreshold,
                                                     Index::MidBandBelowRatio, Index::MidBandAboveRatio,
                                                     Index::HighBandBelowThreshold, Index::HighBandAboveThreshold,
                                                     Index::HighBandBelowRatio, Index::HighBandAboveRatio }) },
        { Index::SidechainMode, element ("", Type::radioContainer) },
        { Index::LowBandSidechainState, element ("", Type::onOffContainer, {}, { "Low", "Low" }) },
        { Index::MidBandSidechainState, element ("TARGET", Type::onOffContainer, {}, { "Mid", "Mid" }) },
        { Index::HighBandSidechainState, element ("", Type::onOffContainer, {}, { "High", "High" }) },
        { Index::SidechainGain, element ("Gain", Type::knobContainer) },
        { Index::SidechainListen, element ("Listen", Type::onOffContainer) },
        { Index::SidechainMeter, element ("INPUT LEVEL", Type::peakMeterContainer) },
        { Index::SidechainLowPassFrequency, element ("Filter", Type::doubleFilterContainer,
                                                     { Index::SidechainLowPassResonance, Index::SidechainLowPassState,
                                                       Index::SidechainHighPassFrequency, Index::SidechainHighPassResonance,
                                                       Index::SidechainHighPassState }) },
        { Index::BandSelector, element ("", Type::radioContainer) },
    };

    // Twelve elements per band, keyed from the band's compressor state on.
    for (const int base : { (int) Index::LowBandCompressorState, (int) Index::MidBandCompressorState, (int) Index::HighBandCompressorState })
    {
        pairs.push_back ({ base + 0, element ("STATE", Type::onOffContainer) });
        // Threshold knobs, above and below, get a right-edge tick; ratio knobs get a left-edge
        // one.
        pairs.push_back ({ base + 1, element ("ABOVE THR", Type::knobContainer, {}, {}, rightTick) });
        pairs.push_back ({ base + 2, element ("ABOVE RATIO", Type::knobContainer, {}, {}, leftTick) });
        pairs.push_back ({ base + 3, element ("BELOW THR", Type::knobContainer, {}, {}, rightTick) });
        pairs.push_back ({ base + 4, element ("BELOW RATIO", Type::knobContainer, {}, {}, leftTick) });
        pairs.push_back ({ base + 5, element ("ATTACK", Type::knobContainer) });
        pairs.push_back ({ base + 6, element ("RELEASE", Type::knobContainer) });
        pairs.push_back ({ base + 7, element ("IN", Type::knobContainer) });
        pairs.push_back ({ base + 8, element ("OUT", Type::knobContainer) });
        pairs.push_back ({ base + 9, element ("MUTE", Type::onOffContainer, {}, { "M", "M" }) });
        pairs.push_back ({ base + 10, element ("SOLO", Type::onOffContainer, {}, { "S", "S" }) });
        // The twelfth element, at base + 11, is a double view working on the band's ABOVE THR and
        // BELOW THR entries at base + 1 and base + 3.
        pairs.push_back ({ base + 11, element ("", Type::doubleCompressorViewContainer, { base + 1, base + 3 }) });
    }

    return makeDesignElementList (std::move (pairs));
}
