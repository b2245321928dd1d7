#pragma once

#include "ControlEnableRule.h"
#include "SectionRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class UIContainer;

/**
    A titled, tinted group of control containers laid out in weighted columns.

    The design builds its sections; the editor puts the containers it builds into
    them (`items`, keyed by parameter index) and gives them the section colour.
    Each column (SectionRow) stacks its items top to bottom; an item may reach
    over the following columns (widthInColumns) and carries the keys of further
    containers that take exactly its bounds (linkedParameterIndices; a group
    switch keeps one of them visible).

    A key without a container in `items` (a design error, or a section shown
    before the editor filled it) is skipped when the section is laid out or
    coloured: nothing is thrown from layout or paint code inside a host.
*/
class Section : public juce::Component
{
public:
    Section (std::vector<SectionRow> columns, std::string title, juce::Colour colour, bool hideTitle);
    ~Section() override;

    /** Upper-cases the title into the title label, unless the title is hidden. */
    void updateTitle();

    /** The title switch's index (when used), the lamp's index (when set), then every
        item key followed by its linked keys, column by column. */
    std::vector<int> getParameterIndices() const;

    /** Gives the section colour to every container (the editor calls it once, after
        placing them all); linked containers are hidden here. */
    void applyColour();

    /** Recolours the section and every container whose item key is not excluded
        (with its linked containers); visibility is left alone. */
    void setColour (juce::Colour newColour, const std::vector<int>& excludedIndices);

    juce::Colour getColour() const noexcept      { return colour; }

    /** The container placed for a key, or null. */
    UIContainer* findItem (int parameterIndex) const;
    juce::Label& getTitleLabel() noexcept         { return *titleLabel; }

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    juce::Colour colour;
    /** A rule of the section's own, applied by the editor with the design's (owned). */
    std::unique_ptr<ControlEnableRule> enableRule;
    std::string title;
    std::vector<SectionRow> rows;
    std::unique_ptr<juce::Label> titleLabel;
    juce::Rectangle<int> contentArea;
    float titleHeight = 0.0f;
    /** The containers the editor placed here (owned by the editor). */
    std::map<int, UIContainer*> items;
    bool hideTitle = false;
    bool drawBackground = true;
    int titleToggleIndex = -1;
    int ledIndex = -1;
    /** The on/off switch at the left of the title band (an OnOffContainer), set by the editor. */
    UIContainer* titleToggle = nullptr;
    bool hasTitleToggle = false;
    /** The indicator lamp at the right of the title band (an LEDContainer), set by the editor. */
    UIContainer* led = nullptr;

private:
    void colourContainer (UIContainer* container, juce::Colour c);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Section)
};
