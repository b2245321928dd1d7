#pragma once

#include "XYControlView.h"

#include <memory>

/**
    The pad of a filter: x is the cutoff in Hz, y the resonance in dB. It
    draws the magnitude response of one biquad over a logarithmic frequency
    axis (12 Hz at the left edge, doubling every width / 11 pixels, -24 dB at
    the bottom to +24 dB at the top), the response of the values the engine
    reports back, and a one-line value text.

    Dragging moves the cutoff in equal musical steps (note numbers) and the
    resonance linearly; the pad stays where it is released.
*/
class FilterView : public XYControlView
{
public:
    FilterView();
    ~FilterView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void refresh() override;
    void setParameterFromPosition (float position, juce::RangedAudioParameter* parameter,
                                   const ParameterRangeBinding* axis) override;

    /** The response of a cutoff and resonance over the view's width, closed along the bottom. */
    juce::Path buildResponsePath (float frequency, float resonanceDb) const;
    /** "F: <Hz, whole number>Hz / Q: <dB, 2 decimals>dB", without change notification. */
    void updateValueLabel (float frequency, float resonanceDb);

    /** The highest frequency drawn and designed: 22050 / 1.005 Hz. */
    static constexpr float maximumDrawnFrequency = 22050.0f / 1.005f;

    int filterType = 0;
    int stageCount = 1;
    float minimumFrequency = 12.0f;
    juce::uint64 octaveCount = 11;
    float decibelRange = 24.0f;

    std::unique_ptr<juce::Label> valueLabel;
    juce::Path responsePath;
    juce::Path outputResponsePath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterView)
};
