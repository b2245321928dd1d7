/*
 * Paints one band strip and turns pointer positions into threshold hits. Levels map to y through
 * levelRange; the threshold lines come from the host parameters the container sets, and the zones,
 * ratio lines, output bar and input marker are laid out by small getters that paint calls in turn.
 * mouseMove and thresholdsAt share zoneOf, so the line that thickens under the pointer is the one
 * a press would pick. Display flags are read through nullable pointers with fallbacks.
 */
#include "MultibandCompressorBandView.h"

#include "DesignScale.h"
#include "HostParameter.h"

#include <cmath>

namespace
{
    const juce::Colour white (0xffffffff);
    const juce::Colour ratioLineColour (0xffeee2df);
    const juce::Colour inputMarkerColour (0xffffa600);
    const juce::Colour defaultAccent (0xff00b8f8);
}

MultibandCompressorBandView::MultibandCompressorBandView()
    : dimmedMeterColour (juce::Colour (0xffeee2df).darker (0.4f)),
      aboveZoneColour (defaultAccent.darker (0.4f)),
      belowZoneColour (defaultAccent.brighter (0.4f))
{
}

MultibandCompressorBandView::~MultibandCompressorBandView() = default;

float MultibandCompressorBandView::levelAtY (float y) const noexcept
{
    const float h = (float) getHeight();

    // A view with no height yet reports the bottom of the scale rather than dividing by zero.
    if (h <= 0.0f)
        return -levelRange;

    // The formula reduces to -y / h * levelRange; with a range of 60, y at half the height gives
    // -30, and points above or below the view are clamped to 0 or -60.
    return juce::jlimit (-levelRange, 0.0f, (1.0f - y / h) * levelRange - levelRange);
}

MultibandCompressorBandView::Zone MultibandCompressorBandView::zoneOf (float level) const
{
    const float a = HostParameter::getPlainValue (aboveThresholdParameter);
    const float b = HostParameter::getPlainValue (belowThresholdParameter);

    // The above threshold is tested first with a 3 dB margin: with thresholds at -10 and -40, a
    // level of -12 is above, -25 between and -42 below; when the thresholds are within 6 dB, a
    // level near both counts as above.
    if (level > a || std::abs (level - a) < 3.0f)
        return Zone::above;

    if (level < b || std::abs (level - b) < 3.0f)
        return Zone::below;

    return Zone::between;
}

float MultibandCompressorBandView::getAboveThresholdY() const
{
    return (1.0f - levelToProportion (aboveThresholdParameter != nullptr ? HostParameter::getPlainValue (aboveThresholdParameter) : -levelRange))
             * (float) getHeight();
}

float MultibandCompressorBandView::getBelowThresholdY() const
{
    return (1.0f - levelToProportion (belowThresholdParameter != nullptr ? HostParameter::getPlainValue (belowThresholdParameter) : -levelRange))
             * (float) getHeight();
}

std::vector<float> MultibandCompressorBandView::getRatioLineYs (bool aboveZone) const
{
    std::vector<float> ys;
    auto* ratioParameter = aboveZone ? aboveRatioParameter : belowRatioParameter;

    if (ratioParameter == nullptr)
        return ys;

    const float r = HostParameter::getPlainValue (ratioParameter);

    // Rejects zero, negative and NaN ratios before they are used as divisors.
    if (! (r > 0.0f))
        return ys;

    const float h = (float) getHeight();
    const float y = aboveZone ? getAboveThresholdY() : getBelowThresholdY();

    for (int d = 1; (float) d <= ratioLineCount; ++d)
    {
        // Above the threshold the lines step toward the top by y / r; below it they step toward
        // the bottom by (h - y) / r. With h 300, y 100 and r 4, the above lines are 75, 50, 25, 0
        // and then out of view; the below lines are 150, 200, 250, 300.
        const float lineY = aboveZone ? y - y / r * (float) d
                                      : (h - y) / r * (float) d + y;

        // Lines within half a pixel of an edge are drawn on it (host values are quantised).
        if (lineY >= -0.5f && lineY <= h + 0.5f)
            ys.push_back (lineY);
    }

    return ys;
}

juce::Rectangle<float> MultibandCompressorBandView::getOutputBar() const
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float a = 8.0f * getLineThickness();
    const float p = levelToProportion (outputLevel);
    // The bar is eight line thicknesses wide, centred, and rises from the bottom to the output
    // level.
    return { (w - a) / 2.0f, (1.0f - p) * h, a, p * h };
}

juce::Rectangle<float> MultibandCompressorBandView::getInputMarker() const
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float a = 8.0f * getLineThickness();
    const float p = levelToProportion (inputLevel);
    // Unlike the bar, the marker is only two line thicknesses tall, with its top edge at the input
    // level.
    return { (w - a) / 2.0f, (1.0f - p) * h, a, 2.0f * getLineThickness() };
}

