/*
 * Wraps one text button labelled with the container name, drawn with the container's own
 * look-and-feel, and passes its clicks to buttonDelegate. Accent colour and dimming are copied
 * into the look-and-feel, and the button is repainted so it redraws with the new values.
 */
#include "SimpleButtonContainer.h"

SimpleButtonContainer::SimpleButtonContainer (Parameter* parameterToUse, std::string containerName)
    : UIContainer (parameterToUse, containerName),
      button (std::make_unique<juce::TextButton>())
{
    addAndMakeVisible (*button);
    button->setLookAndFeel (&lookAndFeel);
    button->setButtonText (juce::String (containerName));
    button->addListener (this);
    // Copies the starting inactive state so the first paint already matches the container.
    lookAndFeel.inactive = inactive;
    hideTitle();
}

SimpleButtonContainer::~SimpleButtonContainer()
{
    // Detaches the listener and the look-and-feel before the members they point to are destroyed.
    button->removeListener (this);
    button->setLookAndFeel (nullptr);
}

void SimpleButtonContainer::buttonClicked (juce::Button*)
{
    if (buttonDelegate != nullptr)
        buttonDelegate->simpleButtonClicked (this);
}

void SimpleButtonContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    lookAndFeel.accentColour = colour;
    button->repaint();
}

void SimpleButtonContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    lookAndFeel.inactive = shouldBeInactive;
    button->repaint();
}

void SimpleButtonContainer::resized()
{
    UIContainer::resized();
    const auto l = getLeftMargin(), r = getRightMargin(), t = getTopMargin(), b = getBottomMargin();
    // The button fills the area inside the margins.
    button->setBounds ((int) l, (int) t, (int) ((float) getWidth() - (l + r)), (int) ((float) getHeight() - (t + b)));
}
