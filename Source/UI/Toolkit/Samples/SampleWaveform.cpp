/*
 * Turns one lane's sample data into per-point peaks for the visible range and draws them.
 * updatePeaks must run after the samples, range, direction or point count change. It fills
 * positions, then either maxima with interpolated values or maxima and minima per window. paint
 * keeps the result in peakPath until pathDirty is set, draws it grey, then draws it again with a
 * gradient clipped to the highlight range.
 */
#include "SampleWaveform.h"

#include "DesignScale.h"
#include "VectorOps.h"
#include "Waveshaper.h"

#include <cmath>

SampleWaveform::SampleWaveform()
    : positions (pointCount, 0.0f), maxima (pointCount, 0.0f), minima (pointCount, 0.0f)
{
}

SampleWaveform::~SampleWaveform() = default;

void SampleWaveform::updatePeaks()
{
    if (samples == nullptr || sampleCount == 0 || pointCount == 0)
        return;

    positions.resize (pointCount);
    maxima.resize (pointCount);
    minima.resize (pointCount);

    const auto n = (float) sampleCount;
    // Samples per point: 48000 samples over the full range at 800 points gives 60.
    const auto step = (visibleEnd - visibleStart) * n / (float) pointCount;

    // Reversed, the positions run backward from the mirrored start, so the first point shows the
    // end of the sample.
    if (reversed)
        VectorOps::slope (positions.data(), pointCount, n * (1.0f - visibleStart), -step);
    else
        VectorOps::slope (positions.data(), pointCount, n * visibleStart, step);

    // Below two samples per point there is no window to take peaks from; the negated test also
    // sends a NaN step here.
    if (! (step >= 2.0f))
    {
        interpolated = true;
        // Only maxima is filled here, which is why paint then draws a line with no return along
        // the minima.
        interpolateTable (positions.data(), samples, sampleCount, maxima.data(), pointCount);
        return;
    }

    interpolated = false;
    const auto window = juce::jmin ((size_t) step, sampleCount);
    // The last start that still leaves a full window: 48000 samples with a window of 60 gives
    // 47940, where a reversed first position of 48000 is clamped.
    const auto lastStart = (float) (sampleCount - window);

    for (size_t i = 0; i < pointCount; ++i)
    {
        // Every window stays inside the data (a reversed range starts at the very end).
        const auto k = (size_t) juce::jlimit (0.0f, lastStart, std::floor (positions[i]));
        maxima[i] = VectorOps::max (samples + k, window);
        minima[i] = VectorOps::min (samples + k, window);
    }
}

void SampleWaveform::resized()
{
    pathDirty = true;
    repaint();
}

void SampleWaveform::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto count = juce::jmin (pointCount, maxima.size(), minima.size());

    if (count == 0)
        return;

    const auto mid = height * 0.5f;
    // Sample value to pixels: at gain 1 a value of 1 reaches the top edge and -1 the bottom.
    const auto f = mid * gain;
    const auto dx = (visibleEnd - visibleStart) * width / (float) pointCount;
    const auto x0 = width * visibleStart;

    // The path depends only on peaks, size and gain, so it is rebuilt only when one of those marks
    // it dirty.
    if (pathDirty)
    {
        pathDirty = false;
        peakPath.clear();
        peakPath.startNewSubPath (x0, mid - f * maxima[0]);

        for (size_t i = 1; i < count; ++i)
            peakPath.lineTo (x0 + (float) i * dx, mid - f * maxima[i]);

        if (! interpolated)
        {
            // Returns right to left along the minima, closing the band under the maxima.
            for (size_t i = count; i-- > 0;)
                peakPath.lineTo (x0 + (float) i * dx, mid - f * minima[i]);

            peakPath.closeSubPath();
        }
    }

    const juce::PathStrokeType stroke (getLineThickness(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    g.setColour (juce::Colour (0xff555555));

    if (! interpolated)
        g.fillPath (peakPath);

    g.strokePath (peakPath, stroke);

    // Everything after this draws only between highlightStart and highlightEnd; a reversed pair
    // gives zero width.
    g.reduceClipRegion ((int) (width * highlightStart), 0,
                        (int) (width * juce::jmax (highlightEnd - highlightStart, 0.0f)), getHeight());

    juce::ColourGradient gradient (juce::Colour (0xff00b8f8), 0.0f, mid - 0.2f * height,
                                   juce::Colour (0xff00b8f8), 0.0f, mid + 0.2f * height, false);
    gradient.addColour (0.5, juce::Colour (0xffeee2df));
    g.setGradientFill (gradient);

    if (! interpolated)
        g.fillPath (peakPath);

    g.strokePath (peakPath, stroke);
}
