/*
 * Hosts a CompressorWindow. attachToState wires it to the five values published for this
 * container's display entry and to two host parameters. Each refresh repaints the frame and, once
 * the values are wired, repaints the window only when updateShownValues reports a change.
 */
#include "CompressorViewContainer.h"

CompressorViewContainer::CompressorViewContainer (ParameterUI* parameterToUse, std::string containerName)
    : UIContainer (parameterToUse, containerName),
      view (std::make_unique<CompressorWindow>())
{
    addAndMakeVisible (*view);
    hasOutput = true;
}

CompressorViewContainer::~CompressorViewContainer() = default;

void CompressorViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    view->state = &state;

    // Five values are read: a slot with fewer is not used.
    const auto slot = parameter != nullptr ? OutputSlotSource::find (state, parameter->index) : OutputSlot();

    if (slot.values != nullptr && slot.count >= 5)
    {
        // The five values are consecutive in the slot: threshold at offset 0 through make-up gain
        // at offset 4.
        view->thresholdValue = slot.values;
        view->ratioInverseValue = slot.values + 1;
        view->kneeValue = slot.values + 2;
        view->levelValue = slot.values + 3;
        view->makeupGainValue = slot.values + 4;
    }

    view->firstParameter = findHostParameter (state, firstParameter);
    view->secondParameter = findHostParameter (state, secondParameter);
}

void CompressorViewContainer::refresh()
{
    repaint();

    // thresholdValue stays null unless a large enough slot was found, so the window is not updated
    // before then.
    if (view->thresholdValue != nullptr && view->updateShownValues())
        view->repaint();
}
