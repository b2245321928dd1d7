#pragma once

#include "UIView.h"

#include <vector>

/**
    One channel of the sample display: the peaks of the visible range over
    pointCount points, grey everywhere and drawn again with the accent-to-light
    gradient between the start and end positions.

    Peaks: with at least 2 samples per point each point shows the maximum and
    minimum of its window of samples (a filled band); below that the samples
    are interpolated at the points (a line only). Windows are kept inside the
    sample data, forward or reversed. Without sample data the lane is a flat
    line at mid-height.

    The sample pointer and length are supplied by whoever owns the data; it
    then marks the lane pathDirty and repaintPending.
*/
class SampleWaveform : public UIView
{
public:
    SampleWaveform();
    ~SampleWaveform() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Recomputes positions, maxima and minima for the visible range. */
    void updatePeaks();

    const float* samples = nullptr;
    size_t sampleCount = 0;
    float gain = 1.0f;
    bool reversed = false;
    size_t pointCount = 800;
    std::vector<float> positions, maxima, minima;
    bool interpolated = false;
    float visibleStart = 0.0f, visibleEnd = 1.0f;
    float highlightStart = 0.0f, highlightEnd = 1.0f;
    juce::Path peakPath;
    bool repaintPending = false;
    bool pathDirty = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleWaveform)
};
