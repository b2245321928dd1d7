/*
 * Colour helper of the styling base: scaled multiplies red, green and blue, truncating and
 * clamping each to 0..255; alpha stays.
 */
#include "CommonLookAndFeel.h"

namespace
{
    juce::uint8 channel (float value) noexcept
    {
        return (juce::uint8) juce::jlimit (0, 255, (int) value);   // truncated
    }
}

CommonLookAndFeel::CommonLookAndFeel() = default;
CommonLookAndFeel::~CommonLookAndFeel() = default;

juce::Colour CommonLookAndFeel::scaled (juce::Colour colour, float factor) noexcept
{
    // Example: 0xff00b8f8 at 0.5 gives green 92 and blue 124.
    const auto down = [factor] (juce::uint8 c) { return channel ((float) c * factor); };
    return juce::Colour (down (colour.getRed()), down (colour.getGreen()), down (colour.getBlue()), colour.getAlpha());
}
