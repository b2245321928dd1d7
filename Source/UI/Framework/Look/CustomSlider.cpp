/*
 * Keeps right-button presses away from the Slider: mouseDown records and swallows them, mouseDrag
 * ignores them and mouseUp clears the flag. Each left press first opens a new undo transaction.
 */
#include "CustomSlider.h"

void CustomSlider::mouseDown (const juce::MouseEvent& event)
{
    rightButtonPressed = event.mods.isRightButtonDown();

    if (rightButtonPressed)
        return;

    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    juce::Slider::mouseDown (event);
}

void CustomSlider::mouseDrag (const juce::MouseEvent& event)
{
    // This also ignores a right button pressed during a left drag.
    if (rightButtonPressed || event.mods.isRightButtonDown())
        return;

    juce::Slider::mouseDrag (event);
}

void CustomSlider::mouseUp (const juce::MouseEvent& event)
{
    if (rightButtonPressed)
    {
        rightButtonPressed = false;
        return;
    }

    juce::Slider::mouseUp (event);
}
