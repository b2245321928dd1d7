/*
 * Adds the multiband compressor's behaviour on top of the generic editor. The constructor styles
 * the three bands' containers from one parameter table and reads the bands' on, sidechain and mute
 * states. It links each band's compressor window to the kernel's level output and ends with
 * refreshContainers. After that, changes arrive on the message thread in two stages.
 * handleParameterChange reacts at once to band state, mute, solo and knee.
 * handleParameterChangeAfterTick gets the parameters registered with applyAfterTick, which cover
 * the ratios, sidechain, band states, dry/wet and band selector. The cached flags (bandOn,
 * bandSidechain, sidechainOn) feed updateBandEnablement, and the mute and solo flags feed the
 * meter dimming and the crossover.
 */
#include "MultibandCompressorEditor.h"

#include "ButtonLookAndFeel.h"
#include "CommonLookAndFeel.h"
#include "ContainerBuilder.h"
#include "DSPKernel.h"
#include "DoubleCompressorViewContainer.h"
#include "DoubleCompressorWindow.h"
#include "DoubleSliderContainer.h"
#include "MultibandCompressorBandContainer.h"
#include "MultibandCompressorBandView.h"
#include "MultibandCompressorContainer.h"
#include "MultibandCompressorDesign.h"
#include "MultibandCompressorParameterList.h"
#include "OnOffContainer.h"
#include "PeakMeterContainer.h"
#include "PluginProcessor.h"
#include "RadioContainer.h"
#include "Section.h"

#include <cmath>

using Index = MultibandCompressorParameterList::Index;

namespace
{
// Any non-zero value counts as on, negative values included.
bool isOn (float value) noexcept
{
    return value != 0.0f;
}

// Rounds half away from zero, so 1.5 gives 2. This turns the band selector's float value into a
// band index.
int nearest (float value) noexcept
{
    return (int) std::round (value);
}
} // namespace

// Built once on first call. Low, mid and high come in that order, so array position i is the band
// index used everywhere else in this class.
const std::array<MultibandCompressorEditor::BandParameterSet, 3>& MultibandCompressorEditor::getBands()
{
    static const std::array<BandParameterSet, 3> bands {
        BandParameterSet { juce::Colour (0xffff6759), Index::LowBandCompressorState, Index::LowBandBelowThreshold,
                           Index::LowBandAboveThreshold, Index::LowBandBelowRatio, Index::LowBandAboveRatio,
                           Index::LowBandInput, Index::LowBandOutput, Index::LowBandAttack, Index::LowBandRelease,
                           Index::LowBandMute, Index::LowBandSolo, Index::LowBandCompressorView, Index::LowBandSidechainState },
        BandParameterSet { juce::Colour (0xffffa600), Index::MidBandCompressorState, Index::MidBandBelowThreshold,
                           Index::MidBandAboveThreshold, Index::MidBandBelowRatio, Index::MidBandAboveRatio,
                           Index::MidBandInput, Index::MidBandOutput, Index::MidBandAttack, Index::MidBandRelease,
                           Index::MidBandMute, Index::MidBandSolo, Index::MidBandCompressorView, Index::MidBandSidechainState },
        BandParameterSet { juce::Colour (0xffffcc00), Index::HighBandCompressorState, Index::HighBandBelowThreshold,
                           Index::HighBandAboveThreshold, Index::HighBandBelowRatio, Index::HighBandAboveRatio,
                           Index::HighBandInput, Index::HighBandOutput, Index::HighBandAttack, Index::HighBandRelease,
                           Index::HighBandMute, Index::HighBandSolo, Index::HighBandCompressorView, Index::HighBandSidechainState } };
    return bands;
}

