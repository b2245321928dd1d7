#pragma once

#include "ThresholdDrag.h"
#include "UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/**
    Base of the displays whose thresholds are dragged vertically on a level
    scale from -levelRange dB (bottom) to 0 dB (top): a band's transfer curve
    and a band strip of the multiband display.

    A left press picks the thresholds to drag (thresholdsAt); the drag moves
    them with the pointer, keeps the below threshold at or under the above
    one, and is one undo step with one host gesture per dragged threshold
    until the release. Right clicks belong to the container.

    Message thread only.
*/
class ThresholdView : public UIView
{
public:
    ThresholdView() = default;
    ~ThresholdView() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** p (v) = clamp ((levelRange + v) / levelRange, 0, 1); 0 for NaN. */
    float levelToProportion (float db) const noexcept;

    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* aboveThresholdParameter = nullptr;
    juce::RangedAudioParameter* belowThresholdParameter = nullptr;
    float levelRange = 60.0f;

protected:
    /** The thresholds a press at y drags: both by default (null ones are left out later). */
    virtual std::vector<juce::RangedAudioParameter*> thresholdsAt (float y) const;

private:
    /** The pointer's height as a proportion of the view, 0 at the bottom, 1 at the top. */
    float heightOf (const juce::MouseEvent&) const noexcept;

    ThresholdDrag thresholdDrag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThresholdView)
};
