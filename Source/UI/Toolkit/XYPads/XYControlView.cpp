/*
 * Implements the pad's shared behaviour: a press begins one gesture on both parameters, the mouse
 * position becomes x and y in 0..1, and each move writes both host parameters through the linear
 * axis bindings. Parameter changes from any thread write the positions back, and repaints
 * requested off the message thread go through the dirty flag, which refresh clears. The release
 * either keeps the position (no drag, right button or hold) or returns to defaultX/defaultY before
 * the gesture ends. paint draws tint, crosshair and handle from the current positions, then a
 * border.
 */
#include "XYControlView.h"

#include "DesignScale.h"
#include "HostParameter.h"

XYControlView::XYControlView() = default;

XYControlView::~XYControlView() = default;

//==============================================================================
float XYControlView::positionFromValue (float value, const ParameterRangeBinding* axis) const
{
    // With no axis binding every value maps to position 0.
    return axis != nullptr ? axis->toPosition (value) : 0.0f;
}

void XYControlView::setParameterFromPosition (float position, juce::RangedAudioParameter* parameter,
                                              const ParameterRangeBinding* axis)
{
    // Without an axis nothing is assigned, so a pad missing one binding still drives the other.
    if (axis != nullptr)
        HostParameter::assign (parameter, axis->fromPosition (position));
}

void XYControlView::parameterValueChanged (const juce::String& identifier, float plainValue)
{
    if (xRange != nullptr && identifier == juce::String (xRange->identifier))
        xPosition = positionFromValue (plainValue, xRange.get());
    else if (yRange != nullptr && identifier == juce::String (yRange->identifier))
        yPosition = positionFromValue (plainValue, yRange.get());
}

void XYControlView::updateFromParameters()
{
    // The same linear mapping as every later change, so the handle does not jump
    // between opening and the first change of a parameter with a curved range.
    if (xStateParameter != nullptr)
        xPosition = positionFromValue (HostParameter::getPlainValue (xStateParameter), xRange.get());

    if (yStateParameter != nullptr)
        yPosition = positionFromValue (HostParameter::getPlainValue (yStateParameter), yRange.get());
}

void XYControlView::setParametersFromPositions()
{
    setParameterFromPosition (xPosition, xStateParameter, xRange.get());
    setParameterFromPosition (yPosition, yStateParameter, yRange.get());
}

void XYControlView::setHold (bool shouldHold)
{
    hold = shouldHold;

    if (! shouldHold)
    {
        xPosition = defaultX;
        yPosition = defaultY;
        setParametersFromPositions();
        // Sets dirty instead of repainting, so the repaint waits for the next refresh tick.
        dirty = true;
    }
}

//==============================================================================
void XYControlView::beginDrag()
{
    gesture.begin (state);
    gesture.add (xStateParameter);
    gesture.add (yStateParameter);
}

void XYControlView::endDrag()
{
    gesture.end();
}

void XYControlView::moveToMouse (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // A zero-sized view would divide by zero below, so the event is ignored.
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto position = e.getEventRelativeTo (this).getPosition();
    xPosition = juce::jlimit (0.0f, 1.0f, (float) position.x / w);
    // y is flipped so the bottom edge is 0: in a 200 x 100 view a mouse at (50, 25) gives x 0.25
    // and y 0.75.
    yPosition = juce::jlimit (0.0f, 1.0f, 1.0f - (float) position.y / h);
    setParametersFromPositions();
    repaint();
}

void XYControlView::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // The gesture begins before dragging is set, and moveToMouse acts only once dragging is true,
    // so the jump to the press point already belongs to the drag.
    beginDrag();
    dragging = true;
    moveToMouse (e);
}

void XYControlView::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    moveToMouse (e);
}

void XYControlView::mouseUp (const juce::MouseEvent& e)
{
    // A release that keeps the position (no drag, right button, or hold set) still ends the
    // gesture.
    if (! dragging || e.mods.isRightButtonDown() || hold)
    {
        dragging = false;
        endDrag();
        return;
    }

    // The spring-back writes both parameters before endDrag, so it falls inside the same gesture
    // as the drag.
    xPosition = defaultX;
    yPosition = defaultY;
    setParametersFromPositions();
    repaint();
    dragging = false;
    endDrag();
}

void XYControlView::mouseEnter (const juce::MouseEvent&)
{
    mouseOver = true;
    dirty = true;
}

void XYControlView::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    dirty = true;
}

void XYControlView::refresh()
{
    // exchange reads and clears the flag in one step, so a flag set by another thread between a
    // test and a clear is not lost.
    if (dirty.exchange (false))
        repaint();
}

//==============================================================================
float XYControlView::getHandleDiameter() const
{
    return (mouseOver ? 14.0f : 12.0f) * getLineThickness();
}

juce::Point<float> XYControlView::getHandleCentre() const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto r = 0.5f * getHandleDiameter();

    // A view narrower than the handle keeps it centred instead of inverting the clamp.
    const auto clampTo = [] (float lo, float hi, float v) { return lo <= hi ? juce::jlimit (lo, hi, v) : 0.5f * (lo + hi); };
    // With a 12 px handle in a 200 x 100 view, positions (0, 1) put the centre at (6, 6); in an 8
    // px wide view the range 6..2 is inverted and x goes to 4.
    return { clampTo (r, w - r, w * xPosition), clampTo (r, h - r, (1.0f - yPosition) * h) };
}

void XYControlView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto t = getLineThickness();
    const auto white = juce::Colour (0xffffffff);
    // Clamps to 0..1 and scales to a byte: 0.7 * 0.5 gives 0.35, which rounds to 89.
    const auto alphaOf = [] (float a) { return (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, a) * 255.0f); };

    if (! handleOnlyWhileDragging || dragging)
    {
        // The accent wash deepens with x and a white wash over it with y.
        if (showTint)
        {
            g.setColour (colour.withAlpha (alphaOf (0.7f * xPosition)));
            g.fillRect (0.0f, 0.0f, w, h);
            g.setColour (white.withAlpha (alphaOf (0.7f * yPosition)));
            g.fillRect (0.0f, 0.0f, w, h);
        }

        if (showHandle)
        {
            const auto d = getHandleDiameter();
            const auto centre = getHandleCentre();

            if (! showTint)
            {
                g.setColour (white.withAlpha ((juce::uint8) 0x4c));
                g.fillRect (centre.x - 0.5f * t, 0.0f, t, h);
                g.fillRect (0.0f, centre.y - 0.5f * t, w, t);
            }

            g.setColour (white);
            g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (centre));
            g.setColour (colour);
            // A disc 0.9 of the diameter in the accent colour leaves a white ring 5 percent of the
            // diameter wide on each side.
            g.fillEllipse (juce::Rectangle<float> (0.9f * d, 0.9f * d).withCentre (centre));
        }
    }

    g.setColour (white);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), getHalfLineThickness());
}
