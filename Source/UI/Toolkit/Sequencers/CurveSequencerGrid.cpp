/*
 * Draws the level guide lines, step separators and footer divider of the curve sequencer, and
 * turns left-button presses and drags into level and shape edits. A press opens one gesture on the
 * state and records whether it landed in the shape footer and on which step. A drag then either
 * writes levels directly or copies the pressed step's shape to the steps it crosses. Releasing on
 * the pressed step in the footer advances its shape, and the gesture closes. The owning container
 * sets state and steps before use.
 */
#include "CurveSequencerGrid.h"

#include "DesignScale.h"

#include <cmath>

CurveSequencerGrid::CurveSequencerGrid()
    : font (getPlainDesignFont())
{
    // Guide lines from top to bottom, each with its label; the labels start hidden and paint shows
    // those whose line falls in the value area.
    lines = { { 1.0f, "1" }, { 0.75f, "3/4" }, { 0.6666667f, "2/3" }, { 0.5f, "1/2" },
              { 0.33333334f, "1/3" }, { 0.25f, "1/4" }, { 0.0f, "0" } };

    for (const auto& line : lines)
    {
        auto label = std::make_unique<juce::Label> (juce::String(), juce::String());
        label->setFont (font);
        label->setJustificationType (juce::Justification::right);
        label->setInterceptsMouseClicks (false, false);
        label->setText (line.label, juce::dontSendNotification);
        addChildComponent (*label);
        labels.push_back (std::move (label));
    }
}

CurveSequencerGrid::~CurveSequencerGrid() = default;

int CurveSequencerGrid::stepAt (float x) const noexcept
{
    const auto w = juce::jmax (1, getWidth());
    // Clamped, so an x outside the width maps to the first or last step.
    return juce::jlimit (0, numSteps - 1, (int) std::floor (x / (float) w * (float) numSteps));
}

float CurveSequencerGrid::lineY (const GridLine& line, float j) const noexcept
{
    // With visibleTop 1 and visibleRange 1 this is (1 - value) * j, so the 1/2 line sits halfway
    // down the value area; the range is kept at no less than 0.01 so it never divides by zero.
    return (visibleTop - line.value) * j / juce::jmax (visibleRange, 0.01f) + (1.0f - visibleTop) * j;
}

float CurveSequencerGrid::snapLevel (float v) const noexcept
{
    // Only a strictly nearer line replaces the best, so of equally near lines the earlier is kept;
    // with the full view, 0.7 snaps to 2/3 (0.033 away) rather than 3/4 (0.05).
    auto best = 1.0f;
    auto bestDistance = 1.0f;

    for (const auto& line : lines)
    {
        const auto shown = (line.value - visibleTop) / juce::jmax (visibleRange, 0.01f) + visibleTop;
        const auto distance = std::abs (shown - v);

        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = shown;
        }
    }

    return best;
}

void CurveSequencerGrid::resized()
{
    // Labels scale with the grid, at 6% of its height.
    font = getPlainDesignFont().withHeight (0.06f * (float) getHeight());

    // setFont is called only when the font differs, so unchanged labels are not updated again.
    for (auto& label : labels)
        if (label->getFont() != font)
            label->setFont (font);
}

void CurveSequencerGrid::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto j = h * valueAreaRatio;
    const auto f = font.getHeight();
    const juce::PathStrokeType thin (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    juce::Path combined;

    for (size_t i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines[i];
        const auto y = lineY (line, j);
        auto& label = *labels[i];

        // Lines that would fall in the footer are not drawn, and their labels are hidden.
        if (y > j)
        {
            label.setVisible (false);
            continue;
        }

        if (combineLines)
        {
            combined.startNewSubPath (0.0f, y);
            combined.lineTo (w, y);
        }
        else
        {
            juce::Path segment;
            segment.startNewSubPath (0.0f, y);
            segment.lineTo (w, y);
            g.setColour (inactive ? juce::Colour (0x1affffff) : juce::Colours::white.withAlpha (line.opacity * 0.8f));
            g.strokePath (segment, thin);
        }

        label.setVisible (true);
        // A label sits just above its line, or below it when labelBelow is set, in a box two font
        // heights tall.
        label.setBounds (0, (int) (line.labelBelow ? y : y - 1.5f * f), (int) w, (int) (2.0f * f));
    }

    // Combined lines are stroked once, all with the first line's opacity.
    if (combineLines && ! lines.empty())
    {
        g.setColour (inactive ? juce::Colour (0x1affffff) : juce::Colours::white.withAlpha (lines.front().opacity * 0.8f));
        g.strokePath (combined, thin);
    }

    juce::Path separators;

    for (int i = 0; i < numSteps; ++i)
    {
        const auto x = (float) i * w / (float) numSteps;
        separators.startNewSubPath (x, 0.0f);
        separators.lineTo (x, h);
    }

    // The divider between the value area and the shape footer.
    separators.startNewSubPath (0.0f, j);
    separators.lineTo (w, j);

    const auto edge = juce::Colour (inactive ? 0x66ffffffu : 0xffffffffu);
    g.setColour (edge);
    g.strokePath (separators, juce::PathStrokeType (getHalfLineThickness()));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), getHalfLineThickness());
}

void CurveSequencerGrid::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    gesture.begin (state);
    editingShape = event.position.y > (float) getHeight() * valueAreaRatio;
    pressedStep = stepAt (event.position.x);
    // Handling the press as a drag means a click alone sets the level at the pressed point.
    mouseDrag (event);
}

void CurveSequencerGrid::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    const auto s = stepAt (event.position.x);

    // Guards against a grid with fewer step pointers than numSteps, as after the container's
    // destructor has cleared them.
    if (s >= (int) steps.size())
        return;

    auto& step = *steps[(size_t) s];

    if (editingShape)
    {
        // Dragging across the footer copies the pressed step's shape to each step passed over; the
        // pressed step itself is left for mouseUp.
        if (s != pressedStep && pressedStep >= 0 && pressedStep < (int) steps.size())
        {
            const auto copied = steps[(size_t) pressedStep]->shape.load();
            step.setShape (copied);
            gesture.assignSnapped (step.shapeStateParameter, (float) copied);
        }

        return;
    }

    const auto j = (float) getHeight() * valueAreaRatio;

    if (j <= 0.0f)
        return;

    // Height to level: the top gives 1, the footer line gives 0, and points outside are clamped.
    auto v = juce::jlimit (0.0f, 1.0f, (j - event.position.y) / j);

    if (snapToLines)
        v = snapLevel (v);

    step.value.store (v);
    gesture.assignSnapped (step.levelStateParameter, v);
}

void CurveSequencerGrid::mouseUp (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    // A release in the footer on the pressed step cycles its shape, wrapping from the last shape
    // back to 0; a release anywhere else only ends the gesture.
    if (editingShape && stepAt (event.position.x) == pressedStep && pressedStep >= 0 && pressedStep < (int) steps.size())
    {
        auto& step = *steps[(size_t) pressedStep];
        const auto next = (step.shape.load() + 1) % curveShapeCount;
        step.setShape (next);
        gesture.assignSnapped (step.shapeStateParameter, (float) next);
    }

    // Reset so that a later level drag is not taken for a shape edit.
    editingShape = false;
    gesture.end();
}
