/*
 * Plots a waveshaper's transfer curve and lets a drag edit two bound parameters. shapeOutput
 * evaluates one of twelve shapes for an input, and curvePoints samples it across plus and minus
 * displayRange. paint maps those points to pixels over a cached grid, with an optional level line.
 * The press handler records both parameters' values, so each drag sets them relative to where it
 * began, inside one gesture.
 */
#include "WaveshaperWindow.h"

#include "DesignScale.h"
#include "HostParameter.h"

#include <cmath>

WaveshaperWindow::WaveshaperWindow() = default;
WaveshaperWindow::~WaveshaperWindow() = default;

float WaveshaperWindow::shapeOutput (int shape, float x) const noexcept
{
    // clip pins the output to -1 or 1 outside -1..1. even returns 1 there, for shapes whose value
    // at plus and minus 1 is 1.
    const auto clip = [x] (float inside) { return x < -1.0f ? -1.0f : x > 1.0f ? 1.0f : inside; };
    const auto even = [x] (float inside) { return (x < -1.0f || x > 1.0f) ? 1.0f : inside; };
    float y = 0.0f;

    switch (shape)
    {
        case 0: y = clip (x); break;
        case 1: y = clip (1.5f * (x - x * x * x * 0.33333334f)); break;
        // k is 0.5 at drive 0 and 10.5 at drive 1. Dividing by tanh(k) makes x = 1 give exactly 1.
        case 2: { const auto k = 10.0f * drive + 0.5f; y = std::tanh (k * x) / std::tanh (k); break; }
        case 3: { const auto k = 10.0f * drive + 0.5f; y = x > 0.0f ? 1.0f - std::exp (-k * x) : std::exp (k * x) - 1.0f; break; }
        case 4: y = std::sin (x * juce::MathConstants<float>::pi * 0.5f); break;
        case 5: y = even (2.0f * x * x - 1.0f); break;
        case 6: y = clip (4.0f * x * x * x - 3.0f * x); break;
        case 7: y = even (8.0f * x * x * x * x - 8.0f * x * x + 1.0f); break;
        case 8: y = clip (16.0f * std::pow (x, 5.0f) - 20.0f * x * x * x + 5.0f * x); break;
        // This is the same curve as SimpleCurveView::curveOutput with s = b, since (1 - b) x
        // equals x - x b. Drive 1 gives b = -0.98, which bends the curve above the diagonal.
        case 9: { const auto b = -0.98f * drive; y = (1.0f - b) * x / (b - 2.0f * b * std::abs (x) + 1.0f); break; }
        case 10:
        {
            const auto e = 1.0f - 0.75f * drive;
            // Returns before the fold term, and the power is mirrored for negative inputs. With
            // drive 1, e = 0.25, so x = 0.0625 gives 0.5.
            return x >= 0.0f ? std::pow (x, e) : -std::pow (-x, e);
        }
        case 11:
        {
            const auto k = 4.0f * drive + 1.0f;
            const auto a = std::atan (2.0);
            const auto t = 1.0f - (float) ((std::atan (2.0 * x + 1.0) / a + 1.0) * 0.15 * drive);
            auto out = t * std::atan (k * x) / ((0.1f * drive + 1.0f) * std::atan (k));

            // Also returns without the fold term. The cosine bump is added only for x from 0 to
            // 33% of displayRange, which is 0.528 at the default 1.6.
            if (x >= 0.0f && x <= 33.0f * displayRange / 100.0f + 1.0e-6f)
                out += (float) ((1.0 - std::cos (6.0 * x * juce::MathConstants<double>::pi / (double) 1.6f))
                                * (double) 0.26f * drive);
            return out;
        }
        default: return 0.0f;
    }

    // Shapes 0 to 9 get the fold term. With foldAmount 0, the output is y unchanged.
    return y + 0.3f * foldAmount * std::sin ((5.0f * foldRate + 0.1f) * 15.707964f * y);
}

std::vector<juce::Point<float>> WaveshaperWindow::curvePoints() const
{
    std::vector<juce::Point<float>> points;
    const auto r = displayRange;

    // An unknown shape gives no points, so paint draws a straight line from (0, unitBottom) to (w,
    // unitTop).
    if (shapeType < 0 || shapeType >= shapeCount)
        return points;

    // Shape 10 is sampled in two runs, -r to -r/100 and then 0 to r. This gives the same 201
    // inputs as the general loop, with x = 0 evaluated on the positive side.
    if (shapeType == 10)
    {
        for (int n = 100; n >= 1; --n)
        {
            const auto x = -((float) n * r / 100.0f);
            points.push_back ({ x, shapeOutput (10, x) });
        }

        for (int i = 0; i <= 100; ++i)
        {
            const auto x = (float) i * r / 100.0f;
            points.push_back ({ x, shapeOutput (10, x) });
        }

        return points;
    }

    // Samples 201 evenly spaced inputs from -r to r in steps of r/100, which is a step of 0.016
    // when r = 1.6.
    for (int i = -100; i <= 100; ++i)
    {
        const auto x = (float) i * r / 100.0f;
        points.push_back ({ x, shapeOutput (shapeType, x) });
    }

    return points;
}

