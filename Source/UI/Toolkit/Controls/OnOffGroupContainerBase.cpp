/*
 * Holds a group's button containers and an optional extra button, and places them in a grid on
 * resize. computeEntryBounds turns the entry count, margins, title height and maxColumns into cell
 * rectangles, and resized applies them in order: buttons first, then the extra button. Accent
 * colour and dimming go to every entry, but attach and refresh go only to the buttons. Buttons are
 * added through addButton, which makes them untitled, margin-less children.
 */
#include "OnOffGroupContainerBase.h"

#include "DesignScale.h"

#include <cmath>

OnOffGroupContainerBase::OnOffGroupContainerBase (const std::vector<Parameter*>& parameters, std::string containerName)
    : UIContainer (parameters.empty() ? nullptr : parameters.front(), containerName)
{
    hasOutput = true;
}

OnOffGroupContainerBase::~OnOffGroupContainerBase()
{
    // The buttons are destroyed first; the extra button's delegate is cleared before that button
    // is destroyed.
    buttons.clear();

    if (extraButton != nullptr)
    {
        extraButton->delegate = nullptr;
        extraButton.reset();
    }
}

void OnOffGroupContainerBase::addButton (std::unique_ptr<UIContainer> button)
{
    addAndMakeVisible (*button);
    button->hideTitle();
    // With no title or margins, the button's content fills the whole cell it is given.
    button->leftMargin = button->rightMargin = button->topMargin = button->bottomMargin = false;
    // Lays the button out now, so its inner layout already reflects the cleared margins before the
    // group first places it.
    button->resized();
    buttons.push_back (std::move (button));
}

//==============================================================================
void OnOffGroupContainerBase::attachToState (juce::AudioProcessorValueTreeState& state)
{
    for (auto& button : buttons)
        button->attachToState (state);
}

void OnOffGroupContainerBase::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);

    for (auto& button : buttons)
        button->setAccentColour (colour);

    if (extraButton != nullptr)
        extraButton->setAccentColour (colour);
}

void OnOffGroupContainerBase::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);

    for (auto& button : buttons)
        button->setInactive (shouldBeInactive);

    if (extraButton != nullptr)
        extraButton->setInactive (shouldBeInactive);
}

void OnOffGroupContainerBase::refresh()
{
    for (auto& button : buttons)
        button->refresh();
}

//==============================================================================
std::vector<juce::Rectangle<int>> OnOffGroupContainerBase::computeEntryBounds() const
{
    // The extra button counts as one more cell after the buttons.
    const auto count = buttons.size() + (extraButton != nullptr ? 1u : 0u);

    // Returning early here keeps the column and row divisions below from dividing by zero.
    if (count == 0 || maxColumns == 0)
        return {};

    const auto m = DesignScale::getMarginUnit();
    const auto leftM = leftMargin ? m : 0.0f, rightM = rightMargin ? m : 0.0f;
    // Vertical margins are twice the horizontal unit.
    const auto topM = topMargin ? 2.0f * m : 0.0f, bottomM = bottomMargin ? 2.0f * m : 0.0f;
    const auto columns = (int) juce::jmin ((juce::uint64) count, maxColumns);
    // Rows round up: 5 entries in 2 columns give 3 rows.
    const auto rows = (int) std::ceil ((float) count / (float) columns);
    const auto x0 = leftM + 0.5f * m;
    const auto y0 = topM + titleHeight + 0.5f * m;
    const auto cellWidth = ((float) getWidth() - (leftM + rightM)) / (float) columns;
    const auto rowHeight = ((float) getHeight() - (topM + bottomM) - titleHeight) / (float) rows;
    const auto buttonHeight = (int) (rowHeight - m);
    // With 2 columns and 5 entries, 5 % 2 + 1 = 2, so the last entry spans the whole last row; an
    // even count gives 1.
    const auto lastSpan = (int) (count % (size_t) columns) + 1;

    std::vector<juce::Rectangle<int>> bounds;
    int c = 0, r = 0;

    for (size_t k = 0; k < count; ++k)
    {
        const auto span = k == count - 1 ? lastSpan : 1;
        // One margin unit is taken off each cell's width and row height to leave a gap between
        // entries.
        bounds.emplace_back ((int) ((float) c * cellWidth + x0), (int) ((float) r * rowHeight + y0),
                             (int) ((float) span * cellWidth - m), buttonHeight);

        if (++c == columns)
        {
            c = 0;
            ++r;
        }
    }

    return bounds;
}

void OnOffGroupContainerBase::resized()
{
    UIContainer::resized();
    const auto bounds = computeEntryBounds();

    for (size_t k = 0; k < bounds.size(); ++k)
    {
        // Indexes past the buttons can only be the extra button, because the bound count includes
        // it only when it exists.
        auto* entry = k < buttons.size() ? buttons[k].get() : static_cast<UIContainer*> (extraButton.get());
        entry->setBounds (bounds[k]);
        entry->setVisible (true);
    }
}
