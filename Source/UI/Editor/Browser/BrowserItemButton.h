#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetObject;

//==============================================================================
/**
    The square icon at the left of a browser row: a preset's favourite star
    (filled while it is a favourite), or a folder's icon (none for "ALL", the
    user-presets picture for "USER", a star for "FAVOURITES", the pack icon for
    a pack).
*/
class BrowserItemButton : public juce::ToggleButton
{
public:
    BrowserItemButton();
    ~BrowserItemButton() override;

    void paint (juce::Graphics&) override;

    /** The user-presets picture, decoded once and kept in JUCE's image cache. */
    static juce::Image getUserPresetsImage();

    PresetObject* item = nullptr;

    static constexpr juce::uint32 hoverColour = 0xffd4d4d4;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserItemButton)
};
