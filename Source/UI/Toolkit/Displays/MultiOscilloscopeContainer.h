#pragma once

#include "MultiCurvesComponent.h"
#include "ParameterUI.h"
#include "UIContainer.h"

#include <memory>
#include <string>

/**
    A frame for the animated curves component, which draws itself at its own
    frame rate: the component fills the area inside the margins and no title
    is shown.
*/
class MultiOscilloscopeContainer : public UIContainer
{
public:
    MultiOscilloscopeContainer (ParameterUI* parameter, std::string name);
    ~MultiOscilloscopeContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState&) override {}
    /** Nothing to do: the curves animate themselves. */
    void refresh() override {}
    void resized() override;

    std::unique_ptr<MultiCurvesComponent> view;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiOscilloscopeContainer)
};
