#pragma once

#include "ComboBoxLookAndFeel.h"
#include "CustomArrowButton.h"
#include "DropdownListContainerDelegate.h"
#include "Parameter.h"
#include "UIContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

/**
    One choice out of a list: the chosen item's text centred between a
    "previous" and a "next" arrow, over an invisible combo box that opens the
    list as a pop-up menu when clicked anywhere else below the title.

    The chosen item is the value of the container's parameter (item index =
    plain value, rounded to the nearest whole number). A parameter with a
    value-to-text callback gives the items its texts; otherwise the labels do,
    with a blank before every inner capital ("SawUp" reads "Saw Up").

    A choice made in the pop-up or with an arrow is one undo step and one host
    gesture; picking the item already chosen writes nothing. Rebuilding the
    menu for a new colour keeps the selection and never writes the parameter.

    When the element's parameter is not a host parameter the container keeps
    the choice itself and reports it to its delegate, if any.

    Threads: the value-tree listener (any thread) only stores the index and a
    dirty flag; refresh shows it on the editor's tick.
*/
class DropdownListContainer : public UIContainer,
                              public juce::AudioProcessorValueTreeState::Listener
{
public:
    DropdownListContainer (ParameterBase* parameter, std::string name, std::vector<std::string> labels,
                           std::vector<juce::Colour> colours);
    ~DropdownListContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setInactive (bool shouldBeInactive) override;
    void refresh() override;
    void resized() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Gives every item a colour of its own (unless itemColoursLocked); missing colours
        take the accent colour. Later accent colours then leave the items alone. */
    void setItemColours (const std::vector<juce::Colour>& colours);

    /** Chooses the next item (wrapping to the first), as the "next" arrow does. */
    void selectNext();
    /** Chooses the previous item (wrapping to the last), as the "previous" arrow does. */
    void selectPrevious();
    /** A choice from the pop-up list (index -1: nothing chosen, ignored). */
    void itemChosen (int index);

    /** Item texts from labels: a blank before every capital A-Z but the first character. */
    static juce::String spacedLabel (const std::string& label);
    /** The nearest whole number, halves away from zero. */
    static int indexForValue (float plainValue) noexcept;

    juce::String getItemText (int index) const;

    DropdownListContainerDelegate* listDelegate = nullptr;
    Parameter* listParameter = nullptr;
    bool itemColours = false;
    bool itemColoursLocked = false;
    ComboBoxLookAndFeel lookAndFeel;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* boundParameter = nullptr;
    juce::StringArray items;
    std::atomic<int> selectedIndex { 0 };
    std::atomic<bool> dirty { false };

    std::unique_ptr<juce::Label> valueLabel;
    std::unique_ptr<juce::ComboBox> list;
    std::unique_ptr<CustomArrowButton> previousButton;
    std::unique_ptr<CustomArrowButton> nextButton;

private:
    void fillMenu (const std::vector<juce::Colour>& colours);
    void choose (int index, bool fromList);
    juce::Colour drawingColour() const;

    std::vector<juce::Colour> ownItemColours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropdownListContainer)
};
