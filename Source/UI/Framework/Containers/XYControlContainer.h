#pragma once

#include "ParameterRangeBinding.h"
#include "UIContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

/**
    Binds two parameters, x and y, to a two-dimensional pad view of type T.

    The container owns the view, forwards the value-tree changes of x and y to
    it and opens the control editor for both on a right click; the view draws
    the pad and turns pointer positions into parameter values.

    What T provides (the pad views of the toolkit derive from one base that
    has these; the names in brackets are the ones the toolkit's own
    description uses):
    - a constructor without arguments; it is a UIView (inactive, colour);
    - fields xParameter, yParameter (Parameter*);
      xRange, yRange (owned ParameterRangeBinding, [xAxis, yAxis]);
      xStateParameter, yStateParameter (juce::RangedAudioParameter*);
      state (juce::AudioProcessorValueTreeState*, [valueTreeState]);
      xOutput, yOutput (const float*, [xOutputValue, yOutputValue]);
      dirty (a bool, or an atomic bool, [needsRepaint]);
    - parameterValueChanged (const juce::String& identifier, float plainValue):
      moves the matching axis, nothing for another identifier;
    - updateFromParameters(): both positions from the state parameters;
    - refresh(): repaints when dirty and clears the flag.

    Threads: parameterChanged runs on the thread that changed the parameter; it
    only forwards to the view (which stores a position) and sets the dirty
    flag, so the view's position fields and dirty flag should be atomics.
*/
template <typename T>
class XYControlContainer : public UIContainer,
                           public juce::AudioProcessorValueTreeState::Listener
{
public:
    XYControlContainer (Parameter* x, Parameter* y, std::string containerName)
        : UIContainer (x, std::move (containerName)),
          view (std::make_unique<T>())
    {
        addAndMakeVisible (*view);
        hasOutput = true;

        view->xParameter = x;
        view->yParameter = y;
        view->xRange = std::make_unique<ParameterRangeBinding> (ParameterRangeBinding::of (x));
        view->yRange = std::make_unique<ParameterRangeBinding> (ParameterRangeBinding::of (y));
    }

    ~XYControlContainer() override
    {
        if (view->state != nullptr)
        {
            view->state->removeParameterListener (view->xRange->identifier, this);
            view->state->removeParameterListener (view->yRange->identifier, this);
        }

        view.reset();
    }

    void attachToState (juce::AudioProcessorValueTreeState& state) override
    {
        view->xStateParameter = state.getParameter (view->xRange->identifier);
        view->yStateParameter = state.getParameter (view->yRange->identifier);
        view->updateFromParameters();

        state.addParameterListener (view->xRange->identifier, this);
        state.addParameterListener (view->yRange->identifier, this);
        view->state = &state;

        view->xOutput = view->xParameter != nullptr ? OutputSlotSource::find (state, view->xParameter->index).values : nullptr;
        view->yOutput = view->yParameter != nullptr ? OutputSlotSource::find (state, view->yParameter->index).values : nullptr;
    }

    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        view->parameterValueChanged (parameterID, newValue);
        view->dirty = true;
    }

    void refresh() override
    {
        view->refresh();
    }

    std::unique_ptr<T> view;

protected:
    UIView* getContentView() const noexcept override  { return view.get(); }

    std::vector<ControlEditorEntry> getControlEditorEntries (const juce::MouseEvent&) override
    {
        return entriesFor ({ view->xParameter, view->yParameter });
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYControlContainer)
};
