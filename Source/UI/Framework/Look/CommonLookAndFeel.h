#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Parameter;

/**
    Styling base of the product's controls: the control's accent colour, its
    dimmed (inactive) state and the parameter it shows. Everything else is drawn
    as LookAndFeel_V4 draws it.

    Owners write the fields directly; a look-and-feel must outlive the
    components that use it.
*/
class CommonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CommonLookAndFeel();
    ~CommonLookAndFeel() override;

    /** Alpha of a dimmed colour: 0.4 * 255, rounded. */
    static constexpr juce::uint8 dimmedAlpha = 102;

    /** The colour with its alpha replaced by dimmedAlpha. */
    static juce::Colour dimmed (juce::Colour colour) noexcept  { return colour.withAlpha (dimmedAlpha); }

    /** Each of red, green and blue multiplied by factor and truncated; alpha kept. */
    static juce::Colour scaled (juce::Colour colour, float factor) noexcept;

    juce::Colour accentColour { 0xff00b8f8 };
    /** The parameter the styled control shows (formats value texts); not owned. */
    Parameter* parameter = nullptr;
    bool inactive = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommonLookAndFeel)
};
