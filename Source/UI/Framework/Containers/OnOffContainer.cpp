/*
 * Keeps one toggle button in step with its parameter. The constructor starts from the parameter's
 * default and sets the button texts. A click flips the stored state and assigns it as a gesture.
 * Value-tree callbacks store the rounded state, and refresh copies it to the button only when the
 * dirty flag was set.
 */
#include "OnOffContainer.h"

#include "HostParameter.h"

#include <cmath>

OnOffContainer::OnOffContainer (Parameter* parameterToUse, std::string nameToUse, std::vector<std::string> labels)
    : ToggleButtonContainer (parameterToUse, std::move (nameToUse)),
      button (std::make_unique<juce::ToggleButton>())
{
    // A null parameter starts off, and any non-zero default starts on. A default of 0.3 therefore
    // starts on here, even though isOnValue would read 0.3 as off.
    const bool onByDefault = parameterToUse != nullptr && parameterToUse->defaultValue != 0.0f;
    isOn = onByDefault;
    button->setToggleState (onByDefault, juce::dontSendNotification);
    addAndMakeVisible (*button);

    if (labels.size() == 2)
    {
        lookAndFeel.onText = labels[0];
        lookAndFeel.offText = labels[1];
    }
    else if (labels.size() == 1)
    {
        lookAndFeel.onText = labels[0];
        lookAndFeel.offText = labels[0];
    }

    button->setLookAndFeel (&lookAndFeel);
    button->onClick = [this] { toggle(); };
}

OnOffContainer::~OnOffContainer()
{
    // Stops the value-tree callbacks first, so none of them writes to a container that is being
    // destroyed.
    stopListening();
    button->setLookAndFeel (nullptr);
    button.reset();
}

bool OnOffContainer::isOnValue (float plainValue) noexcept
{
    return std::round (plainValue) != 0.0f;
}

void OnOffContainer::parameterChanged (const juce::String&, float newValue)
{
    isOn = isOnValue (newValue);
    dirty = true;
}

void OnOffContainer::refresh()
{
    if (dirty.exchange (false))
        button->setToggleState (isOn.load(), juce::dontSendNotification);
}

void OnOffContainer::toggle()
{
    // The new value comes from the stored state, not from the button, so two clicks before a
    // refresh still alternate between 1 and 0.
    const bool newState = ! isOn.load();
    isOn = newState;
    HostParameter::assignAsGesture (state, stateParameter, newState ? 1.0f : 0.0f);
    dirty = true;   // shows the stored state again should the host refuse the value
}

void OnOffContainer::resized()
{
    UIContainer::resized();
    auto area = getContentBounds().toType<int>();

    if (squareLayout)
    {
        // A container 300 px wide with 80 px of content height gets an 80 px square, and with 200
        // px of height a 100 px square. withY keeps the square at the content's top rather than
        // centred vertically.
        const int side = std::min (getWidth() / 3, area.getHeight());
        area = area.withSizeKeepingCentre (side, side).withY (area.getY());
    }

    button->setBounds (area);
}

void OnOffContainer::setCompact()
{
    lookAndFeel.powerIcon = true;
    lookAndFeel.drawGlyph = true;
    // With empty texts, the power glyph stands alone on the button.
    lookAndFeel.onText = {};
    lookAndFeel.offText = {};
    hideTitle();
}
