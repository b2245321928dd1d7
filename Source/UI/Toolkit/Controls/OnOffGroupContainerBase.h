#pragma once

#include "Parameter.h"
#include "SimpleButtonContainer.h"
#include "UIContainer.h"

#include <memory>
#include <string>
#include <vector>

/**
    A titled grid of on/off button containers, at most maxColumns (2) wide:
    with two columns an odd count makes the last entry span the whole row. An
    optional extra button (set by the owner, who hands it over) follows the
    buttons. The group owns its buttons and forwards attach, colour, dimming
    and refresh to them. A group without entries lays out nothing.
*/
class OnOffGroupContainerBase : public UIContainer
{
public:
    /** parameters: the group's own parameter is the first (null when the list is empty). */
    OnOffGroupContainerBase (const std::vector<Parameter*>& parameters, std::string name);
    ~OnOffGroupContainerBase() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setInactive (bool shouldBeInactive) override;
    void refresh() override;
    void resized() override;

    /** The grid bounds of every entry (buttons, then the extra button) for the current size. */
    std::vector<juce::Rectangle<int>> computeEntryBounds() const;

    std::vector<std::unique_ptr<UIContainer>> buttons;
    std::unique_ptr<SimpleButtonContainer> extraButton;
    juce::uint64 maxColumns = 2;

protected:
    /** Adds a button container: a visible child without title or margins, filling its cell. */
    void addButton (std::unique_ptr<UIContainer> button);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffGroupContainerBase)
};
