/*
 * One step sequencer bar bound to a single parameter. attachToState registers the listener and
 * looks up the host parameter. The listener only sets `changed`. refresh, called once per tick,
 * repaints on a change and advances the highlight fade, and paint fills the bar to the normalised
 * value. A left press begins a gesture, a drag assigns values, and a release either toggles the
 * value, if no drag happened, or simply ends the gesture.
 */
#include "StepSequencerStep.h"

#include "DesignScale.h"
#include "Parameter.h"
#include "HostParameter.h"

#include <cmath>

StepSequencerStep::StepSequencerStep (Parameter* stepParameter, std::string stepName)
    : UIContainer (stepParameter, stepName)
{
    // With no title and zero title height, the bar fills the whole component.
    titleShown = false;
    titleHeight = 0.0f;
    getTitleLabel().setVisible (false);
}

StepSequencerStep::~StepSequencerStep()
{
    if (state != nullptr && parameter != nullptr)
        state->removeParameterListener (juce::String (parameter->identifier), this);
}

void StepSequencerStep::attachToState (juce::AudioProcessorValueTreeState& newState)
{
    state = &newState;

    if (parameter != nullptr)
    {
        newState.addParameterListener (juce::String (parameter->identifier), this);
        // The lookup result may be null, and the drag, release and proportion code each check for
        // that.
        stateParameter = findHostParameter (newState, parameter);
    }
}

void StepSequencerStep::parameterChanged (const juce::String&, float)
{
    changed.store (true);
}

void StepSequencerStep::startHighlight()
{
    highlighting = true;
    highlightCount = 0;
}

void StepSequencerStep::refresh()
{
    // exchange reads and clears the flag in one step, so a change raised after it stays set for
    // the next tick.
    if (changed.exchange (false))
        repaint();

    if (! highlighting)
        return;

    // Alpha is 0.8 at count 0, 0.4 at 5 and 0 at 10. At count 11 the fade resets, so one highlight
    // lasts twelve ticks.
    highlightAlpha = juce::jlimit (0.0f, 0.8f, (float) (10 - highlightCount) * 0.8f / 10.0f);

    if (highlightCount > 10)
    {
        highlightAlpha = 0.0f;
        highlighting = false;
        highlightCount = 0;
    }
    else
    {
        ++highlightCount;
    }

    repaint();
}

float StepSequencerStep::getProportion() const
{
    if (stateParameter == nullptr)
        return 0.0f;

    const auto& range = stateParameter->getNormalisableRange();
    const auto plain = HostParameter::getPlainValue (stateParameter);
    // Snapping to a legal value before normalising shows a stepped parameter at its snapped
    // position.
    return range.convertTo0to1 (range.snapToLegalValue (plain));
}

void StepSequencerStep::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto n = getProportion();

    g.setColour (colour.withAlpha ((juce::uint8) 0x66));
    // The column grows from the bottom: with n = 0.25 and h = 100 it covers y 75 to 100.
    g.fillRect (0.0f, (1.0f - n) * h, w, n * h);

    g.setColour (colour);
    g.drawRect (0.0f, 0.0f, w, h, getLineThickness());

    if (highlightAlpha > 0.0f)
    {
        g.setColour (juce::Colours::white.withAlpha (highlightAlpha));
        g.fillRect (getLocalBounds());
    }
}

void StepSequencerStep::mouseDown (const juce::MouseEvent& event)
{
    UIContainer::mouseDown (event);

    // Events forwarded from child components are ignored, as are right presses.
    if (event.mods.isRightButtonDown() || event.eventComponent != this)
        return;

    gesture.begin (state);
    dragged = false;

    // The value is read at the press, before any drag, to decide which way a plain click toggles.
    if (stateParameter != nullptr)
        wasAboveMinimum = HostParameter::getPlainValue (stateParameter)
                              > stateParameter->getNormalisableRange().start;
}

void StepSequencerStep::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || event.eventComponent != this || getHeight() <= 0 || stateParameter == nullptr)
        return;

    const auto h = (float) getHeight();
    // The offset is rounded and absolute, and must exceed 0.5 % of the height: with h = 200 the
    // pointer has to move at least 2 px. Once set, `dragged` stays true even if the pointer
    // returns.
    const auto moved = std::abs (std::round (event.position.y - event.mouseDownPosition.y));

    if (moved / h > 0.005f)
    {
        dragged = true;
        // Pointer y of 0 gives normalised 1 and y = h gives 0, clamped beyond those; y = 50 with h
        // = 200 gives 0.75 before conversion to the plain value.
        gesture.assignSnapped (stateParameter,
                               stateParameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, 1.0f - event.position.y / h)));
    }
}

void StepSequencerStep::mouseUp (const juce::MouseEvent& event)
{
    UIContainer::mouseUp (event);

    // A click without a drag sends a value above the minimum to proportion 0, and one at the
    // minimum to 1.
    if (! event.mods.isRightButtonDown() && event.eventComponent == this && ! dragged && stateParameter != nullptr)
        gesture.assignSnapped (stateParameter, stateParameter->convertFrom0to1 (wasAboveMinimum ? 0.0f : 1.0f));

    gesture.end();
}
