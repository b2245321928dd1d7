/*
 * Turns left-button presses and drags into threshold moves. A press opens a ThresholdDrag with the
 * pointer's height and adds each threshold it picks at its current level proportion. Each drag
 * step moves the drag to the new height, and the release or the view's destruction ends it.
 */
#include "ThresholdView.h"

#include "HostParameter.h"

#include <cmath>

ThresholdView::~ThresholdView()
{
    // Ends a drag that is still open when the view is destroyed.
    thresholdDrag.end();
}

float ThresholdView::levelToProportion (float db) const noexcept
{
    if (std::isnan (db))
        return 0.0f;

    // With levelRange 60, -30 dB gives (60 - 30) / 60 = 0.5, while -90 dB clamps to 0 and +6 dB
    // clamps to 1.
    return juce::jlimit (0.0f, 1.0f, (levelRange + db) / levelRange);
}

std::vector<juce::RangedAudioParameter*> ThresholdView::thresholdsAt (float) const
{
    return { aboveThresholdParameter, belowThresholdParameter };
}

float ThresholdView::heightOf (const juce::MouseEvent& event) const noexcept
{
    // Flips y so that the bottom edge gives 0 and the top gives 1; on a 200 px view, y = 50 gives
    // 0.75.
    return 1.0f - (float) event.y / (float) getHeight();
}

void ThresholdView::mouseDown (const juce::MouseEvent& event)
{
    // The zero-height check keeps heightOf from dividing by zero.
    if (event.mods.isRightButtonDown() || getHeight() <= 0)
        return;

    thresholdDrag.begin (state, heightOf (event));

    for (auto* parameter : thresholdsAt ((float) event.y))
        if (parameter != nullptr)
            thresholdDrag.add (parameter, levelToProportion (HostParameter::getPlainValue (parameter)));
}

void ThresholdView::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || getHeight() <= 0)
        return;

    thresholdDrag.moveTo (heightOf (event), levelRange, aboveThresholdParameter, belowThresholdParameter);
}

void ThresholdView::mouseUp (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    thresholdDrag.end();
}
