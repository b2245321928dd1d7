#pragma once

#include "ControlEditorParameter.h"
#include "Overlay.h"

#include <memory>
#include <vector>

//==============================================================================
/**
    The control editor: a panel over the page area with one row per parameter
    of a right-clicked control (one or two), in which the user types an exact
    value. A click outside the panel closes it without a change.

    The editor owns it and opens it with openControlEditor(); before the first
    request it holds no rows and its panel is empty.
*/
class ControlEditorOverlay : public Overlay,
                             public ControlEditorParameterDelegate
{
public:
    using Entry = ControlEditorParameter::Entry;

    ControlEditorOverlay();
    ~ControlEditorOverlay() override;

    /** Keeps the entries whose parameter is set and names a parameter of the
        state, and opens the overlay for them (at most the first two). Returns
        false, and opens nothing, when none is usable. */
    bool openControlEditor (juce::AudioProcessorValueTreeState& state, const std::vector<ControlEditorEntry>& request);

    /** Fills the rows from the pairs, lays the panel out, shows the overlay and
        gives the first value field the keyboard focus; nothing happens for an
        empty list. undo (may be null) receives one transaction per written value. */
    void open (std::vector<Entry> pairs, juce::UndoManager* undo);

    void closeRequested() override;

    void resized() override;

    static constexpr int maxRows = 2;
    static constexpr juce::uint32 panelColour = 0xff003d52;

    std::vector<std::unique_ptr<ControlEditorParameter>> rows;
    std::vector<Entry> entries;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEditorOverlay)
};
