/*
 * Draws the arrow button's triangle, built once in a unit square and fitted to the button with a
 * drop shadow on each paint.
 */
#include "CustomArrowButton.h"

CustomArrowButton::CustomArrowButton (const juce::String& name, float arrowDirection, juce::Colour initialColour)
    : juce::ArrowButton (name, arrowDirection, initialColour), arrowColour (initialColour)
{
    // The triangle points right in the unit square and is turned about its centre by
    // arrowDirection full turns, so 0.5 points it left.
    arrowPath.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    arrowPath.applyTransform (juce::AffineTransform::rotation (arrowDirection * 6.2831855f, 0.5f, 0.5f));
}

CustomArrowButton::~CustomArrowButton() = default;

void CustomArrowButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    // The arrow fills a side × side square inset 5 px from the left; when pressed it moves 1 px
    // right and down.
    const auto side = (float) getWidth() - 10.0f;
    const auto offset = isDown ? 1.0f : 0.0f;

    auto shape = arrowPath;
    const auto bounds = shape.getBounds();

    // A button 10 px wide or narrower, or a degenerate path, leaves the path unscaled.
    if (side > 0.0f && bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
        shape.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                                 .scaled (side / bounds.getWidth(), side / bounds.getHeight())
                                 .translated (5.0f + offset, 0.5f * ((float) getHeight() - side) + offset));

    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 76), isDown ? 2 : 4, {}).drawForPath (g, shape);
    g.setColour (arrowColour);
    g.fillPath (shape);
}