MultibandCompressorEditor::MultibandCompressorEditor (PluginProcessor& processorToEdit,
                                                      std::function<bool (int band)> bandSoloed)
    : Editor (processorToEdit, std::make_unique<MultibandCompressorDesign>(), std::make_unique<ContainerBuilder>()),
      isBandSoloed (std::move (bandSoloed)),
      kernel (processorToEdit.getKernel())
{
    const auto& bands = getBands();
    // Reads the processor's current value, since no tick has taken pending changes yet during
    // construction.
    const auto valueOf = [this] (int index) { return pluginProcessor.getParameterValue (index); };

    // Registered ratios, sidechain flags, band states, dry/wet and the band selector reach
    // handleParameterChangeAfterTick after the base tick has refreshed the containers and applied
    // the control rules. Band states reach handleParameterChange too.
    applyAfterTick ({ Index::LowBandAboveRatio, Index::LowBandBelowRatio, Index::MidBandAboveRatio, Index::MidBandBelowRatio,
                      Index::HighBandAboveRatio, Index::HighBandBelowRatio, Index::SidechainMode, Index::LowBandSidechainState,
                      Index::MidBandSidechainState, Index::HighBandSidechainState, Index::LowBandCompressorState,
                      Index::MidBandCompressorState, Index::HighBandCompressorState, Index::DryWet, Index::BandSelector });

    const auto setHorizontal = [this] (int index)
    {
        if (auto* radio = dynamic_cast<RadioContainer*> (getContainer (index)))
        {
            radio->horizontal = true;
            radio->resized();
        }
    };

    setHorizontal (Index::LookAhead);

    // Null when the design has no multiband view; every later use is guarded.
    multibandContainer = dynamic_cast<MultibandCompressorContainer*> (getContainer (Index::MultibandCompressorView));

    for (const int index : { (int) Index::MultibandCompressorView, (int) Index::LowBandFrequency,
                             (int) Index::LowBandMute, (int) Index::LowBandSolo, (int) Index::MidBandMute, (int) Index::MidBandSolo,
                             (int) Index::HighBandMute, (int) Index::HighBandSolo, (int) Index::LowBandCompressorView,
                             (int) Index::MidBandCompressorView, (int) Index::HighBandCompressorView, (int) Index::SidechainMeter,
                             (int) Index::SidechainLowPassFrequency, (int) Index::BandSelector, (int) Index::SidechainMode })
        if (auto* container = getContainer (index))
            container->hideTitle();

    // Hiding the whole view's title must not hide the per-band titles inside it.
    if (multibandContainer != nullptr)
        for (auto& band : multibandContainer->bands)
            band->showTitle();

    for (const int index : { (int) Index::LowBandMute, (int) Index::LowBandSolo, (int) Index::MidBandMute, (int) Index::MidBandSolo,
                             (int) Index::HighBandMute, (int) Index::HighBandSolo, (int) Index::SidechainListen,
                             (int) Index::BelowCompressorAttackExpander })
    {
        if (auto* onOff = dynamic_cast<OnOffContainer*> (getContainer (index)))
        {
            onOff->lookAndFeel.squareShape = true;
            onOff->repaint();
        }
    }

    // Must come before the band loop: updateBandEnablement reads bandOn, bandSidechain and
    // sidechainOn.
    readBandStates();

    // May be null. Each band then keeps the window's own meter pointer.
    const auto* bandLevels = kernel.getOutputSlot (Index::MultibandCompressorView);

    for (int i = 0; i < 3; ++i)
    {
        const auto& b = bands[(size_t) i];
        auto* view = dynamic_cast<DoubleCompressorViewContainer*> (getContainer (b.viewIndex));
        // Stored before setBandViewState and updateBandEnablement run below, because both look the
        // view up in this array.
        bandViewContainers[(size_t) i] = view;

        if (view != nullptr && view->window != nullptr)
        {
            auto& window = *view->window;

            // Each band's meter data sits two floats after the previous band's, so band 2 reads
            // from bandLevels + 4.
            if (bandLevels != nullptr)
                window.meterValue = bandLevels + 2 * i;

            const auto above = valueOf (b.aboveRatioIndex);
            const auto below = valueOf (b.belowRatioIndex);

            // The window draws with the inverse slope. A ratio of 4 gives 0.25. A zero or negative
            // value leaves the window's default in place.
            if (above > 0.0f)
                window.aboveRatioInverse = 1.0f / above;

            if (below > 0.0f)
                window.belowRatioInverse = 1.0f / below;

            window.knee = valueOf (Index::Knee);
        }

        if (multibandContainer != nullptr && (size_t) i < multibandContainer->bands.size())
            multibandContainer->bands[(size_t) i]->setAccentColour (b.colour);

        // The mute flag comes straight from the parameter here. Later it is read back from the
        // view.
        setBandViewState (i, isOn (valueOf (b.stateIndex)), isOn (valueOf (b.muteIndex)));

        // Level, on/off, mute, solo and sidechain controls take the band's colour, which ties them
        // visually to the band's zone in the multiband view.
        for (const int index : { b.inputIndex, b.outputIndex, b.stateIndex, b.muteIndex, b.soloIndex, b.sidechainIndex })
            if (auto* container = getContainer (index))
                container->setAccentColour (b.colour);

        if (auto* state = dynamic_cast<OnOffContainer*> (getContainer (b.stateIndex)))
            state->setCompact();

        updateBandEnablement (i);
    }

    if (multibandContainer != nullptr)
    {
        multibandContainer->hasRatios = true;

        for (auto& band : multibandContainer->bands)
        {
            band->hasRatios = 1;
            band->ratioLinesShown = true;

            if (auto* bandView = band->view.get())
            {
                bandView->zoneAlpha = 1.0f;
                bandView->faintZoneAlpha = 0.4f;
                // The band colour darkened by 0.4 (each channel times 1 / 1.4, truncated).
                bandView->aboveZoneColour = band->accentColour.darker (0.4f);
                bandView->belowZoneColour = bandView->aboveZoneColour;
                bandView->repaint();
            }
        }
    }

    if (auto* meter = dynamic_cast<PeakMeterContainer*> (getContainer (Index::SidechainMeter)); meter != nullptr && meter->view != nullptr)
    {
        meter->view->twoBars = true;
        meter->view->inverted = true;
        meter->view->repaint();
    }

    setHorizontal (Index::SidechainMode);
    setHorizontal (Index::BandSelector);

    // The band selector's buttons are restyled one per button, each in the colour the design gives
    // for its position.
    if (auto* selector = dynamic_cast<RadioContainer*> (getContainer (Index::BandSelector)))
    {
        selector->clearButtonLookAndFeels();

        for (int k = 0; k < selector->getNumButtons(); ++k)
        {
            if (auto* buttonLook = selector->addButtonLookAndFeel (k))
            {
                buttonLook->accentColour = getProductDesign().getBandColour (k);
                buttonLook->squareShape = false;
                buttonLook->powerIcon = false;
                buttonLook->recordIcon = false;
                buttonLook->drawGlyph = false;
            }
        }
    }

    // Solo, mute and crossover flags are set before refreshContainers, so the first picture
    // already shows them.
    applySoloState();
    refreshBandMuteStates();
    getProductDesign().setBandSectionColour (nearest (valueOf (Index::BandSelector)));

    // The crossover shows muted and soloed-away bands from the first picture on.
    updateCrossoverFlags();

    applyDryWet (valueOf (Index::DryWet));
    refreshContainers();
}

