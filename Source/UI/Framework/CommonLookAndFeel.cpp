/*
 * Colour helpers that brighten, darken or scale the red, green and blue channels while keeping
 * alpha, each result clamped into 0 to 255.
 */
#include "CommonLookAndFeel.h"

namespace
{
    juce::uint8 channel (float value) noexcept
    {
        // The cast truncates toward zero before clamping, e.g. 177.5 becomes 177 and 300 becomes
        // 255.
        return (juce::uint8) juce::jlimit (0, 255, (int) value);   // truncated
    }
}

CommonLookAndFeel::CommonLookAndFeel() = default;
CommonLookAndFeel::~CommonLookAndFeel() = default;

juce::Colour CommonLookAndFeel::brighter (juce::Colour colour, float amount) noexcept
{
    // Brightening moves each channel toward 255 by the factor: amount 1 gives factor 0.5, so 100
    // becomes 255 - 155 * 0.5 = 177.5, stored as 177. Amount 0 leaves the colour unchanged.
    const auto factor = 1.0f / (1.0f + amount);
    const auto up = [factor] (juce::uint8 c) { return channel (255.0f - (255.0f - (float) c) * factor); };
    return juce::Colour (up (colour.getRed()), up (colour.getGreen()), up (colour.getBlue()), colour.getAlpha());
}

juce::Colour CommonLookAndFeel::darker (juce::Colour colour, float amount) noexcept
{
    // Darkening scales by 1 / (1 + amount): amount 1 halves each channel, so 200 becomes 100.
    return scaled (colour, 1.0f / (1.0f + amount));
}

juce::Colour CommonLookAndFeel::scaled (juce::Colour colour, float factor) noexcept
{
    // A factor above 1 brightens instead and is clamped, e.g. factor 2 turns 200 into 400, stored
    // as 255.
    const auto down = [factor] (juce::uint8 c) { return channel ((float) c * factor); };
    return juce::Colour (down (colour.getRed()), down (colour.getGreen()), down (colour.getBlue()), colour.getAlpha());
}
