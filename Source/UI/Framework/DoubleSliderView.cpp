/*
 * A horizontal slider whose two handles split the bar into three coloured segments. Each handle's
 * 0..1 position is tied to a host parameter through a frequency range laid out on the
 * frequencyToNote scale. A press picks the nearer handle, or both handles when it lands well
 * between them, and opens an undo transaction and one host gesture per moved parameter. Every drag
 * step stores the new positions and assigns the matching values, and the release ends the
 * gestures. paint draws from the stored positions and refreshes the two Hz labels from the
 * parameters.
 */
#include "DoubleSliderView.h"

#include "DesignScale.h"
#include "HostParameter.h"
#include "ParameterMapping.h"

#include <cmath>

DoubleSliderView::DoubleSliderView()
    : firstLabel (std::make_unique<juce::Label>()),
      secondLabel (std::make_unique<juce::Label>())
{
    for (auto& flag : segmentDimmed)
        flag.store (false);

    for (auto* label : { firstLabel.get(), secondLabel.get() })
    {
        addAndMakeVisible (*label);
        // The labels ignore the mouse so that presses reach the slider's own handlers.
        label->setInterceptsMouseClicks (false, false);
        label->setFont (getDesignFont());
        label->setColour (juce::Label::textColourId, juce::Colours::white);
    }

    firstLabel->setJustificationType (juce::Justification::left);
    secondLabel->setJustificationType (juce::Justification::right);
}

DoubleSliderView::~DoubleSliderView()
{
    endGestures();
}

float DoubleSliderView::positionOf (float value, const ParameterRangeBinding& range) noexcept
{
    const float low = frequencyToNote (range.minimum);
    const float span = frequencyToNote (range.maximum) - low;
    // Positions are linear in frequencyToNote units between the range's ends. An empty span gives
    // 0 instead of dividing by zero.
    return span != 0.0f ? (frequencyToNote (value) - low) / span : 0.0f;
}

float DoubleSliderView::valueAt (float position, const ParameterRangeBinding& range) noexcept
{
    const float low = frequencyToNote (range.minimum);
    // The inverse of positionOf: position 0 gives the range's minimum and position 1 gives its
    // maximum.
    return noteToFrequency (low + (frequencyToNote (range.maximum) - low) * position);
}

juce::String DoubleSliderView::formatFrequency (float hz)
{
    // Rounds to whole hertz; for example, 440.6 gives "441 Hz".
    return juce::String ((long long) std::round ((double) hz)) + " Hz";
}

juce::Colour DoubleSliderView::getSegmentColour (int segment) const
{
    const auto segmentColour = colours[(size_t) segment];
    // segment must be 0, 1 or 2. The middle segment is also dimmed while the whole slider is
    // inactive.
    const bool dimmed = segmentDimmed[(size_t) segment].load() || (segment == 1 && inactive);
    return dimmed ? segmentColour.withAlpha ((juce::uint8) 0x4c) : segmentColour;
}

void DoubleSliderView::resized()
{
    firstLabel->setBounds (getLocalBounds());
    secondLabel->setBounds (getLocalBounds());
    firstLabel->setFont (getDesignFont());
    secondLabel->setFont (getDesignFont());
}

void DoubleSliderView::updateLabels()
{
    if (firstStateParameter != nullptr)
        firstLabel->setText (formatFrequency (HostParameter::getPlainValue (firstStateParameter)), juce::dontSendNotification);

    if (secondStateParameter != nullptr)
        secondLabel->setText (formatFrequency (HostParameter::getPlainValue (secondStateParameter)), juce::dontSendNotification);
}

void DoubleSliderView::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float x1 = w * firstPosition.load();
    const float x2 = w * secondPosition.load();

    g.setColour (getSegmentColour (0));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, x1, h));
    g.setColour (getSegmentColour (1));
    // The middle width is floored at 0, so crossed handles draw no negative rectangle.
    g.fillRect (juce::Rectangle<float> (x1, 0.0f, std::max (x2 - x1, 0.0f), h));
    g.setColour (getSegmentColour (2));
    g.fillRect (juce::Rectangle<float> (x2, 0.0f, w - x2, h));

    g.setColour (juce::Colours::white);
    // Each handle is a 4 px rounded bar centred on its position, spanning the middle 70% of the
    // height.
    g.fillRoundedRectangle (x1 - 2.0f, 0.15f * h, 4.0f, 0.7f * h, 1.6f);
    g.fillRoundedRectangle (x2 - 2.0f, 0.15f * h, 4.0f, 0.7f * h, 1.6f);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), getHalfLineThickness());

    // The labels are refreshed on every paint, so they follow parameter changes made elsewhere
    // once the view repaints.
    updateLabels();
}

