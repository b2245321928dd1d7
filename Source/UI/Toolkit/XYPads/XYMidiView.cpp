/*
 * Sets the base pad to always show handle and crosshair, untinted, centred and held.
 */
#include "XYMidiView.h"

XYMidiView::XYMidiView()
{
    handleOnlyWhileDragging = false;
    showTint = false;
    showHandle = true;
    hold = true;
    defaultX = 0.5f;
    defaultY = 0.5f;
    xPosition = 0.5f;
    yPosition = 0.5f;
}

XYMidiView::~XYMidiView() = default;
