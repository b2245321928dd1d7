/*
 * Specialises WavetableWindow for the table waveshaper: it draws at most five frames, starts in
 * 2D, and draws a cached grid behind the frame in 2D. The grid path is built on the first 2D paint
 * and kept until clearCachedPaths empties it.
 */
#include "TableWaveshaperWindow.h"

#include "DesignScale.h"

TableWaveshaperWindow::TableWaveshaperWindow()
{
    maxFrames = 5;
    is3D = false;
}

TableWaveshaperWindow::~TableWaveshaperWindow() = default;

void TableWaveshaperWindow::clearCachedPaths()
{
    WavetableWindow::clearCachedPaths();
    // Clearing the grid here makes the next 2D paint rebuild it at the current size.
    gridPath.clear();
}

void TableWaveshaperWindow::paintBackground (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The guide coordinates are updated on every call, in 3D too. For a 200-pixel width, centreX
    // is 100 and the quarter lines sit at 50 and 150.
    centreX = w * 0.5f;
    quarterLeft = centreX - 0.25f * w;
    quarterRight = centreX + 0.25f * w;
    centreY = h * 0.5f;
    quarterBottom = centreY + 0.25f * h;
    quarterTop = centreY - 0.25f * h;

    if (is3D)
        return;

    if (gridPath.isEmpty())
    {
        const auto vertical = [this, h] (float x) { gridPath.startNewSubPath (x, 0.0f); gridPath.lineTo (x, h); };
        const auto horizontal = [this, w] (float y) { gridPath.startNewSubPath (0.0f, y); gridPath.lineTo (w, y); };
        vertical (centreX);
        horizontal (centreY);
        horizontal (quarterTop);
        horizontal (quarterBottom);
        vertical (quarterLeft);
        vertical (quarterRight);
    }

    g.setColour (juce::Colour (0xff808080));
    g.strokePath (gridPath, juce::PathStrokeType (0.5f * getLineThickness()));
}
