/*
 * Draws one or two vertical bars from published levels read straight from the atomics the
 * container points at. getBarColumns splits the width, levelFraction maps each value to a share of
 * the height, getBarRectangle places the filled part, and paint puts a faint full-height
 * background behind each bar.
 */
#include "PeakMeterView.h"

#include <cmath>

float PeakMeterView::levelFraction (float published) noexcept
{
    if (std::isnan (published))
        return 0.0f;

    // 20 maps to 1.5 and is clamped to 1; 60 gives 0.75 and 100 gives 0. Any value at or below
    // about 46.7 fills the bar.
    const double v = 1.5 * (1.0 - ((double) published - 20.0) / 80.0);
    return (float) juce::jlimit (0.0, 1.0, v);
}

std::vector<juce::Range<int>> PeakMeterView::getBarColumns() const
{
    const int width = getWidth();

    if (! twoBars)
    {
        const int b = (int) ((float) width * 0.6f);
        return { juce::Range<int>::withStartAndLength ((width - b) / 2, b) };
    }

    // Two bars of the same total width, with a gap of a fifth of a bar between them.
    const int total = (int) ((float) width * 0.6f);
    const int gap = std::max (1, total / 11);
    const int b = std::max (0, (total - gap) / 2);
    // With a width of 100 the two bars are 27 wide with a gap of 5, spanning 20 to 47 and 52 to
    // 79.
    const int x = (width - (2 * b + gap)) / 2;
    return { juce::Range<int>::withStartAndLength (x, b), juce::Range<int>::withStartAndLength (x + b + gap, b) };
}

juce::Rectangle<float> PeakMeterView::getBarRectangle (float published, int barX, int barWidth) const noexcept
{
    const float h = (float) getHeight();
    const float v = levelFraction (published);

    // Inverted, the filled part grows up from the bottom by the complement of the fraction.
    if (inverted)
    {
        const float shown = h * (1.0f - v);
        return { (float) barX, h - shown, (float) barWidth, shown };
    }

    return { (float) barX, 0.0f, (float) barWidth, h * v };
}

void PeakMeterView::paint (juce::Graphics& g)
{
    const auto columns = getBarColumns();
    const float h = (float) getHeight();

    for (size_t i = 0; i < columns.size(); ++i)
    {
        const auto column = columns[i];
        g.setColour (colour.withAlpha ((juce::uint8) 0x26));
        g.fillRect (juce::Rectangle<float> ((float) column.getStart(), 0.0f, (float) column.getLength(), h));

        // Before the container is attached there is nothing published: the level of 0.
        float published = 0.0f;

        // When the slot holds fewer values than there are bars, the remaining bars show the first
        // value.
        if (publishedValues != nullptr && (int) i < publishedCount)
            published = publishedValues[i].load (std::memory_order_relaxed);
        else if (publishedValues != nullptr)
            published = publishedValues[0].load (std::memory_order_relaxed);

        g.setColour (colour);
        g.fillRect (getBarRectangle (published, column.getStart(), column.getLength()));
    }
}