juce::Colour MultibandCompressorBandView::zoneColour (juce::Colour base) const
{
    const float alpha = flag (zonesFaint, false) ? faintZoneAlpha : zoneAlpha;

    if (alpha <= 0.0f)
        return base.withAlpha ((juce::uint8) 0);

    if (alpha >= 1.0f)
        return base.withAlpha ((juce::uint8) 255);

    // Values in between are scaled and rounded: the default 0.4 gives 102 and the faint 0.1 gives
    // 26.
    return base.withAlpha ((juce::uint8) juce::roundToInt (alpha * 255.0f));
}

void MultibandCompressorBandView::paint (juce::Graphics& g)
{
    const float W = (float) getWidth();
    const float H = (float) getHeight();
    const float lineThickness = getLineThickness();
    const bool faint = flag (zonesFaint, false);
    const bool ratioLines = flag (ratioLinesShown, false);
    // An inactive view draws its threshold lines at half opacity and, further down, skips the
    // meters altogether.
    const auto lineColour = inactive ? white.withAlpha ((juce::uint8) 128) : white;

    auto drawRatioLines = [&] (bool aboveZone)
    {
        if (! ratioLines)
            return;

        // The lines run outward from the threshold and only those past the view's edge are
        // dropped, so the d-th y is still the d-th line (its alpha falls with d).
        int d = 0;

        for (const auto lineY : getRatioLineYs (aboveZone))
        {
            ++d;
            // The first line gets 0.8 (0.4 when faint), the second half of that, the third a third
            // of it.
            g.setColour (ratioLineColour.withAlpha ((faint ? 0.4f : 0.8f) / (float) d));
            g.drawLine (0.0f, lineY, W, lineY, 0.5f * getHalfLineThickness());
        }
    };

    // Zones are filled before the meters so the bar and marker are drawn over them; the border is
    // drawn last.
    if (flag (zonesShown, true))
    {
        if (flag (aboveShown, true) && aboveThresholdParameter != nullptr)
        {
            const float y = getAboveThresholdY();
            g.setColour (zoneColour (aboveZoneColour));
            g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, W, y));
            g.setColour (lineColour);
            g.drawLine (0.0f, y, W, y, aboveHovered && ! inactive ? 2.0f * lineThickness : lineThickness);
            drawRatioLines (true);
        }

        if (flag (belowShown, true) && belowThresholdParameter != nullptr)
        {
            const float y = getBelowThresholdY();
            g.setColour (zoneColour (belowZoneColour));
            g.fillRect (juce::Rectangle<float> (0.0f, y, W, H - y));
            g.setColour (lineColour);
            g.drawLine (0.0f, y, W, y, belowHovered && ! inactive ? 2.0f * lineThickness : lineThickness);
            drawRatioLines (false);
        }
    }

    if (! inactive)
    {
        const bool dimmed = flag (meterDimmed, false);
        g.setColour (dimmed ? dimmedMeterColour : meterColour);
        g.fillRect (getOutputBar());
        g.setColour (dimmed ? inputMarkerColour.withAlpha ((juce::uint8) 128) : inputMarkerColour);
        g.fillRect (getInputMarker());
    }

    g.setColour (white);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), 0.5f * lineThickness);
}

//==============================================================================
void MultibandCompressorBandView::mouseMove (const juce::MouseEvent& event)
{
    const bool wasAbove = aboveHovered, wasBelow = belowHovered;

    switch (zoneOf (levelAtY ((float) event.y)))
    {
        case Zone::above:   aboveHovered = true;  belowHovered = false; break;
        case Zone::below:   aboveHovered = false; belowHovered = true;  break;
        // Between the thresholds both lines count as hovered, so both are drawn thick.
        case Zone::between: aboveHovered = true;  belowHovered = true;  break;
    }

    // Repaints only when the hover state changed, not on every move.
    if (wasAbove != aboveHovered || wasBelow != belowHovered)
        repaint();
}

void MultibandCompressorBandView::mouseExit (const juce::MouseEvent&)
{
    if (aboveHovered || belowHovered)
    {
        aboveHovered = belowHovered = false;
        repaint();
    }
}

std::vector<juce::RangedAudioParameter*> MultibandCompressorBandView::thresholdsAt (float y) const
{
    switch (zoneOf (levelAtY (y)))
    {
        case Zone::above:   return { aboveThresholdParameter };
        case Zone::below:   return { belowThresholdParameter };
        case Zone::between: break;
    }

    // Between the thresholds the choice is left to the base class.
    return ThresholdView::thresholdsAt (y);
}