MultibandCompressorEditor::~MultibandCompressorEditor() = default;

MultibandCompressorDesign& MultibandCompressorEditor::getProductDesign() noexcept
{
    return static_cast<MultibandCompressorDesign&> (getDesign());
}

DoubleCompressorViewContainer* MultibandCompressorEditor::getBandViewContainer (int band) const noexcept
{
    // Returns null for any band outside 0-2, as well as for a band whose view container was not
    // built.
    return band >= 0 && band < 3 ? bandViewContainers[(size_t) band] : nullptr;
}

// Caches the on/off flags that updateBandEnablement combines. They are updated afterwards only by
// handleParameterChangeAfterTick.
void MultibandCompressorEditor::readBandStates()
{
    const auto valueOf = [this] (int index) { return isOn (pluginProcessor.getParameterValue (index)); };

    sidechainOn = valueOf (Index::SidechainMode);

    for (int i = 0; i < 3; ++i)
    {
        bandSidechain[(size_t) i] = valueOf (getBands()[(size_t) i].sidechainIndex);
        bandOn[(size_t) i] = valueOf (getBands()[(size_t) i].stateIndex);
    }
}

// Band is expected in 0-2. The window's inactive look follows only the on state. A muted band that
// is on is drawn normally but counts as not active.
void MultibandCompressorEditor::setBandViewState (int band, bool on, bool muted)
{
    if (multibandContainer != nullptr && (size_t) band < multibandContainer->bands.size())
    {
        auto& bandContainer = *multibandContainer->bands[(size_t) band];
        bandContainer.bandOn = on;
        bandContainer.bandMuted = muted;
    }

    if (auto* view = bandViewContainers[(size_t) band])
    {
        const bool wasActive = view->bandActive.get();
        view->bandOn = on;
        view->bandMuted = muted;
        view->bandActive = (on && ! muted);
        view->setInactive (! on);

        // The window reads bandActive while drawing, but does not compare it.
        if (wasActive != view->bandActive.get() && view->window != nullptr)
            view->window->repaint();
    }
}

