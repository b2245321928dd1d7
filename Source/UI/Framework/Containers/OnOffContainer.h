#pragma once

#include "Parameter.h"
#include "ToggleButtonContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

/**
    One toggle button for a boolean (or any on/off) parameter, drawn by the
    container's own ButtonLookAndFeel.

    The container listens to its parameter in the value-tree state
    (ToggleButtonContainer): the callback only stores the state and a dirty
    flag, and the next editor tick shows it. A click assigns 1 or 0 to the host
    parameter as one undo step and one host gesture.

    A plain value is on when, rounded to the nearest whole number (halves away
    from zero), it is not 0: 0.5 is on, 0.49 off.
*/
class OnOffContainer : public ToggleButtonContainer
{
public:
    /** labels: two give the on and off texts, one gives both, any other count keeps "ON"/"OFF". */
    OnOffContainer (Parameter* parameter, std::string name, std::vector<std::string> labels);
    ~OnOffContainer() override;

    void refresh() override;
    void resized() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Flips the state and assigns it to the host parameter (the button's click). */
    virtual void toggle();

    /** A compact power switch for a section title: no title, the switch fills the
        container and shows the power glyph without text. */
    void setCompact();

    /** Whether a plain value counts as on. */
    static bool isOnValue (float plainValue) noexcept;

    std::unique_ptr<juce::ToggleButton> button;
    std::atomic<bool> isOn { false };

    /** The button takes a square one third of the width, centred below the title
        (a layout no control of this product uses). */
    bool squareLayout = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffContainer)
};
