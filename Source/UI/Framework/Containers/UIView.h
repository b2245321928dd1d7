#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Base of the drawing components inside containers (curves, meters,
    tracks). The owning container sets the two fields; paint and resized do
    nothing here.
*/
class UIView : public juce::Component
{
public:
    UIView() = default;
    ~UIView() override = default;

    void paint (juce::Graphics&) override {}
    void resized() override {}

    /** Draw dimmed. */
    bool inactive = false;
    /** The view's accent colour. */
    juce::Colour colour { 0xff00b8f8 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UIView)
};
