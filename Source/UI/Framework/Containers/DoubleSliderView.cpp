/*
 * Draws the crossover bar and turns mouse drags into parameter values. paint splits the width at
 * the two stored note-scale positions into three coloured segments, draws the thumbs and refreshes
 * the Hz labels from the host parameters. A press chooses what to drag (one thumb or both) and
 * opens one gesture holding the chosen parameters. Each drag step moves the thumbs through
 * moveThumb, which assigns the parameter and reads its value back. Release takes a last step and
 * ends the gesture.
 */
#include "DoubleSliderView.h"

#include "DesignScale.h"
#include "HostParameter.h"

#include <cmath>

DoubleSliderView::DoubleSliderView()
    : firstLabel (std::make_unique<juce::Label>()),
      secondLabel (std::make_unique<juce::Label>())
{
    for (auto& flag : segmentDimmed)
        flag.store (false);

    // Both labels span the whole bar, one left- and one right-justified. They take no clicks, so
    // every press reaches mouseDown.
    for (auto* label : { firstLabel.get(), secondLabel.get() })
    {
        addAndMakeVisible (*label);
        label->setInterceptsMouseClicks (false, false);
        label->setFont (getDesignFont());
        label->setColour (juce::Label::textColourId, juce::Colours::white);
    }

    firstLabel->setJustificationType (juce::Justification::left);
    secondLabel->setJustificationType (juce::Justification::right);
}

DoubleSliderView::~DoubleSliderView() = default;

juce::String DoubleSliderView::formatFrequency (float hz)
{
    // Rounds in double before converting to an integer: 999.5 becomes "1000 Hz" and 1234.4 becomes
    // "1234 Hz".
    return juce::String ((long long) std::round ((double) hz)) + " Hz";
}

juce::Colour DoubleSliderView::getSegmentColour (int segment) const
{
    // segment must be 0, 1 or 2, because neither container access is checked.
    const auto segmentColour = colours[(size_t) segment];
    // The middle segment is also dimmed while the view is inactive. Alpha 0x4c is 76 of 255, about
    // 30% opacity.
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
    // Positions are fractions of the width: 0.25 and 0.75 on a 200 px bar put the thumbs at 50 and
    // 150.
    const float x1 = w * firstPosition.load();
    const float x2 = w * secondPosition.load();

    g.setColour (getSegmentColour (0));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, x1, h));
    g.setColour (getSegmentColour (1));
    // Clamped at zero, so a first thumb right of the second leaves no middle segment instead of a
    // negative width.
    g.fillRect (juce::Rectangle<float> (x1, 0.0f, std::max (x2 - x1, 0.0f), h));
    g.setColour (getSegmentColour (2));
    g.fillRect (juce::Rectangle<float> (x2, 0.0f, w - x2, h));

    // A thumb at an end of the bar is drawn whole inside it, against the outline, rather
    // than half cut off: at a limit it stays as visible (and as easy to grab) as elsewhere.
    const auto thumbX = [w] (float x) { return juce::jlimit (0.0f, std::max (w - 4.0f, 0.0f), x - 2.0f); };
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (thumbX (x1), 0.15f * h, 4.0f, 0.7f * h, 1.6f);
    g.fillRoundedRectangle (thumbX (x2), 0.15f * h, 4.0f, 0.7f * h, 1.6f);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), getHalfLineThickness());

    // The labels are refreshed from the host parameters on every paint, not from the listener.
    updateLabels();
}

void DoubleSliderView::mouseDown (const juce::MouseEvent& event)
{
    // A right click, a zero width or missing range bindings start no drag. dragMode then keeps its
    // value, which is dragNone after any mouseUp.
    if (event.mods.isRightButtonDown() || getWidth() <= 0 || firstRange == nullptr || secondRange == nullptr)
        return;

    gesture.end();
    gesture.begin (state);

    const float c = (float) event.x / (float) getWidth();
    const float first = firstPosition.load();
    const float second = secondPosition.load();
    dragStart = c;

    // Both thumbs move only when the press is strictly between them and more than 0.05 from each.
    // With thumbs at 0.3 and 0.6, a press at 0.45 drags both, while a press at 0.33 drags the
    // first.
    if (first < c && c < second && std::abs (c - first) > 0.05f && std::abs (c - second) > 0.05f)
    {
        firstStart = first;
        secondStart = second;
        dragMode = dragBoth;
    }
    else
    {
        // Otherwise the nearer thumb is dragged, and the second wins a tie. With both thumbs at
        // 0.5, a press at 0.3 takes the second.
        dragMode = std::abs (c - second) <= std::abs (c - first) ? dragSecond : dragFirst;
    }

    if (dragMode == dragFirst || dragMode == dragBoth)
        gesture.add (firstStateParameter);

    if (dragMode == dragSecond || dragMode == dragBoth)
        gesture.add (secondStateParameter);

    // The press counts as the first step, so a single thumb jumps to the pointer at once. In
    // dragBoth mode the offset is still zero, so the thumbs are assigned the values they already
    // hold.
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
    // A right-button release takes no last step, but it still ends the drag and the gesture.
    if (! event.mods.isRightButtonDown())
        dragStep (event);

    dragMode = dragNone;
    gesture.end();
}

void DoubleSliderView::dragStep (const juce::MouseEvent& event)
{
    if (dragMode == dragNone || getWidth() <= 0 || firstRange == nullptr || secondRange == nullptr)
        return;

    const float c = (float) event.x / (float) getWidth();

    switch (dragMode)
    {
        case dragFirst:
            moveThumb (firstPosition, firstStateParameter, *firstRange, c);
            break;

        case dragSecond:
            moveThumb (secondPosition, secondStateParameter, *secondRange, c);
            break;

        case dragBoth:
        {
            // Both thumbs shift by the pointer's travel since the press, and each is clamped on
            // its own. From 0.4 and 0.7, a press at 0.5 moved to 0.9 gives 0.8 and 1.0 (1.1
            // clamped), so the gap narrows at an end.
            const float d = dragStart - c;
            moveThumb (firstPosition, firstStateParameter, *firstRange, firstStart - d);
            moveThumb (secondPosition, secondStateParameter, *secondRange, secondStart - d);
            break;
        }

        default:
            break;
    }

    // Set here so the container's next refresh repaints the bar.
    dirty = true;
}

void DoubleSliderView::moveThumb (std::atomic<float>& position, juce::RangedAudioParameter* parameter,
                                  const ParameterRangeBinding& range, float pointer)
{
    // The pointer may be anywhere left or right of the bar: the thumb stops at the end.
    const float limited = juce::jlimit (0.0f, 1.0f, pointer);
    // Stored first so the thumb follows the pointer even without a host parameter. When there is
    // one, the read-back below replaces this value.
    position = limited;
    HostParameter::assign (parameter, range.fromNotePosition (limited));

    // The thumb shows what the parameter holds, also when the value did not change
    // (already at its limit) and so no change comes back through the listener.
    if (parameter != nullptr)
        position = juce::jlimit (0.0f, 1.0f, range.toNotePosition (HostParameter::getPlainValue (parameter)));
}
