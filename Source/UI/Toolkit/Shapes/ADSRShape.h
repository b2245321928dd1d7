#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The envelope outline over the attack, decay, sustain and release columns:
    attack and decay take a quarter of the width each at proportion 1, the
    sustain plateau a fixed quarter, the release the rest scaled by its
    proportion. Never takes clicks, so the sliders under it stay operable.
*/
class ADSRShape : public juce::Component
{
public:
    ADSRShape();
    ~ADSRShape() override;

    void paint (juce::Graphics&) override;

    /** The closed outline for a size (start bottom left, attack peak, decay, plateau, release). */
    juce::Path buildPath (float width, float height) const;

    float attack = 0.0f, decay = 0.0f, sustain = 0.0f, release = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSRShape)
};
