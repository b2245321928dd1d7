#pragma once

#include "MultibandCompressorBandView.h"
#include "Parameter.h"
#include "SharedValue.h"
#include "UIContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

/**
    One band strip of the multiband display: the container of a
    MultibandCompressorBandView, bound to the band's below and above thresholds
    (and its below and above ratios when given four parameters). The parent
    points it at the band's two published levels (input, output) and forwards
    the editor tick; the view repaints only when the levels or one of the
    parameters changed.

    The display flags are written by the editor, possibly from its parameter
    listener on another thread (SharedValue). Given fewer parameters than it
    reads, the missing ones stay null and are simply not drawn.
*/
class MultibandCompressorBandContainer : public UIContainer,
                                         public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** parameters: below threshold, above threshold[, below ratio, above ratio]. */
    MultibandCompressorBandContainer (const std::vector<Parameter*>& parameters, std::string name);
    ~MultibandCompressorBandContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** 1 when the band was given four parameters (the ratios too). */
    int hasRatios = 0;
    /** The band's two published levels in dB (input, output); set by the parent. */
    const std::atomic<float>* meterValues = nullptr;

    SharedValue<bool> bandOn { true };
    SharedValue<bool> bandMuted { false };       // also known as muted
    SharedValue<bool> mutedBySolo { false };
    SharedValue<bool> soloed { false };
    SharedValue<bool> meterDimmed { false };     // a muted display flag
    SharedValue<bool> zonesShown { true };       // the on display flag
    SharedValue<bool> aboveShown { true };
    SharedValue<bool> belowShown { true };
    SharedValue<bool> zonesFaint { false };      // the other muted display flag
    SharedValue<bool> ratioLinesShown { false }; // also known as showSecondMarker

    std::unique_ptr<MultibandCompressorBandView> view;

    Parameter* belowThreshold = nullptr;
    Parameter* aboveThreshold = nullptr;
    Parameter* belowRatio = nullptr;
    Parameter* aboveRatio = nullptr;

    /** Repaint on the next refresh (also known as repaintPending). */
    SharedValue<bool> dirty { false };

    /** How many times refresh asked the view to repaint (message thread). */
    int repaintCount = 0;

protected:
    UIView* getContentView() const noexcept override  { return view.get(); }

    /** The two thresholds. */
    std::vector<ControlEditorEntry> getControlEditorEntries (const juce::MouseEvent&) override;

private:
    std::vector<Parameter*> getListenedParameters() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorBandContainer)
};
