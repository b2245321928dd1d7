#pragma once

#include "PresetButtonLookAndFeel.h"

/**
    A preset button that shows the product's name (top left) and version
    (bottom left) whatever text the button carries.
*/
class AppNameButtonLookAndFeel : public PresetButtonLookAndFeel
{
public:
    AppNameButtonLookAndFeel();
    ~AppNameButtonLookAndFeel() override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

    static constexpr const char* productName = "KALVOR Multiband Compressor";
    static constexpr const char* productVersion = "1.2.0";

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppNameButtonLookAndFeel)
};
