#pragma once

#include "UIView.h"

#include <atomic>

/**
    A vertical level bar for a value the kernel publishes as dB + 100 (floored
    at 0): the fraction v = 1.5 * (1 - (u - 20) / 80), clamped to 0..1, is 1 at
    and below about -53 dBFS and 0 from 0 dBFS up.

    By default the solid part hangs from the top edge (v of the height, so a
    silent input shows a full bar, the way a gain-reduction meter reads). With
    `inverted` the bar stands on the bottom edge and shows 1 - v: empty at
    silence, full near 0 dBFS, the way a level meter reads. With `twoBars` the
    view draws the first two published values (left and right channel) side by
    side.
*/
class PeakMeterView : public UIView
{
public:
    PeakMeterView() = default;

    void paint (juce::Graphics& g) override;

    /** The level fraction v of a published value (0 for NaN). */
    static float levelFraction (float published) noexcept;

    /** The solid bar of one published value inside a bar column (x, width) of the view. */
    juce::Rectangle<float> getBarRectangle (float published, int barX, int barWidth) const noexcept;

    /** The bar columns (x, width) of the current size: one, or two with twoBars. */
    std::vector<juce::Range<int>> getBarColumns() const;

    /** The kernel's output slot of the container's parameter (one value, or two with twoBars). */
    const std::atomic<float>* publishedValues = nullptr;
    /** The number of floats publishedValues holds (the second bar needs two). */
    int publishedCount = 1;
    float lastValue = -1.0f;
    float lastSecondValue = -1.0f;
    int frameCount = 0;

    bool twoBars = false;
    bool inverted = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakMeterView)
};
