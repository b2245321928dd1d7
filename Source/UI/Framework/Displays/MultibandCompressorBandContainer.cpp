/*
 * Connects one band's strip view to its threshold and ratio parameters and to its published meter
 * levels. Construction points the view at this container's display flags and picks the parameters;
 * attachToState resolves them to host parameters and listens for their changes; refresh, run on
 * every editor tick, repaints the view only when the levels moved or a listener marked it dirty.
 * The destructor removes the listeners while the view still holds the state, then releases the
 * view.
 */
#include "MultibandCompressorBandContainer.h"

// An empty list leaves the base container without a parameter instead of reading past the end.
MultibandCompressorBandContainer::MultibandCompressorBandContainer (const std::vector<Parameter*>& parameters,
                                                                    std::string nameToUse)
    : UIContainer (parameters.empty() ? nullptr : parameters[0], nameToUse),
      view (std::make_unique<MultibandCompressorBandView>())
{
    view->meterDimmed = &meterDimmed;
    view->zonesShown = &zonesShown;
    view->aboveShown = &aboveShown;
    view->belowShown = &belowShown;
    view->zonesFaint = &zonesFaint;
    view->ratioLinesShown = &ratioLinesShown;
    addAndMakeVisible (*view);

    auto at = [&parameters] (size_t i) { return i < parameters.size() ? parameters[i] : nullptr; };
    belowThreshold = at (0);
    aboveThreshold = at (1);

    // Three parameters give thresholds only; the third one is ignored.
    if (parameters.size() >= 4)
    {
        belowRatio = at (2);
        aboveRatio = at (3);
        hasRatios = 1;
    }
}

MultibandCompressorBandContainer::~MultibandCompressorBandContainer()
{
    // A container that was never attached has no state and registered no listeners.
    if (view->state != nullptr)
        for (auto* p : getListenedParameters())
            view->state->removeParameterListener (p->identifier, this);

    view.reset();
}

std::vector<Parameter*> MultibandCompressorBandContainer::getListenedParameters() const
{
    std::vector<Parameter*> listened;

    // Null parameters are skipped, so a two-parameter band listens to just two identifiers.
    for (auto* p : { belowThreshold, aboveThreshold, belowRatio, aboveRatio })
        if (p != nullptr)
            listened.push_back (p);

    return listened;
}

void MultibandCompressorBandContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    view->state = &state;
    view->belowThresholdParameter = findHostParameter (state, belowThreshold);
    view->aboveThresholdParameter = findHostParameter (state, aboveThreshold);
    view->belowRatioParameter = findHostParameter (state, belowRatio);
    view->aboveRatioParameter = findHostParameter (state, aboveRatio);

    for (auto* p : getListenedParameters())
        state.addParameterListener (p->identifier, this);
}

void MultibandCompressorBandContainer::parameterChanged (const juce::String&, float)
{
    dirty = true;
}

void MultibandCompressorBandContainer::refresh()
{
    if (meterValues != nullptr)
    {
        const float input = meterValues[0].load (std::memory_order_relaxed);
        const float output = meterValues[1].load (std::memory_order_relaxed);

        if (input != view->inputLevel || output != view->outputLevel)
        {
            view->inputLevel = input;
            view->outputLevel = output;
            view->repaint();
            ++repaintCount;
        }
    }

    // exchange reads and clears in one step, so a change flagged from the listener between a read
    // and a clear is not lost; both branches may fire in one tick, adding two to repaintCount.
    if (dirty.exchange (false))
    {
        view->repaint();
        ++repaintCount;
    }
}

std::vector<ControlEditorEntry> MultibandCompressorBandContainer::getControlEditorEntries (const juce::MouseEvent&)
{
    return entriesFor ({ belowThreshold, aboveThreshold });
}
