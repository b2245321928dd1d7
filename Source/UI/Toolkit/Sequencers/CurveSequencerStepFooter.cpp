/*
 * Paints a footer strip filled with the step colour, with a white icon of the step's shape stroked
 * over it. buildIcon places every icon in a centred box spanning a quarter to three quarters of
 * the height. The box is c wide, at most half the width, and its arc caps have radius c / 5.
 */
#include "CurveSequencerStepFooter.h"

#include "DesignScale.h"

#include <cmath>

CurveSequencerStepFooter::CurveSequencerStepFooter()
{
    setInterceptsMouseClicks (false, false);
}

CurveSequencerStepFooter::~CurveSequencerStepFooter() = default;

juce::Path CurveSequencerStepFooter::buildIcon (int shape, float w, float h)
{
    const auto pi = juce::MathConstants<float>::pi;
    // With w = 40 and h = 20: t = 5, u = 15, m = 10, c = min(15, 20) = 15, r = 3, x0 = 12.5 and x1
    // = 27.5.
    const auto t = 0.25f * h, u = 0.75f * h, m = 0.5f * h;
    const auto c = juce::jmin (1.5f * (u - t), 0.5f * w);
    const auto r = c / 5.0f;
    const auto x0 = (w - c) / 2.0f, x1 = x0 + c;

    juce::Path icon;

    // Shape 0 draws up, across and down. Shape 1 draws a level line between arc caps, 2 a rising
    // diagonal and 3 a falling one. Shape 4 draws an eased rise between caps, and any other number
    // gives an empty path.
    switch (shape)
    {
        case 0:
            icon.startNewSubPath (x0, u);
            icon.lineTo (x0, t);
            icon.lineTo (x1, t);
            icon.lineTo (x1, u);
            break;
        case 1:
            // Angles run clockwise from twelve o'clock, so 0 to −π is the left half-circle at x0
            // and π to 0 the right half-circle at x1. Each arc starts its own subpath.
            icon.addCentredArc (x0, m, r, r, 0.0f, 0.0f, -pi, true);
            icon.addCentredArc (x1, m, r, r, 0.0f, pi, 0.0f, true);
            icon.startNewSubPath (x1, m);
            icon.lineTo (x0, m);
            break;
        case 2:
            icon.startNewSubPath (x0, u);
            icon.lineTo (x1, t);
            break;
        case 3:
            icon.startNewSubPath (x0, t);
            icon.lineTo (x1, u);
            break;
        case 4:
            icon.addCentredArc (x0, u, r, r, 0.0f, 0.0f, -pi, true);
            icon.addCentredArc (x1, t, r, r, 0.0f, pi, 0.0f, true);
            icon.startNewSubPath (x0, u);

            // Eleven points ease from the bottom (u) to the top (t) with the same sine blend the
            // step's smooth curve uses.
            for (int i = 0; i <= 10; ++i)
            {
                const auto k = (float) i / 10.0f;
                const auto s = std::sin (k * pi - pi / 2.0f) * 0.5f + 0.5f;
                icon.lineTo (x0 + k * c, u + (t - u) * s);
            }

            icon.lineTo (x1, t);
            break;
        default:
            break;
    }

    return icon;
}

void CurveSequencerStepFooter::paint (juce::Graphics& g)
{
    // An inactive footer fills at alpha 0x33 and strokes its icon at alpha 0x66.
    g.fillAll (inactive ? colour.withAlpha ((juce::uint8) 0x33) : colour);
    g.setColour (juce::Colour (inactive ? 0x66ffffffu : 0xffffffffu));
    g.strokePath (buildIcon (shape, (float) getWidth(), (float) getHeight()),
                  juce::PathStrokeType (getLineThickness(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
