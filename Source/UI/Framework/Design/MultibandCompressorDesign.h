#pragma once

#include "PluginDesign.h"

#include <memory>
#include <string>
#include <vector>

class Page;
class Section;

/**
    The editor design of the three-band compressor/expander: 1120 x 500 pixels,
    scalable from 0.7 to 1.5; 57 elements; one page "BANDS" with the sections
    SIDECHAIN, GENERAL, COMPRESSOR, BAND and MASTER; four enable rules (a band's
    compressor knobs dim while the band is off, the sidechain controls while the
    sidechain source is off) and the band selector's group switch (the BAND
    section shows one band's curve and knobs at a time).

    The design owns its sections, page, rules, switch and parsed logo; the
    accessors hand out the same non-owning pointers on every call (the editor
    never deletes them).
*/
class MultibandCompressorDesign : public PluginDesign
{
public:
    MultibandCompressorDesign();
    ~MultibandCompressorDesign() override;

    std::vector<ControlEnableRule*> getEnableRules() override;
    std::vector<ControlGroupSwitch*> getGroupSwitches() override;
    std::vector<Page*> getPages() override;
    DesignElementList getElements() override;
    juce::XmlElement* getLogoSvg() override;
    std::vector<juce::String> getCategories() override;

    /** Gives the BAND section (title and every container) the colour of a band:
        0 low, 1 mid, 2 high. A value outside 0..2 is clamped. */
    void setBandSectionColour (int band);

    /** The colour of a band, its index clamped to 0..2. */
    juce::Colour getBandColour (int band) const;

    Section* getBandSection() const noexcept { return bandSection.get(); }

    /** The embedded logo document. */
    static const char* getLogoSvgText() noexcept;

    /** Low 0xffff6759, mid 0xffffa600, high 0xffffcc00. */
    const std::vector<juce::Colour> bandColours;

private:
    std::unique_ptr<juce::XmlElement> logoSvg;

    // Layout proportions (every number of the section tables is one of these, a
    // literal, or a sum or product of them).
    const float bandSectionWidth = 0.21f;
    const float masterSectionWidth = 0.12f;
    const float sidechainSectionWidth = 0.2f;
    const float sidechainModeHeight = 0.43f;
    const float sidechainTargetHeight = 0.75f;
    const float generalSectionWidth = 0.16f;
    const float generalLookAheadHeight = 0.17825f;
    const float generalKnobHeight = 0.5854968f;
    const float generalSmallKnobHeight = 0.2362531f;
    const float generalLeftColumnWidth = 0.5f;
    const float generalRightColumnWidth = 0.5f;
    const float generalLookAheadColumns = 2.0f;
    const float compressorSectionWidth = 0.43f;
    const float bandColumnWidth = 1.0f;
    const float soloColumnWidth = 0.15f;
    const float soloColumns = 6.6666665f;
    const float outputColumnWidth = 0.85f;
    const float outputColumns = 2.1764705f;
    const float crossoverHeight = 0.09f;
    const float bandSwitchHeight = 0.09f;
    const float multibandViewHeight = 0.5999999f;
    const float bandOutputHeight = 0.22f;
    const float bandInputHeight = 0.18f;
    const float bandOutputGap = 0.78f;
    const float bandInputGap = 0.0f;
    const float bandSelectorHeight = 0.09f;
    const float bandViewHeight = 0.455f;
    const float bandKnobHeight = 0.2275f;
    const float bandSectionColumns = 3.0f;
    const float masterSoftClipHeight = 0.17825f;
    const float masterGainHeight = 0.5854968f;
    const float masterDryWetHeight = 0.2362531f;

    std::unique_ptr<Section> sidechainSection, compressorSection, generalSection, bandSection, masterSection;
    std::unique_ptr<Page> bandsPage;
    std::unique_ptr<ControlEnableRule> lowBandRule, midBandRule, highBandRule, sidechainRule;
    std::unique_ptr<ControlGroupSwitch> bandSwitch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorDesign)
};
