/*
 * Binds a PeakMeterView to the values its parameter's output slot publishes and repaints the view
 * on an editor tick only when those values changed. attachToState stores the pointer and the count
 * in the view; refresh compares against the last values the view remembers.
 */
#include "PeakMeterContainer.h"


PeakMeterContainer::PeakMeterContainer (ParameterUI* parameterToUse, std::string nameToUse)
    : UIContainer (parameterToUse, std::move (nameToUse)),
      view (std::make_unique<PeakMeterView>())
{
    addAndMakeVisible (*view);
    hasOutput = true;
}

PeakMeterContainer::~PeakMeterContainer()
{
    view.reset();
}

void PeakMeterContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // Cleared first, so re-attaching to a state without a matching slot leaves the view with
    // nothing to read.
    view->publishedValues = nullptr;

    if (parameter == nullptr)
        return;

    const auto slot = OutputSlotSource::find (state, parameter->index);

    if (slot.hasValues())
    {
        view->publishedValues = slot.values;
        view->publishedCount = slot.count;
    }
}

void PeakMeterContainer::refresh()
{
    const auto* values = view->publishedValues;

    if (values == nullptr)
        return;

    const float first = values[0].load (std::memory_order_relaxed);
    // With one bar the second value stays at its last copy, so only the first value decides
    // whether to repaint.
    const float second = view->twoBars && view->publishedCount > 1 ? values[1].load (std::memory_order_relaxed)
                                                                    : view->lastSecondValue;

    // A NaN never compares equal: it repaints on every tick.
    if (first == view->lastValue && second == view->lastSecondValue)
        return;

    view->lastValue = first;
    view->lastSecondValue = second;
    view->repaint();
    ++view->frameCount;
}
