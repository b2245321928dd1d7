/*
 * Shows one centred line of text over the page area until the next click. showMessage puts the
 * text into the label and shows the overlay, resized stretches the label over the whole overlay,
 * and mouseDown hides it. The constructor sends the label's own clicks to mouseDown too, and the
 * destructor removes that routing.
 */
#include "AlertOverlay.h"

#include "DesignFonts.h"

AlertOverlay::AlertOverlay()
    : messageLabel (std::make_unique<juce::Label>())
{
    opacity = 0.85f;
    addAndMakeVisible (*messageLabel);
    messageLabel->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    messageLabel->setText ({}, juce::dontSendNotification);
    messageLabel->setJustificationType (juce::Justification::centred);

    // Clicks on the text must reach mouseDown too; adding the listener twice has no effect.
    messageLabel->addMouseListener (this, false);
}

AlertOverlay::~AlertOverlay()
{
    messageLabel->removeMouseListener (this);
}

void AlertOverlay::showMessage (const juce::String& message)
{
    messageLabel->setText (message, juce::dontSendNotification);
    setVisible (true);
}

void AlertOverlay::resized()
{
    contentBounds = getLocalBounds();
    messageLabel->setBounds (contentBounds);

    // The font follows the height: a 500-pixel-high overlay gets a 40-point font.
    const auto font = DesignFonts::makeFont (DesignFonts::Face::light, (float) getHeight() * 0.08f);

    if (messageLabel->getFont() != font)
        messageLabel->setFont (font);
}

void AlertOverlay::mouseDown (const juce::MouseEvent&)
{
    setVisible (false);
}
