/*
 * Paints linear and rotary sliders through JUCE's LookAndFeel_V4, while the layout hands each
 * slider its whole local bounds with no text-box area.
 */
#include "SliderLookAndFeel.h"

#include "DesignScale.h"

SliderLookAndFeel::SliderLookAndFeel() = default;
SliderLookAndFeel::~SliderLookAndFeel() = default;

void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int w, int h, float p, float mn, float mx,
                                          juce::Slider::SliderStyle st, juce::Slider& s)
{
    juce::LookAndFeel_V4::drawLinearSlider (g, x, y, w, h, p, mn, mx, st, s);
}

void SliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float p, float a0, float a1,
                                          juce::Slider& s)
{
    juce::LookAndFeel_V4::drawRotarySlider (g, x, y, w, h, p, a0, a1, s);
}

juce::Slider::SliderLayout SliderLookAndFeel::getSliderLayout (juce::Slider& s)
{
    juce::Slider::SliderLayout layout;
    // The text-box rectangle stays empty, so the track or knob fills the whole component.
    layout.sliderBounds = s.getLocalBounds();
    return layout;
}

// The slider is not consulted: the text is whatever the owner last put in valueText.
juce::String SliderLookAndFeel::getValueText (juce::Slider&) const { return valueText; }

// Empties all three cached paths so the next paint starts from none.
void SliderLookAndFeel::clearPaths()
{
    valuePath.clear();
    glyphPath.clear();
    outputPath.clear();
}

juce::Path SliderLookAndFeel::buildKnobIcon (const juce::String&, float, int, int) { return {}; }
void SliderLookAndFeel::updateCache (juce::Slider&, int, int, int, int) {}
void SliderLookAndFeel::drawKnobIcon (juce::Graphics&, juce::Slider&, int, int) {}
