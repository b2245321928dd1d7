#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    One wing of the glimmer figure: 0 upper left, 1 upper right, 2 lower
    left, 3 lower right. Attached at the centre line and pointing outward;
    upper wings in the accent colour, lower ones white, darker as the value
    grows (k = 1 / (2 - cos (sqrt v))).
*/
class GlimmerWing : public juce::Component
{
public:
    explicit GlimmerWing (int index);
    ~GlimmerWing() override;

    void paint (juce::Graphics&) override;

    /** The wing's outline in a w x h area. */
    juce::Path createOutline (float width, float height) const;
    /** The fill colour for the current value. */
    juce::Colour getFillColour() const;

    const int index;
    float value = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlimmerWing)
};
