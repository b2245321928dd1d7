/*
 * Owns a band's double-compressor window and keeps the window's inputs pointed at the container's
 * state. bandActive is set at construction, on attach and on every refresh. The host threshold
 * parameters and the output slot are set in attachToState.
 */
#include "DoubleCompressorViewContainer.h"

#include "OutputSlotSource.h"

DoubleCompressorViewContainer::DoubleCompressorViewContainer (ParameterUI* displayParameter, std::string nameToUse,
                                                              Parameter* above, Parameter* below)
    : UIContainer (displayParameter, nameToUse),
      window (std::make_unique<DoubleCompressorWindow>()),
      aboveThreshold (above),
      belowThreshold (below)
{
    addAndMakeVisible (*window);
    window->bandActive = &bandActive;
    hasOutput = true;
}

DoubleCompressorViewContainer::~DoubleCompressorViewContainer()
{
    // The window goes first because it points at bandActive, which is declared after it and would
    // otherwise be destroyed before it.
    window.reset();
}

void DoubleCompressorViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    window->bandActive = &bandActive;   // also when the window was replaced after construction
    window->state = &state;
    window->aboveThresholdParameter = findHostParameter (state, aboveThreshold);
    window->belowThresholdParameter = findHostParameter (state, belowThreshold);

    // outputValue is cleared before the lookup, but the window's meterValue is only replaced when
    // a slot is found.
    outputValue = nullptr;

    if (parameter != nullptr)
    {
        const auto slot = OutputSlotSource::find (state, parameter->index);
        outputValue = slot.hasValues() ? slot.values : nullptr;
    }

    if (outputValue != nullptr)
        window->meterValue = outputValue;
}

void DoubleCompressorViewContainer::refresh()
{
    window->bandActive = &bandActive;

    // Repainting only on a changed input keeps idle ticks from redrawing the curve.
    if (window->updateShownValues())
        window->repaint();
}

std::vector<ControlEditorEntry> DoubleCompressorViewContainer::getControlEditorEntries (const juce::MouseEvent&)
{
    // The same two thresholds are offered wherever the press lands.
    return entriesFor ({ aboveThreshold, belowThreshold });
}
