/*
 * Draws one cursor as a bracket outline over a gradient that fades away from its marker edge, and
 * turns left-button mouse events into delegate calls. While dragging, the cursor only stores its
 * new position; moving its bounds is left to the delegate.
 */
#include "SampleCursor.h"

#include "DesignScale.h"

SampleCursor::SampleCursor (int kind, int index, juce::Colour markerColour, SampleCursorDelegate* owner)
    : cursorKind (kind), cursorIndex (index), delegate (owner)
{
    colour = markerColour;
}

SampleCursor::~SampleCursor() = default;

void SampleCursor::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // While pressed, a light colour replaces the marker colour in both the outline and the
    // gradient.
    const auto c = pressed ? juce::Colour (0xffeee2df) : colour;

    juce::Path outline;

    // Kind 0 leaves the right side open and kind 1 the left; any other kind draws only the
    // gradient.
    if (cursorKind == 0)
    {
        outline.startNewSubPath (w, 0.0f);
        outline.lineTo (0.0f, 0.0f);
        outline.lineTo (0.0f, h);
        outline.lineTo (w, h);
    }
    else if (cursorKind == 1)
    {
        outline.startNewSubPath (0.0f, 0.0f);
        outline.lineTo (w, 0.0f);
        outline.lineTo (w, h);
        outline.lineTo (0.0f, h);
    }

    g.setColour (c);
    g.strokePath (outline, juce::PathStrokeType (2.0f * getLineThickness(), juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt));

    const auto fromX = cursorKind == 1 ? w : 0.0f;
    const auto toX = cursorKind == 1 ? 0.0f : w;
    // The gradient is opaque at the marker edge and transparent at the opposite edge.
    g.setGradientFill (juce::ColourGradient (c, fromX, 0.0f, c.withAlpha ((juce::uint8) 0), toX, 0.0f, false));
    g.fillRect (getLocalBounds());
}

void SampleCursor::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    pressed = true;
    repaint();

    if (delegate != nullptr)
        delegate->cursorPressed (cursorIndex);
}

void SampleCursor::mouseDrag (const juce::MouseEvent& event)
{
    auto* parent = getParentComponent();

    if (! event.mods.isLeftButtonDown() || parent == nullptr || parent->getWidth() <= 0)
        return;

    // The pointer is measured in the parent's coordinates, so the position is a fraction of the
    // parent's width. In a 400-pixel parent, x 500 clamps to 1 and x -20 clamps to 0.
    const auto x = event.getEventRelativeTo (parent).position.x;
    position = juce::jlimit (0.0f, 1.0f, x / (float) parent->getWidth());

    if (delegate != nullptr)
        delegate->cursorMoved (cursorIndex, position);
}

void SampleCursor::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    pressed = false;
    repaint();

    if (delegate != nullptr)
        delegate->cursorReleased (cursorIndex);
}
