#pragma once

#include "CommonLookAndFeel.h"

#include <string>
#include <vector>

/**
    Draws the product's sliders and knobs: a linear slider is a box outline
    with a gradient value bar and the value text beside the thumb; a knob is a
    ring whose gap points at the value, with the value text (or an icon) in
    the middle. When the engine publishes an effective value (outputShown), a
    darker bar or arc shows where it lies.

    One look-and-feel serves one slider, so it caches that slider's paths:
    they are rebuilt only when the value or the area changes, or when the
    owner clears them (clearPaths) after a new effective value.
*/
class SliderLookAndFeel : public CommonLookAndFeel
{
public:
    SliderLookAndFeel();
    ~SliderLookAndFeel() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    /** valueText, else the label at trunc (value), else the parameter's text of the value. */
    juce::String getValueText (juce::Slider&) const;

    /** Forgets the cached paths (the next paint rebuilds them). */
    void clearPaths();

    /** The knob icon of iconName for value v in a W x H area (empty for an unknown name). */
    static juce::Path buildKnobIcon (const juce::String& iconName, float v, int width, int height);

    //==============================================================================
    /** Fixed text shown instead of the value when not empty (the editor's code
        calls it the override text). */
    juce::String valueText;
    /** One label per integer value of the slider. */
    std::vector<std::string> valueLabels;
    bool drawIcon = false;
    bool centred = false;
    juce::String iconName;
    float cachedValue = 0.0f;
    bool outputShown = false;
    float outputProportion = 0.0f;
    juce::Rectangle<int> cachedBounds;
    juce::Path valuePath;
    juce::Path glyphPath;
    juce::Path outputPath;

private:
    void updateCache (juce::Slider&, int x, int y, int width, int height);
    void drawKnobIcon (juce::Graphics&, juce::Slider&, int width, int height);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLookAndFeel)
};
