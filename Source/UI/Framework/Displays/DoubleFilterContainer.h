#pragma once

#include "DoubleFilterView.h"
#include "UIContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

/**
    The sidechain filter display: two filters (frequency, resonance, gain and
    on/off state each; gain and state may be null) as one response curve drawn
    by a DoubleFilterView. The container's own parameter is the first filter's
    frequency. A right click opens the control editor for both frequencies
    (second filter first).
*/
class DoubleFilterContainer : public UIContainer,
                              public juce::AudioProcessorValueTreeState::Listener
{
public:
    using FilterGroup = DoubleFilterView::FilterGroup;

    DoubleFilterContainer (const FilterGroup& first, const FilterGroup& second, std::string name);
    ~DoubleFilterContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setInactive (bool shouldBeInactive) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    std::unique_ptr<DoubleFilterView> view;

protected:
    UIView* getContentView() const noexcept override  { return view.get(); }

    /** Both filters' frequencies, the second filter's first. */
    std::vector<ControlEditorEntry> getControlEditorEntries (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleFilterContainer)
};
