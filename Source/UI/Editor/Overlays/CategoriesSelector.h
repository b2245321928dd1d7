#pragma once

#include "CategoriesSelectorDelegate.h"
#include "PresetButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

//==============================================================================
/**
    A block of category toggles, one per preset category of the design, each
    showing its name in upper case. It keeps the categories switched on (lower
    case, in the order they were switched on) and reports every click to its
    delegate.

    Two layouts: centred rows (the preset browser) or one row filling the whole
    width (the save-as dialog, singleRow). The owner calls layoutRows with the
    width it has, learns the number of rows, sets the bounds; resized places
    the toggles from the last layoutRows.

    Message thread only.
*/
class CategoriesSelector : public juce::Component
{
public:
    CategoriesSelector();
    ~CategoriesSelector() override;

    /** One toggle per name, in order (called once, right after construction). */
    void setCategories (const std::vector<juce::String>& categoryNames);

    /** Recomputes the rows for the width; returns their number (0 without toggles). */
    unsigned int layoutRows (float availableWidth);

    void resized() override;

    /** Each toggle is on exactly when its lower-case text is one of the names; the
        delegate is not told. Names that match no toggle are kept as well. */
    void setSelectedCategories (const std::vector<juce::String>& categories);

    /** The click action of every toggle (the toggle has already flipped). */
    void toggleCategory (const juce::String& categoryName, juce::ToggleButton& button);

    struct Placement
    {
        juce::ToggleButton* button = nullptr;
        float x = 0.0f;
        float row = 0.0f;
        float width = 0.0f;
    };

    CategoriesSelectorDelegate* delegate = nullptr;
    std::vector<juce::String> selectedCategories;
    bool singleRow = false;
    PresetButtonLookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    juce::Rectangle<int> area;
    std::vector<std::vector<Placement>> rows;

    static constexpr juce::uint32 toggleColour = 0xff252525;
    static constexpr juce::uint32 toggleOnColour = 0xff00b8f8;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoriesSelector)
};
