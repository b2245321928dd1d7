#pragma once

#include "SharedValue.h"
#include "ThresholdView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/**
    One band strip of the multiband display on a vertical level scale from
    -60 dB (bottom) to 0 dB (top): the above-threshold line with its zone
    above, the below-threshold line with its zone below, optional ratio lines,
    the band's output level as a bar and its input level as a marker. The
    thresholds are dragged vertically (one undo step and one host gesture per
    drag; their order is kept).

    The display flags live in the band container and are read here through
    pointers; they may be written from another thread (SharedValue).
*/
class MultibandCompressorBandView : public ThresholdView
{
public:
    MultibandCompressorBandView();
    ~MultibandCompressorBandView() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The level (dB, -levelRange..0) of a pointer at y. */
    float levelAtY (float y) const noexcept;

    enum class Zone { above, below, between };
    /** Which threshold a level is near: near or above the above threshold, else near or
        below the below threshold, else between them. */
    Zone zoneOf (float levelDb) const;

    /** The threshold lines' y (null parameters give the bottom edge). */
    float getAboveThresholdY() const;
    float getBelowThresholdY() const;

    /** The y of each ratio line of a threshold that lies inside the view, top to bottom
        for the above zone, bottom to top for the below zone. */
    std::vector<float> getRatioLineYs (bool aboveZone) const;

    /** The output bar and the input marker for the current levels. */
    juce::Rectangle<float> getOutputBar() const;
    juce::Rectangle<float> getInputMarker() const;

    float inputLevel = 0.0f;
    float outputLevel = 0.0f;
    juce::RangedAudioParameter* belowRatioParameter = nullptr;
    juce::RangedAudioParameter* aboveRatioParameter = nullptr;
    float zoneAlpha = 0.4f;                         // also known as fillAlpha
    float faintZoneAlpha = 0.1f;                    // also known as mutedFillAlpha
    juce::Colour meterColour { 0xff54bd61 };
    juce::Colour dimmedMeterColour;
    juce::Colour aboveZoneColour;                   // also known as darkColour
    juce::Colour belowZoneColour;                   // also known as lightColour
    const SharedValue<bool>* meterDimmed = nullptr;
    const SharedValue<bool>* zonesShown = nullptr;
    const SharedValue<bool>* aboveShown = nullptr;
    const SharedValue<bool>* belowShown = nullptr;
    const SharedValue<bool>* zonesFaint = nullptr;
    const SharedValue<bool>* ratioLinesShown = nullptr;
    float ratioLineCount = 8.0f;
    bool aboveHovered = false;
    bool belowHovered = false;

protected:
    /** The threshold near the press, or both between them (zoneOf). */
    std::vector<juce::RangedAudioParameter*> thresholdsAt (float y) const override;

private:
    static bool flag (const SharedValue<bool>* value, bool fallback) noexcept
    {
        return value != nullptr ? value->get() : fallback;
    }

    juce::Colour zoneColour (juce::Colour base) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorBandView)
};
