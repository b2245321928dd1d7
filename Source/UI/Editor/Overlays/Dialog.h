#pragma once

#include "PresetButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Base of the preset browser's dialogs: dims the whole browser and draws the
    panel (panelBounds, set by the subclass layout, grown by a tenth of its size
    on each side). It takes every click on its own area, so a click on the
    dimmed part neither closes it nor reaches the browser below.
*/
class Dialog : public juce::Component
{
public:
    Dialog();
    ~Dialog() override;

    void paint (juce::Graphics&) override;

    /** The look of the subclasses' labels and buttons. */
    PresetButtonLookAndFeel lookAndFeel;

    /** The panel, in the dialog's own coordinates. */
    juce::Rectangle<float> panelBounds;

    static constexpr juce::uint32 dimColour = 0x801d1d1d;
    static constexpr juce::uint32 panelColour = 0xff003d52;
    static constexpr juce::uint32 fieldColour = 0xff252525;
    static constexpr juce::uint32 pressedColour = 0xff1d1d1d;
    static constexpr juce::uint32 accentColour = 0xff00b8f8;
    static constexpr juce::uint32 greyColour = 0xff808080;
    static constexpr juce::uint32 redColour = 0xffff6759;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dialog)
};
