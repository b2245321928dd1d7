/*
 * Keeps a list choice in step with a host parameter or, without one, with a delegate. The listener
 * stores the rounded index and raises dirty, and refresh shows it on the tick without
 * notifications. Arrow clicks and pop-up picks go through choose, which writes the parameter as a
 * gesture or tells the delegate. Combo-box item IDs are always index + 1.
 */
#include "DropdownListContainer.h"

#include "DesignScale.h"
#include "HostParameter.h"

#include <cmath>

DropdownListContainer::DropdownListContainer (ParameterBase* parameterToUse, std::string containerName,
                                              std::vector<std::string> labels, std::vector<juce::Colour> colours)
    : UIContainer (parameterToUse, containerName),
      listParameter (asParameter (parameterToUse)),
      valueLabel (std::make_unique<juce::Label>()),
      list (std::make_unique<juce::ComboBox>()),
      previousButton (std::make_unique<CustomArrowButton> ("previous", 0.5f, accentColour)),
      nextButton (std::make_unique<CustomArrowButton> ("next", 0.0f, accentColour)),
      ownItemColours (std::move (colours))
{
    if (listParameter != nullptr && listParameter->valueToTextCallback != nullptr)
    {
        // One item per whole number from the truncated minimum up to the maximum, so a range of
        // 0..3 gives four items, with texts from the callback.
        for (int i = (int) listParameter->minimum; (float) i <= listParameter->maximum; ++i)
            items.add (juce::String (listParameter->valueToTextCallback (i)));
    }
    else
    {
        for (const auto& label : labels)
            items.add (spacedLabel (label));
    }

    itemColours = ! ownItemColours.empty();
    fillMenu (ownItemColours);

    valueLabel->setJustificationType (juce::Justification::centred);
    valueLabel->setInterceptsMouseClicks (false, false);
    valueLabel->setColour (juce::Label::textColourId, accentColour);
    list->setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (*valueLabel);
    addAndMakeVisible (*list);
    addAndMakeVisible (*previousButton);
    addAndMakeVisible (*nextButton);
    previousButton->arrowColour = accentColour;
    nextButton->arrowColour = accentColour;

    // ID 1 is item 0; an ID of 0 (a cleared selection) becomes -1, which itemChosen ignores.
    list->onChange = [this] { itemChosen (list->getSelectedId() - 1); };
    previousButton->onClick = [this] { selectPrevious(); };
    nextButton->onClick = [this] { selectNext(); };

    hasOutput = true;
}

DropdownListContainer::~DropdownListContainer()
{
    // Removes only the listener that attachToState adds, which needs both the state and a list
    // parameter.
    if (state != nullptr && listParameter != nullptr)
        state->removeParameterListener (juce::String (listParameter->identifier), this);

    // The callback goes first so clearing the list cannot reach itemChosen during destruction, and
    // the look-and-feel is detached before the combo box that uses it goes away.
    list->onChange = nullptr;
    list->clear (juce::dontSendNotification);
    list->setLookAndFeel (nullptr);
}

//==============================================================================
juce::String DropdownListContainer::spacedLabel (const std::string& label)
{
    juce::String text;

    for (size_t i = 0; i < label.size(); ++i)
    {
        const char c = label[i];

        // Each capital after the first character gets a blank: "SawUp" becomes "Saw Up", and "LFO"
        // becomes "L F O".
        if (i > 0 && c >= 'A' && c <= 'Z')
            text << ' ';

        text << juce::String::charToString ((juce::juce_wchar) (unsigned char) c);
    }

    return text;
}

int DropdownListContainer::indexForValue (float plainValue) noexcept
{
    if (! std::isfinite (plainValue))
        return 0;

    // Clamping keeps lround in range: 2.5 gives 3 and -0.5 gives -1.
    return (int) std::lround (juce::jlimit (-1.0e6f, 1.0e6f, plainValue));
}

juce::String DropdownListContainer::getItemText (int index) const
{
    return juce::isPositiveAndBelow (index, items.size()) ? items[index] : juce::String();
}

void DropdownListContainer::fillMenu (const std::vector<juce::Colour>& colours)
{
    auto* menu = list->getRootMenu();

    for (int i = 0; i < items.size(); ++i)
    {
        juce::PopupMenu::Item item (items[i]);
        item.itemID = i + 1;
        // With fixed item colours a missing colour falls back to the accent; without them every
        // item takes the accent.
        item.colour = itemColours && (size_t) i < colours.size() ? colours[(size_t) i] : accentColour;
        item.isEnabled = true;
        item.isTicked = false;
        menu->addItem (std::move (item));
    }
}

//==============================================================================
void DropdownListContainer::attachToState (juce::AudioProcessorValueTreeState& stateToUse)
{
    if (listParameter == nullptr)
    {
        dirty = true;   // the first tick shows item 0
        return;
    }

    state = &stateToUse;
    // Once bound, values arrive through parameterChanged; with no host parameter of that
    // identifier, the first tick shows item 0.
    boundParameter = HostParameter::attachListener (stateToUse, juce::String (listParameter->identifier), *this);

    if (boundParameter == nullptr)
        dirty = true;
}