void WaveshaperWindow::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto r = displayRange;
    const auto lt = getLineThickness();

    centreX = w * 0.5f;
    centreY = h * 0.5f;
    // One output unit spans w / (2r) pixels across and h / (2r) pixels up. With w = 320 and r =
    // 1.6 that is 100 pixels, so unitLeft is 60 and unitRight is 260.
    unitLeft = centreX - w / (2.0f * r);
    unitRight = centreX + w / (2.0f * r);
    unitBottom = centreY + h / (2.0f * r);
    unitTop = centreY - h / (2.0f * r);

    // The grid is built once and reused until resized clears it.
    if (gridPath.isEmpty())
    {
        const auto vertical = [this, h] (float x) { gridPath.startNewSubPath (x, 0.0f); gridPath.lineTo (x, h); };
        const auto horizontal = [this, w] (float y) { gridPath.startNewSubPath (0.0f, y); gridPath.lineTo (w, y); };
        vertical (centreX);
        horizontal (centreY);
        vertical (unitLeft);
        horizontal (unitBottom);
        vertical (unitRight);
        horizontal (unitTop);
    }

    g.setColour (juce::Colour (0xff808080));
    g.strokePath (gridPath, juce::PathStrokeType (0.5f * lt));

    // The level line is drawn whenever a first host parameter is bound, placed level output units
    // above the centre.
    if (firstRangedParameter != nullptr)
    {
        levelPath.clear();
        const auto y = centreY - level * h / (2.0f * r);
        levelPath.startNewSubPath (0.0f, y);
        levelPath.lineTo (w, y);
        g.setColour (juce::Colour (0xffffffff));
        g.strokePath (levelPath, juce::PathStrokeType (lt));
    }

    curvePath.clear();
    // The path starts and ends at unit-line points on the left and right edges, outside the
    // sampled points, so the curve always reaches the window's sides.
    curvePath.startNewSubPath (0.0f, unitBottom);

    for (const auto& p : curvePoints())
        curvePath.lineTo (centreX + w * p.x / (2.0f * r), centreY - h * p.y / (2.0f * r));

    curvePath.lineTo (w, unitTop);

    g.setColour (curveInactive ? curveColour.withAlpha ((juce::uint8) 0x66) : curveColour);
    g.strokePath (curvePath, juce::PathStrokeType (1.5f * lt, juce::PathStrokeType::curved,
                                                   juce::PathStrokeType::rounded));

    g.setColour (juce::Colour (0xffffffff));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 0.5f * lt);
}

void WaveshaperWindow::resized()
{
    // Dropping the cached paths makes the next paint rebuild the grid for the new size. The level
    // and curve paths are cleared and rebuilt on every paint anyway.
    gridPath.clear();
    levelPath.clear();
    curvePath.clear();
}

void WaveshaperWindow::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    // The gesture opens on every left press, matching the unconditional end in mouseUp. The press
    // values are captured only when both parameters are bound.
    gesture.begin (state);

    if (firstRangedParameter != nullptr && secondRangedParameter != nullptr)
    {
        pressPosition = event.getPosition();
        pressFirstValue = HostParameter::getPlainValue (firstRangedParameter);
        pressSecondValue = HostParameter::getPlainValue (secondRangedParameter);
    }
}

void WaveshaperWindow::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || firstRangedParameter == nullptr || secondRangedParameter == nullptr)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto r = displayRange;

    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto position = event.getPosition();
    // Moving up by h / (2r) pixels, one output unit, raises the first parameter by 100, and moving
    // right by w / r pixels raises the second by 1. With a 320 x 320 window and r = 1.6, dragging
    // 50 up adds 50 to the first, and dragging 100 right adds 0.5 to the second.
    gesture.assignSnapped (firstRangedParameter,
                           pressFirstValue - ((float) (position.y - pressPosition.y) / (h / (2.0f * r))) * 100.0f);
    gesture.assignSnapped (secondRangedParameter, pressSecondValue + (float) (position.x - pressPosition.x) / (w / r));
}

void WaveshaperWindow::mouseUp (const juce::MouseEvent&)
{
    // Closes the gesture opened in mouseDown, so the whole drag becomes one undo step.
    gesture.end();
}
