/*
 * Draws the frames of a wavetable from a shared TableSource and sets two host parameters from the
 * mouse position. Two cached paths, framesPath for the 3D stack and currentPath for the selected
 * frame, are built lazily in paint and cleared when their inputs change. The table owner signals
 * through the tableChanged and redrawRequest flags, which this window resets after acting on them.
 */
#include "WavetableWindow.h"

#include "DesignScale.h"

#include <cmath>

WavetableWindow::WavetableWindow() = default;
WavetableWindow::~WavetableWindow() = default;

void WavetableWindow::clearCachedPaths()
{
    framesPath.clear();
    currentPath.clear();
}

void WavetableWindow::setMode3D (bool shouldBe3D)
{
    is3D = shouldBe3D;

    // With a table owner, its flag makes the next updateFromSources clear both paths and re-read
    // the frame count.
    if (source.tableChanged != nullptr)
        *source.tableChanged = true;
    else
        clearCachedPaths();   // no table owner: redraw at once

    repaint();
}

bool WavetableWindow::updateFromSources()
{
    auto changed = false;

    if (source.tableChanged != nullptr && *source.tableChanged)
    {
        framesPath.clear();
        currentPath.clear();
        // The frame count is at least 1 even if the source reports 0 or less; with 10 frames and
        // maxFrames 6, six are drawn.
        frameCount = (size_t) juce::jmax (source.frameCountSource != nullptr ? *source.frameCountSource : 1, 1);
        drawnFrames = juce::jmin (frameCount, maxFrames);
        *source.tableChanged = false;
        changed = true;
    }

    if (firstOutput != nullptr && *firstOutput != lastFirstValue)
    {
        currentPath.clear();
        lastFirstValue = *firstOutput;
        changed = true;
    }

    // A change of the second value clears the stack as well as the current frame; the first value
    // clears only the current frame.
    if (secondOutput != nullptr && *secondOutput != lastSecondValue)
    {
        currentPath.clear();
        framesPath.clear();
        lastSecondValue = *secondOutput;
        changed = true;
    }

    if (source.redrawRequest != nullptr && *source.redrawRequest)
    {
        clearCachedPaths();
        *source.redrawRequest = false;
        changed = true;
    }

    if (changed)
        repaint();

    return changed;
}

std::vector<float> WavetableWindow::stackPositions (size_t drawn)
{
    std::vector<float> positions;
    // Positions are evenly spaced from 0 to 1: 4 frames give 0, 1/3, 2/3, 1; 0 or 1 frames give
    // only 0, as step 2 ends the loop.
    const auto step = drawn <= 1 ? 2.0f : 1.0f / (float) (drawn - 1);

    // p is summed in float; a little slack keeps the last frame when the sum rounds above 1.
    for (float p = 0.0f; p <= 1.0f + 1.0e-5f && positions.size() < juce::jmax (drawn, (size_t) 1); p += step)
        positions.push_back (juce::jmin (p, 1.0f));

    return positions;
}

void WavetableWindow::addFrameCurve (juce::Path& path, float position) const
{
    if (source.tableSamples == nullptr || frameLength == 0 || frameCount == 0)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Never read past the frames the owner says the table holds, even before it raises tableChanged.
    const auto available = source.frameCountSource != nullptr ? (size_t) juce::jmax (*source.frameCountSource, 1) : frameCount;
    const auto f = juce::jmin (frameCount, available);
    const auto n = frameLength;
    const auto d = (float) drawnFrames;

    // The position maps to a fractional frame: with 5 frames and position 0.6, x is 2.4, so each
    // sample blends 60% of frame 2 with 40% of frame 3, and depth is 0.4.
    const auto x = (float) (f - 1) * juce::jlimit (0.0f, 1.0f, position);
    const auto lo = juce::jmin ((size_t) std::floor (x), f - 1);
    const auto hi = juce::jmin ((size_t) std::ceil (x), f - 1);
    const auto t = x - (float) lo;
    const auto depth = f == 1 ? 0.5f : 1.0f - x / (float) (f - 1);

    // In 3D, depth 1 (first frame) puts the baseline lowest, at (d + 1) / (d + 2) of the height,
    // and depth 0 highest, at 1 / (d + 2); with d 6 and depth 0.4 it is 0.425.
    const auto base = is3D ? (d * depth + 1.0f) / (d + 2.0f) : 0.5f;
    const auto scale = is3D ? 0.38f / d : 0.45f;
    const auto* s = source.tableSamples;

    for (size_t j = 0; j < n; ++j)
    {
        const auto v = (1.0f - t) * s[lo * n + j] + t * s[hi * n + j];
        const juce::Point<float> point ((float) j / (float) n * w, (base - v * scale) * h);

        if (j == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
}

void WavetableWindow::paint (juce::Graphics& g)
{
    const auto lt = getLineThickness();

    if (is3D)
    {
        if (framesPath.isEmpty())
            for (auto p : stackPositions (drawnFrames))
                addFrameCurve (framesPath, p);

        g.setColour (colour);
        g.strokePath (framesPath, juce::PathStrokeType (lt));
    }

    // The background goes over the stack but under the current frame, which is stroked white at
    // 1.5 times the line thickness.
    paintBackground (g);

    if (currentPath.isEmpty())
        addFrameCurve (currentPath, lastFirstValue);

    g.setColour (juce::Colour (0xffffffff));
    g.strokePath (currentPath, juce::PathStrokeType (1.5f * lt));

    g.drawRect (getLocalBounds().toFloat(), 0.5f * lt);
}

void WavetableWindow::resized()
{
    clearCachedPaths();
}

void WavetableWindow::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    gesture.begin (state);
    mouseDrag (event);
}

void WavetableWindow::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || getWidth() <= 0 || getHeight() <= 0)
        return;

    // Height sets the first parameter from 100 at the top to 0 at the bottom; x sets the second
    // from -100 to +100, so x 150 of width 200 gives 50.
    gesture.assignSnapped (firstRangedParameter, (1.0f - event.position.y / (float) getHeight()) * 100.0f);
    gesture.assignSnapped (secondRangedParameter, event.position.x * 200.0f / (float) getWidth() - 100.0f);
}

void WavetableWindow::mouseUp (const juce::MouseEvent&)
{
    gesture.end();
}
