#pragma once

#include "ParameterUI.h"
#include "SliderContainer.h"

#include <atomic>

/**
    The rotary form of SliderContainer. A knob may also carry a display-only
    entry whose published value flashes a small indicator dot at the top right
    of the knob; the dot then decays over the following editor ticks.
*/
class KnobContainer : public SliderContainer
{
public:
    KnobContainer (Parameter* parameter, std::string name, std::vector<std::string> labels);
    ~KnobContainer() override = default;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;
    void paint (juce::Graphics& g) override;

    /** Optional display-only entry lighting the indicator; set by the builder. */
    ParameterUI* displayParameter = nullptr;
    /** The kernel's output slot of displayParameter (null when none). The editor
        consumes the value: it resets it to 0 once shown. */
    std::atomic<float>* displayValue = nullptr;
    /** Brightness of the indicator, 0..1. */
    float indicatorLevel = 0.0f;

    /** The next indicator level after one tick without a new event. */
    static float decayIndicator (float level, float published) noexcept;

    /** The indicator dot's rectangle for the current layout. */
    juce::Rectangle<float> getIndicatorBounds() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobContainer)
};
