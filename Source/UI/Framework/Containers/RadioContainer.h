#pragma once

#include "Parameter.h"
#include "ToggleButtonContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

/**
    A group of radio buttons, one per value of an integer parameter: one per
    label (standing for 0, 1, 2 ... in label order), or, without labels, one
    per whole value of the parameter's range with the parameter's own text.

    The buttons stand in a column, or in one row when `horizontal` is set. They
    share the container's look-and-feel unless the owner gives a button its own
    through addButtonLookAndFeel (the container owns those and detaches them
    from the buttons before deleting them).

    A click assigns the button's value as one undo step and one host gesture.
    The value-tree callback (ToggleButtonContainer) only stores the index and a
    dirty flag; a value outside the buttons' range leaves the shown selection
    unchanged.
*/
class RadioContainer : public ToggleButtonContainer
{
public:
    RadioContainer (Parameter* parameter, std::string name, std::vector<std::string> labels);
    ~RadioContainer() override;

    void setInactive (bool shouldBeInactive) override;
    void refresh() override;
    void resized() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The click of button i: assigns its value (i, or i / (n - 1) with normalisedValues). */
    void select (juce::Button* clicked, int buttonIndex);

    /** The plain value button i stands for. */
    float valueOfButton (int buttonIndex) const noexcept;

    int getNumButtons() const noexcept                  { return (int) buttons.size(); }
    const std::vector<std::unique_ptr<juce::ToggleButton>>& getButtons() const noexcept  { return buttons; }

    /** Gives button i a look-and-feel of its own, owned by the container; returns it
        for the caller to configure (null for an index out of range). */
    ButtonLookAndFeel* addButtonLookAndFeel (int buttonIndex);

    /** Puts every button back on the shared look-and-feel and deletes the own ones. */
    void clearButtonLookAndFeels();

    /** Button i stands for i / (n - 1) instead of i (set by containers that embed a
        radio group; never by the builder). */
    bool normalisedValues = false;
    /** The buttons stand in one row instead of one column. */
    bool horizontal = false;

    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    /** Per-button look-and-feels, owned; see addButtonLookAndFeel. */
    std::vector<std::unique_ptr<ButtonLookAndFeel>> buttonLookAndFeels;
    std::atomic<int> selectedIndex { 0 };

private:
    void addButton (const juce::String& text, int buttonIndex);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioContainer)
};
