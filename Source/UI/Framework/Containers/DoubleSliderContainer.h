#pragma once

#include "DoubleSliderView.h"
#include "Parameter.h"
#include "UIContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

/**
    Two frequency parameters as two thumbs on one track (the crossover bar),
    drawn by a DoubleSliderView. Its own parameter is the first one. Keeping
    the first below the second is the processor's rule, not the view's.
*/
class DoubleSliderContainer : public UIContainer,
                              public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** colours: the three segment colours, low to high; fewer than three keep the
        view's defaults for the missing ones. */
    DoubleSliderContainer (Parameter* first, Parameter* second, std::string name, std::vector<juce::Colour> colours);
    ~DoubleSliderContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;

    /** Value-tree listener; any thread: only stores a position and the dirty flag. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** One flag per segment (band): that segment is drawn dimmed. Any thread; missing
        entries count as false. */
    void setViewFlags (const std::vector<bool>& newFlags);

    std::unique_ptr<DoubleSliderView> view;

protected:
    UIView* getContentView() const noexcept override  { return view.get(); }

    /** Both frequencies. */
    std::vector<ControlEditorEntry> getControlEditorEntries (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleSliderContainer)
};
