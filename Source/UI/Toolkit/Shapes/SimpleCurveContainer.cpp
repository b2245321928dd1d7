/*
 * Hosts a SimpleCurveView for one curve-shape parameter. When a switch parameter is given, it also
 * hosts a small RadioContainer over that parameter, which flips the view between unipolar and
 * bipolar drawing. attachToState wires the view to the host parameter, its default and the
 * kernel's published output and display values, and registers this object as a listener.
 * parameterChanged only sets the view's atomic flags. refresh, called on the editor's tick, reads
 * the published values, converts them and repaints at most once per tick. The destructor removes
 * the listeners that attachToState added.
 */
#include "SimpleCurveContainer.h"

#include "HostParameter.h"
#include "OnOffContainer.h"

SimpleCurveContainer::SimpleCurveContainer (Parameter* shape, std::string containerName, ParameterUI* display,
                                            Parameter* switchToUse)
    : UIContainer (shape, containerName),
      view (std::make_unique<SimpleCurveView>()),
      displayParameter (display),
      shapeParameter (shape),
      switchParameter (switchToUse)
{
    addAndMakeVisible (*view);

    if (switchParameter != nullptr)
    {
        // The radio group gets no labels of its own. Its text is capped at three characters, both
        // on the group and on each button, to fit the corner it is laid out in.
        switchContainer = std::make_unique<RadioContainer> (switchParameter, containerName, std::vector<std::string>());
        switchContainer->lookAndFeel.maxTextLength = 3;

        for (auto& buttonLookAndFeel : switchContainer->buttonLookAndFeels)
            buttonLookAndFeel->maxTextLength = 3;

        switchContainer->hideTitle();
        addAndMakeVisible (*switchContainer);
    }

    hasOutput = true;
}

SimpleCurveContainer::~SimpleCurveContainer()
{
    // attachedState is set only after attachToState has passed its null check on the shape
    // parameter, so shapeParameter is non-null here. The switch listener is removed only when a
    // switch exists, as it was added.
    if (attachedState != nullptr)
    {
        attachedState->removeParameterListener (juce::String (shapeParameter->identifier), this);

        if (switchParameter != nullptr)
            attachedState->removeParameterListener (juce::String (switchParameter->identifier), this);
    }

    switchContainer.reset();
    view.reset();
}

void SimpleCurveContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // Without a shape parameter nothing is wired and attachedState stays null, so the destructor
    // removes no listeners.
    if (shapeParameter == nullptr)
        return;

    view->state = &state;
    state.addParameterListener (juce::String (shapeParameter->identifier), this);
    attachedState = &state;
    view->boundParameter = findHostParameter (state, shapeParameter);

    if (auto* bound = view->boundParameter)
    {
        const auto& range = bound->getNormalisableRange();
        // The host default is normalised. It is clamped to 0..1, turned into a plain value and
        // snapped, so the double-click reset lands on a legal shape. For a linear range of -1..1,
        // a normalised default of 0.5 becomes 0.
        view->defaultValue = range.snapToLegalValue (bound->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, bound->getDefaultValue())));
    }

    // The view keeps a pointer to the published slot for the shape parameter's index. refresh
    // polls that slot rather than being notified.
    view->outputValue = OutputSlotSource::find (state, shapeParameter->index).values;

    if (displayParameter != nullptr)
        view->displayValues = OutputSlotSource::find (state, displayParameter->index).values;

    if (switchContainer != nullptr)
    {
        switchContainer->attachToState (state);
        state.addParameterListener (juce::String (switchParameter->identifier), this);

        if (auto* switchHost = findHostParameter (state, switchParameter))
            view->bipolar = OnOffContainer::isOnValue (HostParameter::getPlainValue (switchHost));

        view->needsRepaint = true;
    }
}

void SimpleCurveContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // This may run off the message thread, so it only writes the view's atomics and leaves
    // painting to refresh.
    if (shapeParameter != nullptr && parameterID == juce::String (shapeParameter->identifier))
    {
        view->needsRepaint = true;
    }
    else if (switchParameter != nullptr && parameterID == juce::String (switchParameter->identifier))
    {
        view->bipolar = OnOffContainer::isOnValue (newValue);
        view->needsRepaint = true;
    }
}

void SimpleCurveContainer::refresh()
{
    // Only the first display value is drawn. A change is copied into shownDisplayValue, so
    // getDotCentre reads a stable copy, and the repaint flag is set.
    if (view->displayValues != nullptr && view->displayValues[0] != view->shownDisplayValue)
    {
        view->shownDisplayValue = view->displayValues[0];
        view->needsRepaint = true;
    }

    if (view->outputValue != nullptr && *view->outputValue != view->lastOutputValue)
    {
        view->lastOutputValue = *view->outputValue;

        // The output slot holds a normalised value. It is clamped and converted like the default:
        // with a linear -1..1 range, 0.75 becomes an outputShape of 0.5, which paint draws as the
        // fainter curve.
        if (auto* bound = view->boundParameter)
            view->outputShape = bound->getNormalisableRange().snapToLegalValue (
                bound->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, view->lastOutputValue)));

        view->needsRepaint = true;
    }

    // exchange clears the flag while reading it, so any number of triggers since the last tick
    // cause only one repaint.
    if (view->needsRepaint.exchange (false))
        view->repaint();

    if (switchContainer != nullptr)
        switchContainer->refresh();
}

void SimpleCurveContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->colour = colour;

    if (switchContainer != nullptr)
        switchContainer->setAccentColour (colour);
}

void SimpleCurveContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    view->inactive = shouldBeInactive;

    if (switchContainer != nullptr)
        switchContainer->setInactive (shouldBeInactive);
}

void SimpleCurveContainer::resized()
{
    UIContainer::resized();

    const auto content = getContentBounds();
    const auto W = content.getWidth();
    const auto H = content.getHeight();
    view->setBounds ((int) content.getX(), (int) content.getY(), (int) W, (int) H);

    if (switchContainer != nullptr)
    {
        // The switch sits in the view's bottom-right corner, a fifth of the width wide and a
        // quarter of the height tall per button. With content of 200 x 100 at the origin and two
        // buttons, it is 40 x 50 at (160, 50).
        const auto w = 0.2f * W;
        const auto h = (float) switchContainer->getNumButtons() * 0.25f * H;
        switchContainer->setBounds ((int) (W + content.getX() - w), (int) (H + content.getY() - h), (int) w, (int) h);
    }
}
