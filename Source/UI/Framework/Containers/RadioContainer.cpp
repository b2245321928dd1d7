/*
 * Builds one toggle button per value and keeps the selected button in step with the parameter. All
 * buttons share radio group 1, so turning one on turns the others off, and select sends only the
 * clicked button's value as a gesture. Value-tree callbacks turn a value into an index and set the
 * dirty flag. refresh then switches that button on and lets the group switch the rest off. resized
 * lays the buttons out in one row or one column, with half a line thickness between them.
 */
#include "RadioContainer.h"

#include "DesignScale.h"
#include "HostParameter.h"

#include <cmath>

RadioContainer::RadioContainer (Parameter* parameterToUse, std::string nameToUse, std::vector<std::string> labels)
    : ToggleButtonContainer (parameterToUse, std::move (nameToUse))
{
    lookAndFeel.squareShape = false;

    if (! labels.empty())
    {
        for (size_t i = 0; i < labels.size(); ++i)
            addButton (juce::String (labels[i]), (int) i);
    }
    else if (parameterToUse != nullptr && parameterToUse->valueToTextCallback != nullptr)
    {
        int buttonIndex = 0;

        // One button per whole value from the truncated minimum up to the maximum. A range of 0..3
        // gives four buttons labelled with the texts for 0, 1, 2 and 3; button indices always
        // count from 0.
        for (int i = (int) parameterToUse->minimum; (float) i <= parameterToUse->maximum; ++i)
            addButton (juce::String (parameterToUse->valueToTextCallback (i)), buttonIndex++);
    }
}

RadioContainer::~RadioContainer()
{
    // Every look-and-feel is detached, and the buttons are deleted before the owned
    // look-and-feels, so no button ever refers to a deleted one.
    stopListening();

    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);

    buttons.clear();
    buttonLookAndFeels.clear();
}

void RadioContainer::addButton (const juce::String& text, int buttonIndex)
{
    auto button = std::make_unique<juce::ToggleButton> (text);
    addAndMakeVisible (*button);
    button->setLookAndFeel (&lookAndFeel);
    button->setClickingTogglesState (true);
    button->setRadioGroupId (1, juce::dontSendNotification);

    auto* raw = button.get();
    // The lambda captures the button by raw pointer, and the vector keeps that button alive for as
    // long as the lambda can be called.
    button->onClick = [this, raw, buttonIndex] { select (raw, buttonIndex); };
    buttons.push_back (std::move (button));
}

float RadioContainer::valueOfButton (int buttonIndex) const noexcept
{
    if (! normalisedValues)
        return (float) buttonIndex;

    const int n = getNumButtons();
    // Four buttons stand for 0, 1/3, 2/3 and 1; a single button stands for 0.
    return n > 1 ? (float) buttonIndex / (float) (n - 1) : 0.0f;
}

void RadioContainer::select (juce::Button* clicked, int buttonIndex)
{
    // The radio group also calls the buttons it switches off; only the button
    // that is now on stands for the new value.
    if (clicked == nullptr || ! clicked->getToggleState())
        return;

    HostParameter::assignAsGesture (state, stateParameter, valueOfButton (buttonIndex));
    dirty = true;
}

void RadioContainer::parameterChanged (const juce::String&, float newValue)
{
    // Converting NaN to an integer is undefined, so a NaN value is ignored.
    if (std::isnan (newValue))
        return;

    const int n = getNumButtons();

    if (normalisedValues)
        selectedIndex = (int) std::round ((float) std::max (n - 1, 0) * newValue);
    else
        selectedIndex = (int) juce::jlimit (-1.0e6f, 1.0e6f, newValue);

    dirty = true;
}

void RadioContainer::refresh()
{
    if (! dirty.exchange (false))
        return;

    const int index = selectedIndex.load();

    // A negative or too large index leaves the last selection shown.
    if (index >= 0 && index < getNumButtons())
        buttons[(size_t) index]->setToggleState (true, juce::dontSendNotification);
}

ButtonLookAndFeel* RadioContainer::addButtonLookAndFeel (int buttonIndex)
{
    if (buttonIndex < 0 || buttonIndex >= getNumButtons())
        return nullptr;

    auto own = std::make_unique<ButtonLookAndFeel>();
    // A new look-and-feel copies the container's accent colour and inactive state, and the caller
    // changes the rest.
    own->accentColour = accentColour;
    own->inactive = inactive;
    // The returned pointer stays valid until clearButtonLookAndFeels runs or the container is
    // destroyed.
    buttons[(size_t) buttonIndex]->setLookAndFeel (own.get());
    buttonLookAndFeels.push_back (std::move (own));
    return buttonLookAndFeels.back().get();
}

void RadioContainer::clearButtonLookAndFeels()
{
    for (auto& button : buttons)
        button->setLookAndFeel (&lookAndFeel);

    buttonLookAndFeels.clear();
}

void RadioContainer::setInactive (bool shouldBeInactive)
{
    // Owned look-and-feels carry their own inactive flag, so each one is updated here before the
    // base call.
    for (auto& own : buttonLookAndFeels)
        own->inactive = shouldBeInactive;

    ToggleButtonContainer::setInactive (shouldBeInactive);
}

void RadioContainer::resized()
{
    UIContainer::resized();

    const int n = getNumButtons();

    if (n == 0)
        return;

    const float gap = getHalfLineThickness();
    const auto content = getContentBounds();
    const float innerWidth = content.getWidth();
    const float innerHeight = content.getHeight();
    const float top = content.getY();

    if (horizontal)
    {
        // In a row, n widths plus n - 1 gaps fill the content width. With 300 px, three buttons
        // and a gap of 1, each button is 99 px wide, at the left margin plus 0, 100 and 200.
        const int bw = (int) ((innerWidth - (float) (n - 1) * gap) / (float) n);
        const int bh = (int) innerHeight;

        for (int i = 0; i < n; ++i)
            buttons[(size_t) i]->setBounds ((int) (getLeftMargin() + (float) i * (float) bw + (float) i * gap),
                                            (int) top, bw, bh);
        return;
    }

    const int bw = (int) innerWidth;
    const int bh = (int) ((innerHeight - (float) (n - 1) * gap) / (float) n);

    for (int i = 0; i < n; ++i)
        buttons[(size_t) i]->setBounds ((int) ((float) (getWidth() - bw) * 0.5f),
                                        (int) (top + (float) i * (float) bh + (float) i * gap),
                                        bw, bh);
}
