#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The granulizer's static floor grid: a plane 4 units below the eye seen in
    perspective, 17 lines running away from the viewer and 7 lines across at
    depths 2 to 14, in the accent colour darkened by 1.4.
*/
class GranulizerViewBackground : public juce::Component
{
public:
    GranulizerViewBackground();
    ~GranulizerViewBackground() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The grid for a w x h area. */
    static juce::Path createGridPath (float width, float height);

    juce::Path gridPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GranulizerViewBackground)
};
