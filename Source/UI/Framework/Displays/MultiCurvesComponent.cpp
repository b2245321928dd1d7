/*
 * Draws a looping wave animation: rows of phase-shifted sine curves stroked across the component
 * on every animation frame. The AnimatedAppComponent timer calls update, which adds the elapsed
 * time unless a click has set paused, and paint turns that time into a horizontal shift of every
 * curve. resized caches the vertical centre, the x step and the phase step per segment, so paint
 * relies on resized having run for the current size.
 */
#include "MultiCurvesComponent.h"

#include "DesignScale.h"

#include <cmath>

MultiCurvesComponent::MultiCurvesComponent()
{
    // Each curve index gets one pair: the base colour is used for row 0 and its darker shade for
    // row 1.
    for (const juce::uint32 argb : { 0xff00b8f8u, 0xff54bd61u, 0xffffa600u, 0xffff6759u })
    {
        const juce::Colour c (argb);
        curveColours.push_back ({ c, c.darker (0.4f) });
    }

    setFramesPerSecond (60);
}

MultiCurvesComponent::~MultiCurvesComponent() = default;

void MultiCurvesComponent::advance (int milliseconds) noexcept
{
    if (! paused)
        elapsedMilliseconds += (float) milliseconds;
}

void MultiCurvesComponent::update()
{
    advance (getMillisecondsSinceLastUpdate());
}

void MultiCurvesComponent::resized()
{
    centreY = (float) (getHeight() / 2);
    stepX = (float) getWidth() / segments;
    // Four pi over segments makes the default 70 segments span two full sine periods across the
    // width.
    phaseStep = 2.0f * 2.0f * pi / segments;
}

void MultiCurvesComponent::mouseDown (const juce::MouseEvent&)
{
    paused = ! paused;
}

void MultiCurvesComponent::paint (juce::Graphics& g)
{
    const auto background = juce::Colour (0xff00b8f8).darker (0.4f).brighter ((30.0f - brightness) / 10.0f);
    g.setColour (background.withAlpha ((juce::uint8) 13));
    g.fillRect (getLocalBounds());

    // t counts in segments: at speed 5 it grows by about 0.0298 per millisecond, so the wave moves
    // right by one width (70 segments) in roughly 2.3 seconds.
    const float t = std::sqrt (speed) / 30.0f * elapsedMilliseconds * 0.4f;
    const float lineThickness = getLineThickness();

    // Rows and curves are drawn from the last to the first, so row 0, curve 0 ends up on top.
    for (int n = rows - 1; n >= 0; --n)
    {
        for (int j = curvesPerRow - 1; j >= 0; --j)
        {
            juce::Path curve;
            curve.startNewSubPath (0.0f, centreY);

            const float amplitude = (n == 1 || allFullAmplitude) ? fullAmplitude : reducedAmplitude;

            // The inclusive bound gives segments + 1 points, the last one on the right edge.
            for (int k = 0; (float) k <= segments; ++k)
            {
                const float phase = 2.0f * pi * (-rowPhaseSpread * (float) n * 0.5f
                                                 - curvePhaseSpread * (float) j * 0.5f / (float) curvesPerRow)
                                    + ((float) k - t) * phaseStep;
                curve.lineTo ((float) k * stepX, std::sin (phase) * centreY * amplitude + centreY);
            }

            curve.lineTo ((float) getWidth(), centreY);

            const auto& colours = curveColours[(size_t) j % curveColours.size()];
            g.setColour (colours[(size_t) n % colours.size()]);
            g.strokePath (curve, juce::PathStrokeType ((extraThickness + 1.0f) * lineThickness));
        }
    }

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds(), (int) lineThickness);
}
