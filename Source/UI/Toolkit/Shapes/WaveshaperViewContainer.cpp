/*
 * Wraps a WaveshaperWindow in a container, sized to fill the area inside the margins.
 * attachToState looks up host parameters for whichever two parameters the window was given. Colour
 * and inactive state are passed on to the window.
 */
#include "WaveshaperViewContainer.h"

#include "Parameter.h"

WaveshaperViewContainer::WaveshaperViewContainer (Parameter* ownParameter, std::string containerName)
    : UIContainer (ownParameter, containerName),
      window (std::make_unique<WaveshaperWindow>())
{
    addAndMakeVisible (*window);
    // A right click on the window itself does nothing.
    controlEditorOnOwnAreaOnly = true;
}

WaveshaperViewContainer::~WaveshaperViewContainer() = default;

void WaveshaperViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    window->state = &state;

    // Both host parameters are looked up, or neither is. With either missing, both ranged pointers
    // stay null, so the window draws no level line and ignores drags.
    if (window->firstParameter != nullptr && window->secondParameter != nullptr)
    {
        window->firstRangedParameter = findHostParameter (state, window->firstParameter);
        window->secondRangedParameter = findHostParameter (state, window->secondParameter);
    }
}

void WaveshaperViewContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    window->curveColour = colour;
}

void WaveshaperViewContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    window->curveInactive = shouldBeInactive;
    // An explicit repaint shows the dimmed colour at once.
    window->repaint();
}

void WaveshaperViewContainer::resized()
{
    UIContainer::resized();
    // The window covers exactly the content area, so its own coordinates start at the margin
    // corner.
    window->setBounds ((int) getLeftMargin(), (int) getTopMargin(),
                       (int) ((float) getWidth() - getLeftMargin() - getRightMargin()),
                       (int) ((float) getHeight() - getTopMargin() - getBottomMargin()));
}
