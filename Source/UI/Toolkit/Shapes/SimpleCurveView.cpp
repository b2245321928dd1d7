/*
 * Draws and edits one curve shape. curveOutput and its inverse inputForOutput give the curve and
 * the dot position, and createCurvePath samples the curve for paint. The mouse handlers turn a
 * diagonal drag or a double-click into host gestures on boundParameter. The owning container sets
 * the public fields, polls the published values and triggers repaints through needsRepaint.
 */
#include "SimpleCurveView.h"

#include "DesignScale.h"
#include "HostParameter.h"

#include <cmath>

SimpleCurveView::SimpleCurveView() = default;

SimpleCurveView::~SimpleCurveView() = default;

//==============================================================================
float SimpleCurveView::curveOutput (float u, float s) noexcept
{
    // The denominator is zero only where |s| = 1 makes the formula undefined, and 0 is returned
    // there. Example: u = 0.5, s = 0.5 gives (0.5 - 0.25) / (0.5 - 0.5 + 1) = 0.25.
    const auto denominator = s - 2.0f * std::abs (u) * s + 1.0f;
    return denominator != 0.0f ? (u - u * s) / denominator : 0.0f;
}

float SimpleCurveView::inputForOutput (float o, float s) noexcept
{
    // Solves curveOutput for u. With o = 0.25 and s = 0.5, the denominator is 0.25 + 0.5 = 0.75
    // and the result is 1.5 * 0.25 / 0.75 = 0.5, which undoes the example above.
    const auto denominator = 2.0f * std::abs (o) * s + (1.0f - s);
    return denominator != 0.0f ? (s + 1.0f) * o / denominator : 0.0f;
}

float SimpleCurveView::getShape() const
{
    return HostParameter::getPlainValue (boundParameter);
}

juce::Path SimpleCurveView::createCurvePath (float shape, float w, float h) const
{
    // bipolar is read once, so a switch change mid-draw cannot mix two mappings. Bipolar output of
    // -1..1 is scaled onto the height by k = 0.5, so -1 lands on the bottom edge and 1 on the top.
    const bool isBipolar = bipolar;
    const auto k = isBipolar ? 0.5f : 1.0f;
    juce::Path path;
    path.startNewSubPath (0.0f, h);

    // The 100 samples cover g = 0 to 0.99. The final lineTo adds the end point at g = 1, where the
    // curve reaches 1 whenever |s| is not 1.
    for (int i = 0; i < 100; ++i)
    {
        const auto g = (float) i / 100.0f;
        const auto u = isBipolar ? 2.0f * g - 1.0f : g;
        path.lineTo (w * g, (1.0f - curveOutput (u, shape)) * k * h);
    }

    path.lineTo (w, 0.0f);
    return path;
}

bool SimpleCurveView::getDotCentre (juce::Point<float>& centre) const
{
    auto o = shownDisplayValue;

    // The range test is negated so that a NaN display value also hides the dot.
    if (displayValues == nullptr || ! (o >= -1.0f && o <= 1.0f))
        return false;

    auto p = inputForOutput (o, getShape());

    // In bipolar mode both coordinates are mapped from -1..1 onto 0..1 of the view, so o = -1
    // lands on the bottom edge.
    if (bipolar)
    {
        o = 0.5f * o + 0.5f;
        p = 0.5f * p + 0.5f;
    }

    centre = { (float) getWidth() * p, (1.0f - o) * (float) getHeight() };
    return true;
}

void SimpleCurveView::paint (juce::Graphics& g)
{
    if (boundParameter == nullptr)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto t = getLineThickness();
    const auto shape = getShape();
    const juce::PathStrokeType stroke ((mouseOver ? 2.2f : 1.8f) * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (colour.withAlpha ((juce::uint8) (inactive ? 0x1a : 0x80)));
    g.strokePath (createCurvePath (shape, w, h), stroke);

    // The fainter curve for the kernel's shape is drawn only while it differs from the parameter's
    // shape.
    if (outputValue != nullptr && outputShape != shape)
    {
        g.setColour (colour.withAlpha ((juce::uint8) (inactive ? 0x1a : 0x33)));
        g.strokePath (createCurvePath (outputShape, w, h),
                      juce::PathStrokeType (1.8f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    juce::Point<float> dot;

    if (getDotCentre (dot))
    {
        const auto d = 5.0f * t;
        g.setColour (inactive ? colour.withAlpha ((juce::uint8) 0x66) : colour);
        g.fillEllipse (dot.x - d / 2.0f, dot.y - d / 2.0f, d, d);
    }

    g.setColour (inactive ? juce::Colour (0x66ffffff) : juce::Colour (0xffffffff));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 0.5f * t);
}

//==============================================================================
void SimpleCurveView::mouseEnter (const juce::MouseEvent&)
{
    mouseOver = true;
    needsRepaint = true;
}

void SimpleCurveView::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    needsRepaint = true;
}

void SimpleCurveView::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // The gesture opens on every left press. mouseDrag does nothing unless the gesture is open,
    // and mouseUp closes it.
    gesture.begin (state);
    gesture.add (boundParameter);

    dragStartPosition = e.getEventRelativeTo (this).getPosition();
    dragStartValue = getShape();
}

void SimpleCurveView::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || ! gesture.isOpen())
        return;

    const auto position = e.getEventRelativeTo (this).getPosition();
    const auto diagonal = std::sqrt ((float) (getWidth() * getWidth() + getHeight() * getHeight()));

    if (diagonal <= 0.0f)
        return;

    // The movement is projected onto the down-right diagonal, and half the view's diagonal counts
    // as 1. In a 300 x 400 view (diagonal 500), moving 50 right and 50 down projects to about 70.7
    // pixels and raises the shape by about 0.28. Moving up-left lowers it.
    const auto moved = 0.7071f * (float) (position.x + position.y) - 0.7071f * (float) (dragStartPosition.x + dragStartPosition.y);
    HostParameter::assign (boundParameter, dragStartValue + moved / (0.5f * diagonal));
}

void SimpleCurveView::mouseUp (const juce::MouseEvent&)
{
    gesture.end();
}

void SimpleCurveView::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // The reset goes through assignAsGesture, so it forms a single gesture of its own.
    HostParameter::assignAsGesture (state, boundParameter, defaultValue);
}
