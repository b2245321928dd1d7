/*
 * Binds the sample display to eight parameters and keeps the two in step in both directions.
 * attachToState registers a listener for each bound parameter and shows the current values at
 * once. parameterChanged may run on any thread, so it only stores a converted value and a pending
 * flag in that parameter's slot. On each tick, refresh applies pending slots, a pending zoom
 * reset, pending lane repaints and lane visibility. Cursor drags go the other way: cursorGesture
 * writes start, end or loop start as percentages between cursorDragStarted and cursorDragEnded, so
 * attachToState must run first.
 */
#include "SampleViewContainer.h"

#include "Parameter.h"
#include "ParameterUI.h"
#include "HostParameter.h"

#include <cmath>

namespace
{
    // std::round already rounds halves away from zero, so 0.5 gives 1 and -0.5 gives -1; the
    // switch-like slots use it to turn plain values into whole choices.
    float roundHalfAway (float v) noexcept   { return std::round (v); }
}

SampleViewContainer::SampleViewContainer (ParameterUI* ownParameter, std::vector<Parameter*> parameters,
                                          std::string containerName)
    : UIContainer (ownParameter, containerName)
{
    sampleView = std::make_unique<SampleView> (this);
    addAndMakeVisible (*sampleView);

    fileChooser = std::make_unique<juce::FileChooser> (
        "Open audio file...", juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
        SampleView::buildFormatWildcard (sampleView->formatManager));

    hasOutput = true;
    // The sample view ignores right clicks.
    controlEditorOnOwnAreaOnly = true;

    // Pads a short list with nullptr, or cuts a long one, so boundParameters always has exactly
    // boundParameterCount entries and every Slot index is valid.
    parameters.resize (boundParameterCount, nullptr);
    boundParameters.assign (parameters.begin(), parameters.begin() + boundParameterCount);
}

SampleViewContainer::~SampleViewContainer()
{
    // Listeners exist only after attachToState, so nothing is removed when it never ran.
    if (state != nullptr)
        for (auto* p : boundParameters)
            if (p != nullptr)
                state->removeParameterListener (juce::String (p->identifier), this);
}

float SampleViewContainer::convertForSlot (int slot, float plainValue) noexcept
{
    switch (slot)
    {
        case reverseSlot: case loopModeSlot: case loopOnSlot:   return roundHalfAway (plainValue);
        // Decibels to a linear factor, 10^(dB/20): 0 dB gives 1 and -6 dB about 0.5.
        case gainSlot:                                           return std::pow (10.0f, plainValue * 0.05f);
        case startSlot: case endSlot: case loopStartSlot:
        // Percent to a 0..1 fraction, so 25 gives 0.25.
        case crossfadeSlot:                                      return plainValue / 100.0f;
        default:                                                 return plainValue;
    }
}

void SampleViewContainer::attachToState (juce::AudioProcessorValueTreeState& newState)
{
    state = &newState;
    // One slot per bound parameter, in slot order, so parameterSlots[i] matches
    // boundParameters[i]; an unbound entry still gets a slot and keeps parameterIndex -1.
    parameterSlots.clear();

    for (auto* p : boundParameters)
    {
        auto slot = std::make_unique<SampleParameterSlot>();

        if (p != nullptr)
        {
            newState.addParameterListener (juce::String (p->identifier), this);
            slot->parameterIndex = p->index;
        }

        parameterSlots.push_back (std::move (slot));
    }

    // Looked up once for the cursor drags; each may be null, as the check in the loop below allows
    // for.
    startParameter = findHostParameter (newState, boundParameters[startSlot]);
    endParameter = findHostParameter (newState, boundParameters[endSlot]);
    loopStartParameter = findHostParameter (newState, boundParameters[loopStartSlot]);

    // Show the current values at once, without waiting for a change.
    for (int slot = 0; slot < boundParameterCount; ++slot)
    {
        auto* host = findHostParameter (newState, boundParameters[(size_t) slot]);

        if (host == nullptr)
            continue;

        apply (slot, convertForSlot (slot, HostParameter::getPlainValue (host)));
    }

    // Applies loop mode, loop on and crossfade together once, even when some of those slots were
    // skipped above.
    updateLoopRegion();
}

void SampleViewContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // A linear search over eight entries; the first slot whose identifier matches takes the value,
    // and the change is dropped if none matches or attachToState has not built the slots yet.
    for (size_t slot = 0; slot < boundParameters.size() && slot < parameterSlots.size(); ++slot)
    {
        auto* p = boundParameters[slot];

        if (p != nullptr && parameterID == juce::String (p->identifier))
        {
            // Value first, then the flag: refresh clears the flag before it loads, so a value
            // stored between ticks is never lost, and of several changes the last one wins.
            parameterSlots[slot]->value.store (convertForSlot ((int) slot, newValue));
            parameterSlots[slot]->pending.store (true);
            return;
        }
    }
}

void SampleViewContainer::applyGain (float factor)
{
    for (auto& lane : sampleView->window->lanes)
    {
        lane->gain = factor;
        // The peak path is scaled by gain, so it must be rebuilt; refresh does the repaint on the
        // next tick.
        lane->pathDirty = true;
        lane->repaintPending = true;
    }
}

void SampleViewContainer::apply (int slot, float value)
{
    switch (slot)
    {
        case reverseSlot:   sampleView->setReversed (value != 0.0f); break;
        case gainSlot:      applyGain (value); break;
        case startSlot:     sampleView->setSampleStart (value); break;
        case endSlot:       sampleView->setSampleEnd (value); break;
        case loopStartSlot: sampleView->setLoopStart (value); break;
        // Loop mode and loop on were rounded in convertForSlot, so the cast only drops the float
        // type.
        case loopModeSlot:  loopMode = (int) value; updateLoopRegion(); break;
        case loopOnSlot:    loopOn = (int) value; updateLoopRegion(); break;
        case crossfadeSlot: crossfade = value; updateLoopRegion(); break;
        default: break;
    }
}

void SampleViewContainer::refresh()
{
    for (size_t slot = 0; slot < parameterSlots.size(); ++slot)
    {
        auto& s = *parameterSlots[slot];

        // exchange reads and clears the flag in one step, so a change that arrives just after is
        // applied on the next tick instead of being lost.
        if (s.pending.exchange (false))
            apply ((int) slot, s.value.load());
    }

    // With down set equal to current, applyZoomAndPan takes no zoom or pan step and only lays out
    // the reset full view (offset 0, zoom 1).
    if (sampleView->resetPending)
    {
        sampleView->offsetX = sampleView->offsetY = 0.0f;
        sampleView->zoomX = sampleView->zoomY = 1.0f;
        sampleView->downX = sampleView->currentX;
        sampleView->downY = sampleView->currentY;
        sampleView->applyZoomAndPan();
        sampleView->resetPending = false;
    }

    for (auto& lane : sampleView->window->lanes)
    {
        if (lane->repaintPending)
        {
            lane->repaint();
            lane->repaintPending = false;
        }
    }

    // Lane visibility is redone only when flagged, so the layout is not repeated every tick.
    auto& window = *sampleView->window;

    if (window.lanesChanged)
    {
        window.applyVisibleLanes();
        window.lanesChanged = false;
    }
}

void SampleViewContainer::updateLoopRegion()
{
    auto& controlView = *sampleView->window->controlView;
    // Loop mode 2 hides the region even with looping on, and crossfade shows only in mode 0: mode
    // 1 with crossfade 0.3 draws none.
    const auto shown = loopOn != 0 && loopMode != 2;

    controlView.loopRegionVisible = shown;
    controlView.getCursor (SampleControlView::loopStartCursor).setVisible (shown);
    controlView.crossfade = loopMode == 0 ? crossfade : 0.0f;
    controlView.repaint();
}

void SampleViewContainer::resized()
{
    UIContainer::resized();
    // The view fills the area inside the container's margins.
    sampleView->setBounds ((int) getLeftMargin(), (int) getTopMargin(),
                           (int) ((float) getWidth() - getLeftMargin() - getRightMargin()),
                           (int) ((float) getHeight() - getTopMargin() - getBottomMargin()));
}

void SampleViewContainer::sampleStartChanged (float position)
{
    // Cursor positions are 0..1 fractions and the parameters are percent, so 0.42 becomes 42.
    cursorGesture.assignSnapped (startParameter, position * 100.0f);
}

void SampleViewContainer::sampleEndChanged (float position)
{
    cursorGesture.assignSnapped (endParameter, position * 100.0f);
}

void SampleViewContainer::loopStartChanged (float position)
{
    cursorGesture.assignSnapped (loopStartParameter, position * 100.0f);
}

void SampleViewContainer::cursorDragStarted (int)
{
    // Nothing is bound before attachToState: a press then opens nothing.
    if (state != nullptr)
        cursorGesture.begin (state);
}

void SampleViewContainer::cursorDragEnded()
{
    // Closes the gesture opened in cursorDragStarted.
    cursorGesture.end();
}
