#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** The download progress line of the pack information view: the bar filled to
    progress (0 to 1), a white outline and "DOWNLOAD QUEUED ... " or
    "DOWNLOADING ... n%" in the middle. */
class StatusBar : public juce::Component
{
public:
    StatusBar();
    ~StatusBar() override;

    void paint (juce::Graphics&) override;

    /** The text drawn for a progress value. */
    static juce::String textFor (float progress);

    float progress = 0.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};
