#pragma once

#include "SharedValue.h"
#include "ThresholdView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/**
    The static transfer curve of one band's double compressor over input and
    output levels from -60 to 0 dB: identity between the thresholds, the upper
    ratio above the above-threshold, the lower ratio below the
    below-threshold, quadratic soft knees around both (meeting halfway where
    the knees overlap). The area under the curve is filled up to the band's
    current input level. A vertical drag moves both thresholds together, as
    one undo step and one host gesture; the below threshold never ends above
    the above threshold (ThresholdView).

    The editor writes the inputs (ratio inverses, knee, belowEnabled) from its
    parameter listener, possibly on another thread, so they are SharedValues;
    the container's refresh copies them into the shown fields on the message
    thread and repaints only when one changed.
*/
class DoubleCompressorWindow : public ThresholdView
{
public:
    DoubleCompressorWindow() = default;
    ~DoubleCompressorWindow() override;

    void paint (juce::Graphics&) override;

    /** Copies the inputs into the shown fields; true when any of them changed. */
    bool updateShownValues();

    /** The transfer path in pixels for a W x H area from the shown values (open: it
        ends at the right edge). */
    juce::Path createTransferPath (float width, float height) const;

    /** The band's input level in dB (the editor points it at the band's published level). */
    const std::atomic<float>* meterValue = nullptr;            // also known as valueSource
    SharedValue<float> aboveRatioInverse { 0.5f };   // also known as inverseAboveRatio
    SharedValue<float> belowRatioInverse { 2.0f };   // also known as inverseBelowRatio
    float shownAboveThreshold = 0.0f;
    float shownAboveRatioInverse = 0.5f;
    float shownBelowThreshold = 0.0f;
    float shownBelowRatioInverse = 2.0f;
    bool changed = false;
    /** The container's bandActive: the level fill is drawn only while it is set. */
    const SharedValue<bool>* bandActive = nullptr;
    float shownKnee = 4.0f;
    SharedValue<float> knee { 4.0f };
    bool shownBelowEnabled = true;
    /** False while the band's below section is switched off: the curve is drawn with
        ratio 1 below the above threshold. */
    SharedValue<bool> belowEnabled { true };
    float shownMeter = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleCompressorWindow)
};