void DropdownListContainer::parameterChanged (const juce::String&, float newValue)
{
    selectedIndex = indexForValue (newValue);
    dirty = true;
}

void DropdownListContainer::refresh()
{
    // The flag is cleared before the index is read, so a change that lands in between raises it
    // again and shows on the next tick.
    if (! dirty.exchange (false))
        return;

    const int index = selectedIndex;
    valueLabel->setText (getItemText (index), juce::dontSendNotification);
    // No notification, so showing the parameter's value never reaches itemChosen and writes
    // nothing back.
    list->setSelectedId (index + 1, juce::dontSendNotification);
}

//==============================================================================
void DropdownListContainer::choose (int index, bool fromList)
{
    // Stored first, so repeated arrow clicks step on from it before the host value comes back
    // through the listener.
    selectedIndex = index;

    if (boundParameter != nullptr)
    {
        // Picking the item already chosen writes nothing and opens no undo step.
        if (fromList && indexForValue (HostParameter::getPlainValue (boundParameter)) == index)
            return;

        // Arrow steps (fromList false) always write, even when the index equals the current value.
        HostParameter::assignAsGesture (state, boundParameter, (float) index);
        dirty = true;
        return;
    }

    // Unbound: the container keeps the choice itself, and the delegate, if set, hears the index
    // and its text.
    if (listDelegate != nullptr)
        listDelegate->dropdownListItemSelected (this, index, getItemText (index).toStdString());

    dirty = true;
}

void DropdownListContainer::itemChosen (int index)
{
    // -1: the selection was cleared, which is no choice of the user's.
    if (juce::isPositiveAndBelow (index, items.size()))
        choose (index, true);
}

void DropdownListContainer::selectNext()
{
    if (items.isEmpty())
        return;

    // Past the end wraps to 0, and so does an out-of-range index such as -3 taken from the
    // parameter. With three items, index 2 steps to 0.
    const int next = selectedIndex + 1;
    choose (next >= items.size() || next < 0 ? 0 : next, false);
}

void DropdownListContainer::selectPrevious()
{
    if (items.isEmpty())
        return;

    // With three items, 0 steps to 2; an index above the range also goes to the last item.
    const int previous = selectedIndex - 1;
    choose (previous < 0 || previous >= items.size() ? items.size() - 1 : previous, false);
}

//==============================================================================
juce::Colour DropdownListContainer::drawingColour() const
{
    return inactive ? accentColour.withAlpha ((juce::uint8) 0x66) : accentColour;
}

void DropdownListContainer::setAccentColour (juce::Colour colour)
{
    // Compared before the base call replaces accentColour; lists with fixed item colours never
    // rebuild here.
    const bool rebuild = ! itemColours && colour != accentColour;
    UIContainer::setAccentColour (colour);

    if (rebuild)
    {
        // Rebuilt without a change notice and with the selection kept: a new colour
        // never reaches the parameter.
        list->clear (juce::dontSendNotification);
        fillMenu ({});
        list->setSelectedId (selectedIndex + 1, juce::dontSendNotification);
    }

    // The drawing colour is applied even without a rebuild, which is how setInactive's dimming to
    // alpha 0x66 takes effect.
    const auto c = drawingColour();
    lookAndFeel.itemColour = c;
    valueLabel->setColour (juce::Label::textColourId, c);
    previousButton->arrowColour = c;
    nextButton->arrowColour = c;
    previousButton->repaint();
    nextButton->repaint();
    repaint();
}

void DropdownListContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    setAccentColour (accentColour);
}

void DropdownListContainer::setItemColours (const std::vector<juce::Colour>& colours)
{
    // A locked list keeps its menu; otherwise the colours become fixed, so later accent changes
    // skip the rebuild.
    if (itemColoursLocked)
        return;

    itemColours = true;
    ownItemColours = colours;
    list->clear (juce::dontSendNotification);
    fillMenu (ownItemColours);
    list->setSelectedId (selectedIndex + 1, juce::dontSendNotification);
}

//==============================================================================
void DropdownListContainer::resized()
{
    UIContainer::resized();

    const auto t = getLineThickness();
    const auto g = 2.0f * t;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight() - titleHeight;
    // The arrow width is the smallest of 18 line thicknesses, 0.8 of the height under the title,
    // and a quarter of the width. With thickness 1, width 200 and 30 px under the title, a is 18:
    // the arrows sit at x 2 and 182, and the label at x 20, 160 wide and 28 high.
    const auto a = juce::jmin (juce::jmin (18.0f * t, 0.8f * h), 0.25f * w);
    const auto top = (int) titleHeight;

    previousButton->setBounds ((int) g, top, (int) a, (int) h);
    nextButton->setBounds ((int) (w - a), top, (int) a, (int) h);
    valueLabel->setBounds ((int) (a + g), top, (int) (w - 2.0f * a - 2.0f * g), (int) (h - g));
    // The combo box spans the whole area under the title; the arrows, added after it, lie above it
    // and take their own clicks.
    list->setBounds (0, top, getWidth(), (int) h);
    valueLabel->setFont (getDesignFont());
}
