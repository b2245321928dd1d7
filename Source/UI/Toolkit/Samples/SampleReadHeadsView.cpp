/*
 * Paints the full-height read-head lines first and the lane dots over them, each in white at its
 * own alpha.
 */
#include "SampleReadHeadsView.h"

#include "DesignScale.h"

SampleReadHeadsView::SampleReadHeadsView() = default;
SampleReadHeadsView::~SampleReadHeadsView() = default;

juce::Colour SampleReadHeadsView::whiteAt (float alpha) noexcept
{
    // For example, 0.2 gives 51, and values at or beyond the ends give 0 or 255.
    const auto a = alpha <= 0.0f ? 0 : alpha >= 1.0f ? 255 : juce::roundToInt (alpha * 255.0f);
    return juce::Colour (0xffffffff).withAlpha ((juce::uint8) a);
}

void SampleReadHeadsView::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    for (const auto& line : readHeadLines)
    {
        g.setColour (whiteAt (line.alpha));
        g.drawLine (width * line.position, 0.0f, width * line.position, height, getLineThickness() * 1.5f);
    }

    // With no lanes no dot has a place, and the division below needs a non-zero count.
    if (laneCount == 0)
        return;

    const auto laneHeight = (float) (getHeight() / (int) laneCount);
    const auto d = getLineThickness() * 10.0f;

    for (const auto& dot : readHeadDots)
    {
        // The lane height comes from integer division: a 101-pixel view with 2 lanes has 50-pixel
        // lanes, and lane 1 with offset -1 is centred at 75 - 20 = 55.
        const auto cy = ((float) dot.lane + 0.5f) * laneHeight + dot.offset * laneHeight * 0.4f;
        const auto cx = width * dot.position;
        g.setColour (whiteAt (dot.alpha));
        g.fillEllipse (cx - d * 0.5f, cy - d * 0.5f, d, d);
    }
}
