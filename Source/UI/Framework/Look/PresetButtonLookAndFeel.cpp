/*
 * Paints preset and dialog buttons from the component's own colour ids. Text buttons become
 * rounded rectangles outlined in their on-text colour; toggles become pills filled by toggle
 * state, with white text. Fonts are copies of the shared light design font, sized from the
 * component's height.
 */
#include "PresetButtonLookAndFeel.h"

#include "CommonLookAndFeel.h"
#include "DesignScale.h"

namespace
{
    // Returns true when the component or any of its ancestors reports itself disabled.
    bool isDisabled (const juce::Component& component)
    {
        for (auto* c = &component; c != nullptr; c = c->getParentComponent())
            if (! c->isEnabled())
                return true;

        return false;
    }
}

PresetButtonLookAndFeel::PresetButtonLookAndFeel() = default;
PresetButtonLookAndFeel::~PresetButtonLookAndFeel() = default;

void PresetButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool isHighlighted, bool isDown)
{
    // A pressed button uses buttonOnColourId; hover brightens only the unpressed fill.
    auto fill = button.findColour (isDown ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);

    if (! isDown && isHighlighted)
        fill = fill.brighter (0.08f);

    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // Integer division: a 30 px button gets a corner radius of 7.
    const auto corner = (float) (button.getHeight() / 4);

    g.setColour (fill);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    auto outline = button.findColour (juce::TextButton::textColourOnId);

    // A disabled button gets a darker outline; its fill is unchanged.
    if (isDisabled (button))
        outline = outline.darker (0.4f);

    g.setColour (outline);
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, corner, 2.0f);
}

juce::Font PresetButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return getPlainDesignFont().withHeight (0.7f * (float) buttonHeight);
}

void PresetButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool)
{
    auto fill = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                           : juce::TextButton::buttonColourId);

    if (isHighlighted)
        fill = fill.brighter (0.08f);

    // Insets 2 px at the sides and 1 px at top and bottom, clamped so a tiny button gives an empty
    // box rather than a negative size.
    const juce::Rectangle<int> box (2, 1, std::max (0, button.getWidth() - 4), std::max (0, button.getHeight() - 2));
    const auto bh = box.getHeight();

    g.setColour (fill);
    // A radius of half the integer box height makes the pill shape.
    g.fillRoundedRectangle (box.toFloat(), (float) (bh / 2));

    const auto outline = button.findColour (juce::TextButton::textColourOffId);

    // Only an outline colour of exactly 0x00000000 skips the outline.
    if (outline != juce::Colour (0x00000000))
    {
        g.setColour (outline);
        g.drawRoundedRectangle (box.toFloat(), (float) (bh / 2), 0.04f * (float) bh);
    }

    auto font = getDesignFont();
    // The text keeps the design height unless that exceeds 60% of the box height, and wraps to at
    // most two lines.
    font.setHeight (std::min (font.getHeight(), 0.6f * (float) bh));
    g.setFont (font);
    g.setColour (juce::Colour (0xffffffff));
    g.drawFittedText (button.getButtonText(), box, juce::Justification::centred, 2);
}

juce::Font PresetButtonLookAndFeel::getLabelFont (juce::Label& label)
{
    return getPlainDesignFont().withHeight (0.8f * (float) label.getHeight());
}