// Runs in the tick's first step. The function returns after the first band parameter that matches,
// so no parameter is handled twice.
void MultibandCompressorEditor::handleParameterChange (int index, float value)
{
    const auto& bands = getBands();

    for (int i = 0; i < 3; ++i)
    {
        const auto& b = bands[(size_t) i];
        auto* view = bandViewContainers[(size_t) i];

        if (index == b.stateIndex)
        {
            // The band keeps its current mute flag. Without a view it counts as unmuted.
            setBandViewState (i, isOn (value), view != nullptr && view->bandMuted.get());
            refreshBandMuteStates();
            return;
        }

        if (index == b.muteIndex)
        {
            // The view's on flag wins. The cached bandOn is used only when the band has no view
            // container.
            setBandViewState (i, view != nullptr ? view->bandOn.get() : bandOn[(size_t) i], isOn (value));
            refreshBandMuteStates();
            updateCrossoverFlags();
            return;
        }

        // A solo change can affect every band, so all solo flags are recomputed from the solo
        // callback and not from this value.
        if (index == b.soloIndex)
        {
            applySoloState();
            refreshBandMuteStates();
            updateCrossoverFlags();
            return;
        }
    }

    // The knee is shared by all three bands' windows.
    if (index == Index::Knee)
        for (auto* view : bandViewContainers)
            if (view != nullptr && view->window != nullptr)
                view->window->knee = value;
}

// Runs at the end of the tick, after the control rules. That is why enablement changes made here
// are not overwritten in the same tick.
void MultibandCompressorEditor::handleParameterChangeAfterTick (int index, float value)
{
    const auto& bands = getBands();

    for (int i = 0; i < 3; ++i)
    {
        const auto& b = bands[(size_t) i];
        auto* window = bandViewContainers[(size_t) i] != nullptr ? bandViewContainers[(size_t) i]->window.get() : nullptr;

        if (index == b.stateIndex)
        {
            // The band state was already drawn by handleParameterChange. Here only the cached flag
            // and the enablement of the below-threshold controls follow.
            bandOn[(size_t) i] = isOn (value);
            updateBandEnablement (i);
            return;
        }

        // A ratio of 0 is outside every ratio's range; it leaves the curve as it is.
        if (index == b.aboveRatioIndex)
        {
            if (window != nullptr && value > 0.0f)
                window->aboveRatioInverse = 1.0f / value;

            return;
        }

        if (index == b.belowRatioIndex)
        {
            if (window != nullptr && value > 0.0f)
                window->belowRatioInverse = 1.0f / value;

            return;
        }

        if (index == b.sidechainIndex)
        {
            bandSidechain[(size_t) i] = isOn (value);
            updateBandEnablement (i);
            return;
        }
    }

    // Global parameters. Registered indices not handled above, such as a mute, fall through to
    // default.
    switch (index)
    {
        case Index::SidechainMode:
            sidechainOn = isOn (value);

            // A sidechain mode change can move every band between the sidechain and normal states.
            for (int i = 0; i < 3; ++i)
                updateBandEnablement (i);
            break;

        case Index::DryWet:
            applyDryWet (value);
            break;

        case Index::BandSelector:
            getProductDesign().setBandSectionColour (nearest (value));
            break;

        default:
            break;
    }
}

