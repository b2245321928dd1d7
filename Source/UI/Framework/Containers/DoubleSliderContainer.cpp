/*
 * Binds two parameters to one DoubleSliderView. The constructor gives the view both parameters,
 * their range bindings and up to three colours. attachToState records the value-tree state and
 * both host parameters. Value-tree callbacks turn a value into a note-scale position and set the
 * dirty flag, and refresh repaints on the editor tick only when that flag was set. The destructor
 * removes both listeners using identifiers read from the view's range bindings, so it must run
 * before the view is released.
 */
#include "DoubleSliderContainer.h"

#include "HostParameter.h"

DoubleSliderContainer::DoubleSliderContainer (Parameter* first, Parameter* second, std::string nameToUse,
                                              std::vector<juce::Colour> colours)
    : UIContainer (first, std::move (nameToUse)),
      view (std::make_unique<DoubleSliderView>())
{
    addAndMakeVisible (*view);
    hasOutput = true;

    view->firstParameter = first;
    view->secondParameter = second;
    view->firstRange = std::make_unique<ParameterRangeBinding> (ParameterRangeBinding::of (first));
    view->secondRange = std::make_unique<ParameterRangeBinding> (ParameterRangeBinding::of (second));

    // Copies only as many colours as both lists hold. With two given, the third segment keeps its
    // default; any extra colours are ignored.
    for (size_t i = 0; i < colours.size() && i < view->colours.size(); ++i)
        view->colours[i] = colours[i];
}

DoubleSliderContainer::~DoubleSliderContainer()
{
    // state is set only by attachToState, so a container that was never attached has no listeners
    // to remove.
    if (view->state != nullptr)
    {
        view->state->removeParameterListener (view->firstRange->identifier, this);
        view->state->removeParameterListener (view->secondRange->identifier, this);
    }

    view.reset();
}

void DoubleSliderContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    view->state = &state;
    view->firstStateParameter = HostParameter::attachListener (state, view->firstRange->identifier, *this);
    view->secondStateParameter = HostParameter::attachListener (state, view->secondRange->identifier, *this);
}

void DoubleSliderContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // A callback for any other identifier moves no thumb, but it still sets the dirty flag below.
    if (parameterID == juce::String (view->firstRange->identifier))
        view->firstPosition = view->firstRange->toNotePosition (newValue);
    else if (parameterID == juce::String (view->secondRange->identifier))
        view->secondPosition = view->secondRange->toNotePosition (newValue);

    view->dirty = true;
}

void DoubleSliderContainer::setViewFlags (const std::vector<bool>& newFlags)
{
    // Sets all three segment flags every time. A shorter list clears the segments past its end, so
    // {true} dims only the low segment.
    for (size_t i = 0; i < view->segmentDimmed.size(); ++i)
        view->segmentDimmed[i] = i < newFlags.size() && newFlags[i];

    view->dirty = true;
}

void DoubleSliderContainer::refresh()
{
    // exchange reads and clears the flag in one step. A change stored from another thread after
    // this point sets the flag again, so the next tick shows it.
    if (view->dirty.exchange (false))
        view->repaint();
}

std::vector<ControlEditorEntry> DoubleSliderContainer::getControlEditorEntries (const juce::MouseEvent&)
{
    return entriesFor ({ view->firstParameter, view->secondParameter });
}
