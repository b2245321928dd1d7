#pragma once

#include "Editor.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class DoubleCompressorViewContainer;
class MultibandCompressorContainer;
class MultibandCompressorDesign;
class PluginProcessor;
class DSPKernel;

/**
    The product's editor: the generic editor built from MultibandCompressorDesign,
    plus what is particular to a three-band compressor/expander:
    - the band colours on each band's controls, compact switches, hidden titles
      and the band selector's buttons in the colours of their bands;
    - a band's below-threshold and below-ratio knobs dim while the band is off,
      or while the sidechain source is on and the band takes its detector from
      the sidechain (its curve then has no below-threshold part);
    - a band's curve follows its ratios, the knee and its on and mute states;
    - mute and solo states reach the multiband display and the crossover slider;
    - dry/wet at 0 dims WET, at 100 dims DRY;
    - the BAND section takes the colour of the selected band.

    All of it happens on the message thread: the generic editor hands this class
    the latest value of each changed parameter at the start of every tick
    (handleParameterChange), whatever thread changed it. Band state, mute, solo
    and knee reach the band displays there; the ratios, the sidechain source,
    the bands' sidechain flags, the band states, dry/wet and the band selector
    reach the rest at the end of the tick (handleParameterChangeAfterTick), in
    that order.
*/
class MultibandCompressorEditor : public Editor
{
public:
    /** isBandSoloed tells which band's solo is on, as the processor's rules last saw it. */
    MultibandCompressorEditor (PluginProcessor& processor, std::function<bool (int band)> isBandSoloed);
    ~MultibandCompressorEditor() override;

    /** The parameter indices of one band. */
    struct BandParameterSet
    {
        juce::Colour colour;
        int stateIndex, belowThresholdIndex, aboveThresholdIndex, belowRatioIndex, aboveRatioIndex, inputIndex,
            outputIndex, attackIndex, releaseIndex, muteIndex, soloIndex, viewIndex, sidechainIndex;
    };

    static const std::array<BandParameterSet, 3>& getBands();

    /** Dims or undims a band's below-threshold controls and its curve's below part. */
    void updateBandEnablement (int band);

    /** Reads the processor's solo flags into the multiband display. */
    void applySoloState();

    /** Solo on: every band but the given one shows as muted by solo. Off: none does. */
    void applyBandSolo (int band, bool solo);

    /** Brings the band display's drawn flags in line with the mute and solo states. */
    void refreshBandMuteStates();

    /** Per band: muted, or muted by another band's solo. */
    std::vector<bool> getMutedBandMask() const;

    /** Dims WET at dry/wet 0 and DRY at 100. */
    void applyDryWet (float dryWet);

    MultibandCompressorDesign& getProductDesign() noexcept;
    MultibandCompressorContainer* getMultibandContainer() const noexcept { return multibandContainer; }
    DoubleCompressorViewContainer* getBandViewContainer (int band) const noexcept;

protected:
    void handleParameterChange (int parameterIndex, float value) override;
    void handleParameterChangeAfterTick (int parameterIndex, float value) override;

private:
    void readBandStates();
    void updateCrossoverFlags();
    void setBandViewState (int band, bool on, bool muted);

    const std::function<bool (int band)> isBandSoloed;
    DSPKernel& kernel;
    MultibandCompressorContainer* multibandContainer = nullptr;
    std::array<DoubleCompressorViewContainer*, 3> bandViewContainers {};
    std::array<bool, 3> bandOn { true, true, true };
    std::array<bool, 3> bandSidechain { false, false, false };
    bool sidechainOn = false;
    std::vector<bool> mutedBands { false, false, false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorEditor)
};
