/*
 * Draws a text button's face as the fixed product name and a version line, ignoring whatever text
 * the button carries.
 */
#include "AppNameButtonLookAndFeel.h"

#include "DesignScale.h"

AppNameButtonLookAndFeel::AppNameButtonLookAndFeel() = default;
AppNameButtonLookAndFeel::~AppNameButtonLookAndFeel() = default;

void AppNameButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Insets the box 2 px on each side, floored at zero size for tiny buttons. The name takes 0.72
    // of this height at the top left and the version 0.42 at the bottom left, each fitted to at
    // most two lines.
    const juce::Rectangle<int> box (2, 2, std::max (0, button.getWidth() - 4), std::max (0, button.getHeight() - 4));
    const auto bh = (float) box.getHeight();

    g.setFont (getPlainDesignFont().withHeight (0.72f * bh));
    g.setColour (juce::Colour (0xffffffff));
    g.drawFittedText (productName, box, juce::Justification::topLeft, 2);

    g.setFont (getPlainDesignFont().withHeight (0.42f * bh));
    g.setColour (juce::Colour (0xff00b8f8));
    g.drawFittedText (juce::String ("v") + productVersion, box, juce::Justification::bottomLeft, 2);
}
