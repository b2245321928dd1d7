#pragma once

#include "WavetableWindow.h"

/**
    The table waveshaper's window: a wavetable window that starts in 2D, draws
    at most five frames in 3D, draws a grid (centre and quarter lines) behind
    the current frame in 2D, and honours its table owner's redraw request.
*/
class TableWaveshaperWindow : public WavetableWindow
{
public:
    TableWaveshaperWindow();
    ~TableWaveshaperWindow() override;

    juce::Path gridPath;
    float centreX = 0, centreY = 0, quarterLeft = 0, quarterRight = 0, quarterBottom = 0, quarterTop = 0;

protected:
    void paintBackground (juce::Graphics&) override;
    void clearCachedPaths() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableWaveshaperWindow)
};
