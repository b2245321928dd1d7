/*
 * Draws one compressor's transfer curve from values copied off published atomics, and turns mouse
 * drags into two normalised parameter writes. Only updateShownValues changes the shown fields, and
 * paint draws from those fields alone. A press records its position and both parameters'
 * normalised values. Each drag then sets both parameters from the offset to that press, and the
 * release ends the gesture.
 */
#include "CompressorWindow.h"

#include "DesignScale.h"
#include "HostParameter.h"

#include <cmath>

namespace
{
    float normalisedOf (juce::RangedAudioParameter* parameter)
    {
        // A missing parameter starts its drag from 0.
        if (parameter == nullptr)
            return 0.0f;

        const auto& range = parameter->getNormalisableRange();
        // The plain value is snapped to a legal value before conversion, so the drag starts from a
        // legal step.
        return range.convertTo0to1 (range.snapToLegalValue (HostParameter::getPlainValue (parameter)));
    }
}

CompressorWindow::~CompressorWindow() = default;

void CompressorWindow::drawIdentityLine (juce::Graphics& g, float W, float H, float lineThickness, juce::Colour lineColour)
{
    juce::Path identity;
    identity.startNewSubPath (0.0f, H);
    identity.lineTo (W, 0.0f);

    const juce::PathStrokeType stroke (0.5f * lineThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const float dash[] = { 5.0f * lineThickness };
    juce::Path dashed;
    stroke.createDashedStroke (dashed, identity, dash, 1);
    g.setColour (lineColour);
    g.strokePath (dashed, stroke);
}

bool CompressorWindow::updateShownValues()
{
    // Without the threshold pointer nothing is copied; any other missing pointer only leaves its
    // own field unchanged.
    if (thresholdValue == nullptr)
        return false;

    bool changed = false;

    auto take = [&changed] (float& shown, const std::atomic<float>* source)
    {
        if (source == nullptr)
            return;

        const float value = source->load (std::memory_order_relaxed);

        if (! (value == shown))
        {
            shown = value;
            changed = true;
        }
    };

    take (threshold, thresholdValue);
    take (ratioInverse, ratioInverseValue);
    take (knee, kneeValue);
    take (level, levelValue);
    take (makeupGain, makeupGainValue);
    return changed;
}

juce::Path CompressorWindow::createTransferPath (float W, float H) const
{
    // Both axes span 60 dB. g is the make-up gain in pixels, e is the threshold's position from 0
    // (-60 dB) to 1 (0 dB), and the knee reaches k to each side of e.
    const float g = H * makeupGain / 60.0f;
    const float e = (threshold + 60.0f) / 60.0f;
    const float k = knee / 60.0f;
    const float r = ratioInverse;

    juce::Path path;
    path.startNewSubPath (0.0f, H - g);
    path.lineTo ((e - k) * W, (1.0f - (e - k)) * H - g);
    path.quadraticTo (e * W, (1.0f - e) * H - g, (e + k) * W, ((1.0f - e) - k * r) * H - g);
    // Example: threshold -30, ratio inverse 0.5, no knee and no gain give e = 0.5 and an end point
    // at 0.25 H, so 0 dB in comes out at -15 dB.
    path.lineTo (W, ((1.0f - e) - (1.0f - e) * r) * H - g);
    return path;
}

float CompressorWindow::getFillWidth (float width) const noexcept
{
    // Example on the dB + 100 scale: level 100 (0 dB) fills the whole width, and 60 gives q =
    // 0.75, a quarter of it. Below about 46.7, q reaches 1 and no fill is drawn.
    const float q = juce::jlimit (0.0f, 1.0f, (1.0f - (level - 20.0f) / 80.0f) * 1.5f);
    return 1.0f - q > 0.01f ? width * (1.0f - q) : 0.0f;
}

void CompressorWindow::paint (juce::Graphics& g)
{
    const float W = (float) getWidth();
    const float H = (float) getHeight();
    const float lineThickness = getLineThickness();
    const juce::Colour white (0xffffffff);

    drawIdentityLine (g, W, H, lineThickness, white);

    auto transfer = createTransferPath (W, H);
    g.setColour (colour);
    g.strokePath (transfer, juce::PathStrokeType (lineThickness));

    // Closing the curve along the bottom edge turns it into the area under the curve, which then
    // clips the level fill.
    transfer.lineTo (W, H);
    transfer.lineTo (0.0f, H);
    transfer.closeSubPath();

    g.setColour (white);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), 0.5f * lineThickness);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (transfer);

    if (const float fill = getFillWidth (W); fill > 0.0f)
    {
        g.setColour (colour.withAlpha ((juce::uint8) 51));
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, fill, H));
    }

    g.setColour (white);
    // The frame is drawn again inside the clip so the fill does not cover its lower part.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), 0.5f * lineThickness);
}

void CompressorWindow::mouseDown (const juce::MouseEvent& event)
{
    // Right-button presses and drags never start a gesture or write the parameters.
    if (event.mods.isRightButtonDown())
        return;

    gesture.end();
    gesture.begin (state);
    pressX = event.x;
    pressY = event.y;
    firstStartNormalised = normalisedOf (firstParameter);
    secondStartNormalised = normalisedOf (secondParameter);

    gesture.add (firstParameter);
    gesture.add (secondParameter);
}

void CompressorWindow::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    // s is about 1/sqrt(2). a measures the drag along the right-and-up diagonal over the full
    // diagonal, and b along right-and-down over half of it. Example: in a 100 x 100 area (d about
    // 141.4), a drag 10 pixels right adds 0.05 to a and 0.1 to b.
    const float s = 0.7071f;
    const float d = std::sqrt ((float) (getWidth() * getWidth() + getHeight() * getHeight()));

    // A zero-sized window has no diagonal to divide by.
    if (d <= 0.0f)
        return;

    const float x = (float) event.x, y = (float) event.y;
    const float px = (float) pressX, py = (float) pressY;
    const float a = ((s * x - s * y) - (s * px - s * py)) / d + firstStartNormalised;
    const float b = ((s * x + s * y) - (s * px + s * py)) / (d / 2.0f) + secondStartNormalised;

    HostParameter::assignNormalised (firstParameter, a);
    HostParameter::assignNormalised (secondParameter, b);
}

void CompressorWindow::mouseUp (const juce::MouseEvent&)
{
    // The drag's gesture ends with the release (the drag itself keeps no other state).
    gesture.end();
}
