/*
 * Builds the page tabs as toggle buttons in one radio group that share a custom look-and-feel,
 * lays them out in equal widths, and passes the clicked tab's index to the delegate. setPages
 * appends tabs and calls resized, so new tabs get their bounds at once. The look-and-feel is a
 * member that each tab points at, so the destructor frees the tabs first.
 */
#include "PageSelector.h"

#include <algorithm>

PageSelector::PageSelector (PageSelectorDelegate* delegateToUse)
    : delegate (delegateToUse)
{
    // The look-and-feel is set up once, before any tab exists; every tab made by setPages shares
    // it.
    buttonLookAndFeel.useCustomColours = true;
    buttonLookAndFeel.onTextColour = juce::Colour (0xff1d1d1d);
    buttonLookAndFeel.offTextColour = juce::Colour (0xffffffff);
    buttonLookAndFeel.onFillColour = juce::Colour (0xffeee2df);
    buttonLookAndFeel.offFillColour = juce::Colour (0xff00b8f8);
    buttonLookAndFeel.drawOutline = false;
    buttonLookAndFeel.gradientFill = true;
    buttonLookAndFeel.largeText = true;
    buttonLookAndFeel.squareShape = false;
    buttonLookAndFeel.powerIcon = false;
    buttonLookAndFeel.recordIcon = false;
    buttonLookAndFeel.drawGlyph = false;
}

PageSelector::~PageSelector()
{
    // The tabs go before the look-and-feel they point at.
    buttons.clear();
}

void PageSelector::setPages (const std::vector<std::string>& names, int selectedIndex)
{
    for (size_t i = 0; i < names.size(); ++i)
    {
        auto button = std::make_unique<juce::ToggleButton> (juce::String());
        button->setLookAndFeel (&buttonLookAndFeel);
        button->setButtonText (juce::String::fromUTF8 (names[i].c_str()));
        // All tabs use group 1, so calling setPages again adds the new tabs to the same group as
        // the old ones, and only one of them can be on.
        button->setRadioGroupId (1);
        addAndMakeVisible (*button);

        // dontSendNotification keeps the initial selection from counting as a click. No tab starts
        // on when selectedIndex is negative or past the end.
        if ((int) i == selectedIndex)
            button->setToggleState (true, juce::dontSendNotification);

        // A tab the radio group turns off runs its click action too; only the tab that is
        // on (the one clicked) reports.
        const auto index = (int) i;
        auto* tab = button.get();
        button->onClick = [this, index, tab]
        {
            if (delegate != nullptr && tab->getToggleState())
                delegate->pageSelected (index);
        };

        buttons.push_back (std::move (button));
    }

    resized();
}

void PageSelector::resized()
{
    if (buttons.empty())
        return;

    // A 1-pixel inset is kept on each side, and the step stays a float so rounding does not add
    // up. For example, a width of 302 with 3 tabs gives a step of 100, and the tabs land at x 1,
    // 101 and 201, each 100 wide.
    const auto innerWidth = (float) std::max (0, getWidth() - 2);
    const auto innerHeight = std::max (0, getHeight() - 2);
    const auto step = innerWidth / (float) buttons.size();
    float left = 0.0f;

    for (auto& button : buttons)
    {
        button->setBounds ((int) (left + 1.0f), 1, (int) step, innerHeight);
        left += step;
    }
}
