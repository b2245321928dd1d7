#pragma once

#include "KnobContainer.h"
#include "MutableControlItem.h"
#include "OnOffContainer.h"
#include "RadioContainer.h"
#include "SliderContainer.h"
#include "UIContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

/**
    A container whose visible controls change with a mode. It owns alternative
    controls for its first three parameters (three sliders, three knobs, a
    "Chrom"/"Major"/"Minor" radio and an on/off switch), all hidden at first;
    the layout items say which are shown, one above the other with heights in
    proportion to their weights. The mode table (not owned) labels each item
    and gives the range and unit the control editor and the value texts use.

    Parameter changes may arrive on any thread: the listener stores the latest
    value of each parameter in an atomic slot and raises its flag; refresh()
    on the message thread applies them (override texts, dependent dimming).
    Nothing queues up between two refreshes, however many changes arrive.

    Parameters: at least three; missing entries leave their controls unbound.
*/
class MutableContainer : public UIContainer,
                         public juce::AudioProcessorValueTreeState::Listener
{
public:
    MutableContainer (std::vector<Parameter*> parameters, std::string name);
    ~MutableContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refresh() override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Lays the layout items out by weight (also done on every paint). */
    void layOutItems();

    /** The layout item under a height y (see the class comment); the item count when below all. */
    int itemAt (int y) const;

    /** The current mode's items (an absent mode is entered with none). */
    const std::vector<const MutableControlItem*>& currentItems();

    /** The value a mapping displays for a plain value: its fromNormalised, else linear in its range. */
    static float displayValue (const MutableValueMapping& mapping, float value);

    const MutableModeTable* modeTable = nullptr;
    juce::AudioProcessorValueTreeState* state = nullptr;
    std::string modeName { "Volume" };
    std::unique_ptr<SliderContainer> slider1, slider2, slider3;
    std::unique_ptr<KnobContainer> knob1, knob2, knob3;
    std::unique_ptr<RadioContainer> scaleRadio;
    std::unique_ptr<OnOffContainer> onOffSwitch;
    std::vector<UIContainer*> components;
    std::vector<std::unique_ptr<MutableLayoutItem>> layoutItems;
    std::vector<Parameter*> parameters;
    std::vector<juce::RangedAudioParameter*> stateParameters;

protected:
    /** The item under the pointer, with its own range. */
    std::vector<ControlEditorEntry> getControlEditorEntries (const juce::MouseEvent&) override;

private:
    struct PendingChange
    {
        std::atomic<float> value { 0.0f };
        std::atomic<bool> pending { false };
    };

    std::vector<std::unique_ptr<PendingChange>> pendingChanges;
    std::vector<std::string> listenedIdentifiers;
    MutableModeTable emptyModes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MutableContainer)
};
