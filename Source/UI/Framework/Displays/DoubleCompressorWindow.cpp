/*
 * Turns one band's thresholds, ratio inverses, knee and input level into a drawn compressor
 * transfer curve. updateShownValues copies the shared inputs and the host thresholds into plain
 * shown fields and reports whether any of them differed. createTransferPath and paint read only
 * those shown fields, so one repaint never mixes old and new inputs. paint strokes the curve over
 * the identity line, then closes the same path along the bottom edge and uses it as a clip for the
 * input-level fill.
 */
#include "DoubleCompressorWindow.h"

#include "CompressorWindow.h"
#include "DesignScale.h"
#include "HostParameter.h"

#include <cmath>

namespace
{
    const juce::Colour white (0xffffffff);

    juce::PathStrokeType strokeOf (float thickness)
    {
        return juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    }
}

DoubleCompressorWindow::~DoubleCompressorWindow() = default;

// The flag is reset first and set by any differing input, so the result is true only when this
// call copied something new. When a threshold parameter is null, its shown value keeps whatever it
// held before.
bool DoubleCompressorWindow::updateShownValues()
{
    changed = false;

    auto take = [this] (auto& shown, auto source)
    {
        if (shown != source)
        {
            shown = source;
            changed = true;
        }
    };

    if (aboveThresholdParameter != nullptr)
        take (shownAboveThreshold, HostParameter::getPlainValue (aboveThresholdParameter));

    take (shownAboveRatioInverse, aboveRatioInverse.get());

    if (belowThresholdParameter != nullptr)
        take (shownBelowThreshold, HostParameter::getPlainValue (belowThresholdParameter));

    take (shownBelowRatioInverse, belowRatioInverse.get());

    if (meterValue != nullptr)
    {
        const float meter = meterValue->load (std::memory_order_relaxed);

        // Written as a negated equality rather than an inequality, so a NaN level always counts as
        // a change.
        if (! (meter == shownMeter))
        {
            shownMeter = meter;
            changed = true;
        }
    }

    take (shownKnee, knee.get());
    take (shownBelowEnabled, belowEnabled.get());

    return changed;
}

// Every level is normalised to 0..1 over levelRange, so a threshold of -levelRange/2 gives 0.5.
// Output y is H * (1 - out), which puts 0 dB at the top. Below c the output is c + (in - c) * d,
// between c and b it is the identity, and above b it is b + (in - b) * f.
juce::Path DoubleCompressorWindow::createTransferPath (float W, float H) const
{
    const float b = (shownAboveThreshold + levelRange) / levelRange;
    const float e = shownKnee / levelRange;
    const float f = shownAboveRatioInverse;

    // With the below section off the curve is drawn with ratio 1 below the
    // threshold; the shown field itself stays as it is, so refresh does not see a
    // difference on every tick.
    const float c = shownBelowEnabled ? (shownBelowThreshold + levelRange) / levelRange : 0.0f;
    // A ratio inverse of 1 together with c = 0 puts the below segment on the identity line through
    // the origin.
    const float d = shownBelowEnabled ? shownBelowRatioInverse : 1.0f;

    // The midpoint between the two thresholds on the identity line. When the knees overlap (c + e
    // > b - e), both knees are clamped to this point, so the lower knee ends and the upper knee
    // starts there.
    const float mx = (b + c) * W / 2.0f;
    const float my = (2.0f - b - c) * H / 2.0f;

    juce::Path path;
    // The start point is the output at input 0, c * (1 - d). For example, c = 0.25 and d = 2 give
    // an output of -0.25, which lies below the bottom edge.
    path.startNewSubPath (0.0f, H * (1.0f - c * (1.0f - d)));
    path.lineTo ((c - e) * W, (1.0f - c + e * d) * H);
    path.quadraticTo (c * W, (1.0f - c) * H,
                      std::min ((c + e) * W, mx), std::max ((1.0f - c - e) * H, my));
    path.lineTo (std::max ((b - e) * W, mx), std::min ((1.0f - b + e) * H, my));
    path.quadraticTo (b * W, (1.0f - b) * H,
                      (b + e) * W, (1.0f - b - e * f) * H);
    // The end point is the output at input 1, b + (1 - b) * f. Its y is 1 minus that value, which
    // factors into (1 - b)(1 - f).
    path.lineTo (W, (1.0f - b) * (1.0f - f) * H);
    return path;
}

void DoubleCompressorWindow::paint (juce::Graphics& g)
{
    const float W = (float) getWidth();
    const float H = (float) getHeight();
    const float lineThickness = getLineThickness();
    const auto outline = inactive ? white.withAlpha ((juce::uint8) 102) : white;

    // The identity line is drawn first so that the curve stroke covers it wherever the two
    // coincide.
    CompressorWindow::drawIdentityLine (g, W, H, lineThickness, outline);

    auto transfer = createTransferPath (W, H);
    g.setColour (inactive ? colour.withAlpha ((juce::uint8) 128) : colour);
    g.strokePath (transfer, strokeOf (lineThickness));

    // Closing the open curve along the bottom edge turns it into the area under the curve. This
    // area is used only as a clip, after the curve has already been stroked.
    transfer.lineTo (W, H);
    transfer.lineTo (0.0f, H);
    transfer.closeSubPath();

    g.setColour (outline);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), getHalfLineThickness());

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (transfer);

    // With no bandActive set, the fill is always drawn. m maps the shown level linearly onto the
    // width, so a level of -levelRange/2 fills the left half. Levels at or below 1 % of the range
    // are skipped.
    if (bandActive == nullptr || bandActive->get())
    {
        const float m = juce::jlimit (0.0f, 1.0f, (shownMeter + levelRange) / levelRange);

        if (m > 0.01f)
        {
            g.setColour (colour.withAlpha ((juce::uint8) 51));
            g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, W * m, H));
        }
    }

    // The clip is still active here, so the border is redrawn only where it lies under the curve,
    // on top of the fill.
    g.setColour (outline);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), getHalfLineThickness());
}
