/*
 * Draws the press-and-hold pad and drives its engage parameter: a press sets it to 1 and the
 * release of a drag sets it back to 0. Over the base pad it draws a centre square that grows while
 * engaged, a time readout from y, a curve box shaped by x when engage is exactly 1, and a spiral
 * icon clipped to a pie that grows with iconProgress. The icon is built from interpolated radii in
 * a 100 x 100 frame and scaled at paint.
 */
#include "StasisXYControlView.h"

#include "DesignScale.h"
#include "HostParameter.h"

#include <cmath>

namespace
{
    std::unique_ptr<juce::Label> makeReadOut()
    {
        auto label = std::make_unique<juce::Label>();
        // The read-outs let clicks through, so they never block a drag on the pad.
        label->setInterceptsMouseClicks (false, false);
        label->setJustificationType (juce::Justification::centredLeft);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        return label;
    }

    void setFontIfChanged (juce::Label& label, float height)
    {
        const auto font = getPlainDesignFont().withHeight (juce::jlimit (0.1f, 10000.0f, height));

        if (label.getFont() != font)
            label.setFont (font);
    }

    // The spiral band: its outer and inner radius over one counter-clockwise turn from
    // 12 o'clock (fraction 0 .. 1), about the centre of the 100 x 100 frame.
    constexpr float iconCentreX = 50.0f, iconCentreY = 50.2f;

    // Piecewise linear over ascending knots, clamped at both ends: the outer edge at turn 0.375
    // lies halfway between 45.98 and 42.26, radius 44.12.
    float interpolate (const float* knots, const float* radii, int count, float turn)
    {
        if (turn <= knots[0])
            return radii[0];

        for (int i = 1; i < count; ++i)
            if (turn <= knots[i])
                return radii[i - 1] + (radii[i] - radii[i - 1]) * (turn - knots[i - 1]) / (knots[i] - knots[i - 1]);

        return radii[count - 1];
    }

    // The outer edge stops short of a full turn, where the segment from the inner tip meets it.
    constexpr float outerEnd = 0.9686f;

    juce::Point<float> outerPoint (float turn)
    {
        static constexpr float knots[] { 0.0f, 0.25f, 0.5f, 0.75f, outerEnd };
        static constexpr float radii[] { 46.3f, 45.98f, 42.26f, 41.14f, 38.4f };
        const auto r = interpolate (knots, radii, 5, turn);
        const auto angle = turn * juce::MathConstants<float>::twoPi;
        // Turn 0 points up (y is centre minus r) and turn 0.25 to the left, so turns run
        // counter-clockwise on screen.
        return { iconCentreX - r * std::sin (angle), iconCentreY - r * std::cos (angle) };
    }

    juce::Point<float> innerPoint (float turn)
    {
        static constexpr float knots[] { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
        static constexpr float radii[] { 29.93f, 33.33f, 34.08f, 36.94f, 38.12f };
        const auto r = interpolate (knots, radii, 5, turn);
        const auto angle = turn * juce::MathConstants<float>::twoPi;
        return { iconCentreX - r * std::sin (angle), iconCentreY - r * std::cos (angle) };
    }

    // Cubic segments along an edge from one turn fraction to another (Hermite tangents).
    template <typename Edge>
    void followEdge (juce::Path& path, Edge edge, float from, float to, int segments)
    {
        const float step = (to - from) / (float) segments;
        const float h = 0.0005f;
        const auto tangent = [&] (float t) { return (edge (t + h) - edge (t - h)) / (2.0f * h); };

        for (int i = 0; i < segments; ++i)
        {
            const float a = from + step * (float) i, b = a + step;
            const auto p0 = edge (a), p1 = edge (b);
            // Control points a third of the step along the tangents turn each Hermite segment into
            // a cubic Bezier; a negative step, when from is above to, walks the edge backwards.
            path.cubicTo (p0 + tangent (a) * (step / 3.0f), p1 - tangent (b) * (step / 3.0f), p1);
        }
    }
}

StasisXYControlView::StasisXYControlView()
    : timeLabel (makeReadOut()), secondLabel (makeReadOut())
{
    showHandle = false;
    handleOnlyWhileDragging = true;
    showTint = true;
    addAndMakeVisible (*timeLabel);
    addAndMakeVisible (*secondLabel);
}

StasisXYControlView::~StasisXYControlView() = default;

//==============================================================================
juce::String StasisXYControlView::timeTextFor (float y)
{
    // y 0 gives 50 ms, y 1 gives 2000 ms and y 0.5 gives 1025 ms; the fraction is truncated.
    return juce::String ((int) (y * 1950.0f + 50.0f)) + "ms";
}

float StasisXYControlView::curveExponentFor (float x)
{
    // k runs from -4 to 4: x 0 gives exponent 5, x 0.5 gives 1, and x 1 gives 1 / 2.2, about 0.45.
    const float k = (2.0f * x - 1.0f) * 4.0f;
    return k > 0.0f ? 1.0f / (0.3f * k + 1.0f) : 1.0f - k;
}

juce::Path StasisXYControlView::createIconPath()
{
    // Inner edge counter-clockwise to the tip, one segment out to the outer edge,
    // outer edge clockwise back to the cut at 12 o'clock, straight line closes.
    juce::Path path;
    path.startNewSubPath (innerPoint (0.0f));
    followEdge (path, innerPoint, 0.0f, 1.0f, 24);
    const auto tip = innerPoint (1.0f), outer = outerPoint (outerEnd);
    path.cubicTo (tip + (outer - tip) * (1.0f / 3.0f) + juce::Point<float> (0.0f, -1.2f),
                  tip + (outer - tip) * (2.0f / 3.0f) + juce::Point<float> (0.0f, -1.2f), outer);
    followEdge (path, outerPoint, outerEnd, 0.0f, 23);
    path.closeSubPath();
    return path;
}

//==============================================================================
void StasisXYControlView::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    XYControlView::mouseDown (e);

