#pragma once

#include "Parameter.h"
#include "ParameterUI.h"
#include "RadioContainer.h"
#include "SimpleCurveView.h"
#include "UIContainer.h"

#include <memory>
#include <string>

/**
    Shows and edits one curve-shape parameter through a SimpleCurveView, with
    an optional display entry whose first published value is drawn as a dot
    on the curve and an optional switch (a radio group over a second
    parameter, in the view's bottom-right corner) choosing a unipolar (0..1)
    or bipolar (-1..1) curve.

    Listeners (any thread) only set flags; refresh reads the published values
    and repaints on the editor's tick.
*/
class SimpleCurveContainer : public UIContainer,
                             public juce::AudioProcessorValueTreeState::Listener
{
public:
    SimpleCurveContainer (Parameter* shapeParameter, std::string name, ParameterUI* displayParameter,
                          Parameter* switchParameter);
    ~SimpleCurveContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setInactive (bool shouldBeInactive) override;
    void refresh() override;
    void resized() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    std::unique_ptr<SimpleCurveView> view;
    std::unique_ptr<RadioContainer> switchContainer;
    ParameterUI* displayParameter = nullptr;

private:
    Parameter* shapeParameter = nullptr;
    Parameter* switchParameter = nullptr;
    juce::AudioProcessorValueTreeState* attachedState = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleCurveContainer)
};