// A band's below threshold and below ratio are inactive when the band is off or the sidechain
// takes it. The below zone and curve are hidden only in the sidechain case. For example, with
// sidechain mode on and the band's sidechain on, the controls go inactive and belowShown becomes
// false, whatever the band state.
void MultibandCompressorEditor::updateBandEnablement (int band)
{
    if (band < 0 || band > 2)
        return;

    const auto& b = getBands()[(size_t) band];
    const auto sidechainTakesBand = sidechainOn && bandSidechain[(size_t) band];
    const auto inactive = ! bandOn[(size_t) band] || sidechainTakesBand;

    for (const int index : { b.belowThresholdIndex, b.belowRatioIndex })
        if (auto* container = getContainer (index))
            container->setInactive (inactive);

    if (multibandContainer != nullptr && (size_t) band < multibandContainer->bands.size())
        multibandContainer->bands[(size_t) band]->belowShown = ! sidechainTakesBand;

    if (auto* view = bandViewContainers[(size_t) band])
    {
        if (view->window != nullptr)
            view->window->belowEnabled = ! sidechainTakesBand;

        // Both branches refresh the mute states, so the multiband view redraws even when the band
        // has no window.
        refreshBandMuteStates();
        view->refresh();
    }
    else
    {
        refreshBandMuteStates();
    }
}

// The solo callback is asked in low, mid, high order, and the first soloed band wins. When no band
// is soloed, the last call passes false, which clears the solo flags of every band.
void MultibandCompressorEditor::applySoloState()
{
    if (isBandSoloed (0))
        applyBandSolo (0, true);
    else if (isBandSoloed (1))
        applyBandSolo (1, true);
    else
        applyBandSolo (2, isBandSoloed (2));
}

// With solo false, every band ends with mutedBySolo and soloed both false, whatever band is
// passed.
void MultibandCompressorEditor::applyBandSolo (int band, bool solo)
{
    if (multibandContainer == nullptr)
        return;

    auto& bands = multibandContainer->bands;

    for (size_t i = 0; i < bands.size(); ++i)
    {
        bands[i]->mutedBySolo = solo && (int) i != band;
        bands[i]->soloed = solo && (int) i == band;
    }
}

// Only marks the bands dirty. The drawing happens when the containers are next refreshed.
void MultibandCompressorEditor::refreshBandMuteStates()
{
    if (multibandContainer == nullptr)
        return;

    for (auto& band : multibandContainer->bands)
    {
        // A band counts as muted if it is muted itself or silenced by another band's solo.
        const bool muted = band->bandMuted.get() || band->mutedBySolo.get();
        band->meterDimmed = muted;
        band->zonesFaint = muted;
        band->zonesShown = band->bandOn;
        band->dirty = true;
    }
}

// One entry per band container in the multiband view, in band order. Empty when there is no
// multiband view.
std::vector<bool> MultibandCompressorEditor::getMutedBandMask() const
{
    std::vector<bool> mask;

    if (multibandContainer != nullptr)
        for (auto& band : multibandContainer->bands)
            mask.push_back (band->mutedBySolo.get() || band->bandMuted.get());

    return mask;
}

// The crossover is the container built for the low band frequency. The mask is also kept in
// mutedBands.
void MultibandCompressorEditor::updateCrossoverFlags()
{
    mutedBands = getMutedBandMask();

    if (auto* crossover = dynamic_cast<DoubleSliderContainer*> (getContainer (Index::LowBandFrequency)))
        crossover->setViewFlags (mutedBands);
}

// Only the exact ends of the range disable a gain: 100 disables the dry gain and 0 disables the
// output gain. A value of 99.9 leaves both active.
void MultibandCompressorEditor::applyDryWet (float dryWet)
{
    auto* dry = getContainer (Index::DryGain);
    auto* wet = getContainer (Index::OutputGain);

    if (dry != nullptr)
        dry->setInactive (dryWet == 100.0f);

    if (wet != nullptr)
        wet->setInactive (dryWet == 0.0f);
}
