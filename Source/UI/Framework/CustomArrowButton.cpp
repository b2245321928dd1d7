/*
 * An arrow button that stores its colour and paints exactly as juce::ArrowButton does.
 */
#include "CustomArrowButton.h"

CustomArrowButton::CustomArrowButton (const juce::String& name, float arrowDirection, juce::Colour colour)
    : juce::ArrowButton (name, arrowDirection, colour), arrowColour (colour)
{
}

CustomArrowButton::~CustomArrowButton() = default;

void CustomArrowButton::paintButton (juce::Graphics& g, bool h, bool d)
{
    juce::ArrowButton::paintButton (g, h, d);
}
