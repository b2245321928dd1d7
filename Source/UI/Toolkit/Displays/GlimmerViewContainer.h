#pragma once

#include "GlimmerWing.h"
#include "ParameterUI.h"
#include "UIContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

/**
    A pitch display over four values the kernel publishes for a display
    entry: values 2 and 3 are two frequencies shown in the bottom corners as
    note name, deviation in semitones and frequency ("A4\n+0.02\n440.5Hz");
    values 0 and 1 set the width and brightness of the upper and lower pair
    of wings around the vertical centre line.

    An entry that publishes fewer than four values leaves the display empty.
*/
class GlimmerViewContainer : public UIContainer
{
public:
    GlimmerViewContainer (ParameterUI* parameter, std::string name);
    ~GlimmerViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void refresh() override;

    /** The three-line text of a frequency. */
    static juce::String frequencyText (float frequency);
    /** The horizontal span (x, width) of a wing for the current values in a view of width W. */
    juce::Range<int> wingSpan (int wingIndex, float width) const;
    /** Gives the wings their values and bounds. */
    void placeWings();

    const std::atomic<float>* frequencyValues = nullptr;
    std::unique_ptr<juce::Label> leftLabel;
    std::unique_ptr<juce::Label> rightLabel;
    std::vector<juce::Label*> labels;
    juce::Font labelFont;
    const std::atomic<float>* outputValues = nullptr;
    float upperValue = 0.0f, lowerValue = 0.0f;
    float shownFrequencies[2] { 0.0f, 0.0f };
    std::vector<std::unique_ptr<GlimmerWing>> wings;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlimmerViewContainer)
};