void DoubleSliderView::beginGestures()
{
    // Records which gestures were begun, so endGestures ends exactly those even after dragMode has
    // been reset.
    gestureMode = dragMode;

    if (gestureMode == dragFirst || gestureMode == dragBoth)
        HostParameter::beginGesture (firstStateParameter);

    if (gestureMode == dragSecond || gestureMode == dragBoth)
        HostParameter::beginGesture (secondStateParameter);
}

void DoubleSliderView::endGestures()
{
    if (gestureMode == dragFirst || gestureMode == dragBoth)
        HostParameter::endGesture (firstStateParameter);

    if (gestureMode == dragSecond || gestureMode == dragBoth)
        HostParameter::endGesture (secondStateParameter);

    // Resetting the mode turns a second call into a no-op, as when mouseUp is followed by the
    // destructor.
    gestureMode = dragNone;
}

void DoubleSliderView::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || getWidth() <= 0 || firstRange == nullptr || secondRange == nullptr)
        return;

    // Closes any gestures an earlier press left open before starting the new undo step.
    endGestures();
    HostParameter::beginUndoTransaction (state);

    const float c = (float) event.x / (float) getWidth();
    const float first = firstPosition.load();
    const float second = secondPosition.load();
    dragStart = c;

    // Both handles move when the press lies strictly between them and more than 0.05 of the width
    // from each. With handles at 0.2 and 0.6, a press at 0.4 drags both, while a press at 0.62
    // drags only the second.
    if (first < c && c < second && std::abs (c - first) > 0.05f && std::abs (c - second) > 0.05f)
    {
        firstStart = first;
        secondStart = second;
        dragMode = dragBoth;
    }
    else
    {
        // Otherwise the nearer handle is dragged and ties go to the second, so the second handle
        // is the one pulled when the handles coincide.
        dragMode = std::abs (c - second) <= std::abs (c - first) ? dragSecond : dragFirst;
    }

    beginGestures();
    // Applies the press at once, so a single dragged handle jumps to the pointer.
    dragStep (event);
}

void DoubleSliderView::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    dragStep (event);
}

void DoubleSliderView::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        dragStep (event);

    // Clearing dragMode first makes any later drag step do nothing; endGestures relies on
    // gestureMode instead.
    dragMode = dragNone;
    endGestures();
}

void DoubleSliderView::dragStep (const juce::MouseEvent& event)
{
    if (dragMode == dragNone || getWidth() <= 0 || firstRange == nullptr || secondRange == nullptr)
        return;

    const float c = (float) event.x / (float) getWidth();

    switch (dragMode)
    {
        case dragFirst:
            firstPosition = c;
            HostParameter::assign (firstStateParameter, valueAt (c, *firstRange));
            break;

        case dragSecond:
            secondPosition = c;
            HostParameter::assign (secondStateParameter, valueAt (c, *secondRange));
            break;

        case dragBoth:
        {
            // Both handles shift by the pointer's travel since the press and are clamped
            // separately. From 0.2 and 0.6 with a press at 0.4, moving to 0.9 gives 0.7 and 1.0,
            // so the gap shrinks at an edge.
            const float d = dragStart - c;
            const float first = juce::jlimit (0.0f, 1.0f, firstStart - d);
            const float second = juce::jlimit (0.0f, 1.0f, secondStart - d);
            firstPosition = first;
            secondPosition = second;
            HostParameter::assign (firstStateParameter, valueAt (first, *firstRange));
            HostParameter::assign (secondStateParameter, valueAt (second, *secondRange));
            break;
        }

        default:
            break;
    }

    // Set after every step that reached the switch, including one that moved nothing.
    dirty = true;
}