    // The engage switch is part of the same gesture and undo step as x and y.
    gesture.add (engageStateParameter);
    HostParameter::assign (engageStateParameter, 1.0f);
}

void StasisXYControlView::mouseUp (const juce::MouseEvent& e)
{
    // engage returns to 0 only when a left drag was in progress; the drag state ends in every
    // case.
    if (dragging && ! e.mods.isRightButtonDown())
    {
        HostParameter::assign (engageStateParameter, 0.0f);
        repaint();
    }

    dragging = false;
    endDrag();
}

void StasisXYControlView::resized()
{
    iconPath.clear();
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    labelHeight = 0.1f * h;
    curveBoxWidth = 0.16f * w;
    cornerMargin = 0.015f * w;

    // timeLabel sits one label height above secondLabel at the bottom left, both two curve boxes
    // wide; at 300 x 200 the label height is 20 and they start at y 155 and 175.
    timeLabel->setBounds (0, (int) (h - 2.0f * labelHeight - cornerMargin), (int) (2.0f * curveBoxWidth), (int) labelHeight);
    setFontIfChanged (*timeLabel, 0.7f * labelHeight);
    secondLabel->setBounds (0, (int) (h - labelHeight - cornerMargin), (int) (2.0f * curveBoxWidth), (int) labelHeight);
    setFontIfChanged (*secondLabel, 0.8f * labelHeight);
}

void StasisXYControlView::refresh()
{
    if (dirty.exchange (false) || pulsing)
    {
        repaint();
        // pulseCounter drives the flash alpha in paint, so it advances with each repaint.
        ++pulseCounter;
    }
}

void StasisXYControlView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto white = juce::Colour (0xffffffff);
    const auto e = engageStateParameter != nullptr ? HostParameter::getPlainValue (engageStateParameter) : 0.0f;

    XYControlView::paint (g);

    if (pulsing)
    {
        // The flash alpha swings between 0.2 and 0.6, one cycle about every 16 ticks.
        g.setColour (white.withAlpha ((std::cos (0.4f * (float) pulseCounter) + 1.0f) * 0.2f + 0.2f));
        g.fillRect (0.0f, 0.0f, w, h);
    }

    // The square is slightly larger while engaged: side h / 3.4 instead of h / 3.6.
    const auto d = e == 0.0f ? h / 3.6f : h / 3.4f;
    g.setColour (inactive ? white.withAlpha ((juce::uint8) 0x66) : white);
    g.fillRoundedRectangle ((w - d) / 2.0f, (h - d) / 2.0f, d, d, 0.1f * d);

    timeLabel->setText (e != 0.0f ? timeTextFor (yPosition) : juce::String(), juce::dontSendNotification);

    if (e == 1.0f)
    {
        const auto m = cornerMargin, W = curveBoxWidth, H = labelHeight;
        juce::Path box;
        box.startNewSubPath (m, h - m);
        box.lineTo (m + W, h - m);
        box.lineTo (m + W, h - H - m);
        box.lineTo (m, h - H - m);
        box.lineTo (m, h - m);

        const auto p = curveExponentFor (xPosition);

        for (int i = 0; i <= 40; ++i)
        {
            const auto t = (float) i / 40.0f;
            // After the box outline, the curve runs from the top-left corner (t 0) to the
            // bottom-right (t 1); exponent 5 keeps it near the top until late, and below 1 it
            // drops early.
            box.lineTo (m + t * W, h - H - m + H * std::pow (t, p));
        }

        g.setColour (white);
        g.strokePath (box, juce::PathStrokeType (1.5f * getLineThickness(), juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));
    }

    // Restores the clip when paint returns, so the pie clip applies only to the icon.
    juce::Graphics::ScopedSaveState saved (g);
    const juce::Point<float> centre (std::floor (w / 2.0f), std::floor (h / 2.0f));
    juce::Path pie;
    pie.startNewSubPath (centre);
    pie.lineTo (w / 2.0f, 0.0f);
    // JUCE arc angles run clockwise from 12 o'clock, so iconProgress 0.25 reveals the quarter from
    // 12 to 3.
    pie.addCentredArc (w / 2.0f, h / 2.0f, w / 2.0f, h / 2.0f, 0.0f, 0.0f,
                       iconProgress * juce::MathConstants<float>::twoPi, false);
    pie.lineTo (centre);
    pie.closeSubPath();
    g.reduceClipRegion (pie);

    if (iconPath.isEmpty())
        iconPath = createIconPath();

    g.setColour (inactive ? colour.withAlpha ((juce::uint8) 0x66) : colour);
    // The 100-unit frame is scaled to the full height and shifted to centre it horizontally.
    g.fillPath (iconPath, juce::AffineTransform::scale (h / 100.0f).translated ((w - h) / 2.0f, 0.0f));
}
