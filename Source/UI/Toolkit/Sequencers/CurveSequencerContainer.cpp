/*
 * Builds sixteen step views and a grid over them from a parameter list, and keeps them painted as
 * parameters and the playhead change. The steps hold the atomic values and dirty flags. On each
 * tick, refresh moves the playhead between steps, repaints dirty steps and their footers, and
 * passes each change to stepValueChanged so the previous step knows where its curve ends. The grid
 * gets raw pointers to the steps and the state, and does the mouse editing itself.
 */
#include "CurveSequencerContainer.h"

#include "Parameter.h"

#include <cmath>

CurveSequencerContainer::CurveSequencerContainer (Parameter* ownParameter, std::vector<Parameter*> further,
                                                  std::string containerName)
    : UIContainer (ownParameter, containerName),
      grid (std::make_unique<CurveSequencerGrid>())
{
    hasOutput = true;

    // The own parameter is level 0 and the rest follow, so list[i] is step i's level and, with 32
    // entries, list[16 + i] is its shape.
    std::vector<Parameter*> list { ownParameter };
    list.insert (list.end(), further.begin(), further.end());

    const auto withShapes = list.size() == 32;
    // Without shapes there is no footer area, so the levels take the whole height.
    valueAreaRatio = withShapes ? 0.88f : 1.0f;

    for (int i = 0; i < numSteps; ++i)
    {
        // A shorter list leaves the later steps with a null level parameter.
        auto* level = (size_t) i < list.size() ? list[(size_t) i] : nullptr;
        auto* shape = withShapes ? list[16 + (size_t) i] : nullptr;
        auto step = std::make_unique<CurveSequencerStep> (i, level, shape);
        step->delegate = this;
        step->valueAreaRatio = valueAreaRatio;
        grid->steps.push_back (step.get());
        addAndMakeVisible (*step);
        steps.push_back (std::move (step));
    }

    grid->valueAreaRatio = valueAreaRatio;
    addAndMakeVisible (*grid);
}

CurveSequencerContainer::~CurveSequencerContainer()
{
    // The grid holds raw pointers to the steps; clearing them first means it never keeps pointers
    // to steps that member destruction removes before it.
    grid->steps.clear();
}

void CurveSequencerContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    grid->state = &state;

    for (auto& step : steps)
        step->attachToState (state);
}

juce::Colour CurveSequencerContainer::darkerStepColour (juce::Colour c) noexcept
{
    // 0.7692308 is 1/1.3, so a red of 200 becomes 153.
    const auto darken = [] (juce::uint8 v) { return (juce::uint8) ((float) v * 0.7692308f); };
    return juce::Colour (darken (c.getRed()), darken (c.getGreen()), darken (c.getBlue()), c.getAlpha());
}

void CurveSequencerContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);

    for (auto& step : steps)
    {
        // Even steps take the accent colour and odd steps the darker one, alternating along the
        // row.
        step->colour = step->index % 2 == 0 ? colour : darkerStepColour (colour);
        step->footer->colour = step->colour;
        step->footer->repaint();
        step->repaint();
    }
}

void CurveSequencerContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);

    for (auto& step : steps)
    {
        step->inactive = shouldBeInactive;
        step->footer->inactive = shouldBeInactive;
        step->repaint();
        step->footer->repaint();
    }

    grid->inactive = shouldBeInactive;
    grid->repaint();
}

void CurveSequencerContainer::refresh()
{
    if (! inactive && playheadSource != nullptr)
    {
        // playheadSource[0] is the position in steps and [1] the level: 3.25 plays step 3 at a
        // quarter of its width.
        const auto position = playheadSource[0];
        const auto p = (int) std::floor (position);

        if (p >= 0 && p < numSteps && (size_t) p < steps.size())
        {
            auto* s = steps[(size_t) p].get();

            // The step that stopped playing clears its playhead with -1 and is repainted through
            // its dirty flag.
            if (playingStep != nullptr && playingStep != s)
            {
                playingStep->playPosition = -1.0f;
                playingStep->dirty.store (true);
            }

            const auto fraction = position - std::floor (position);

            // Only a changed position or level marks the step dirty, so a still playhead costs no
            // repaint.
            if (s->playPosition != fraction || s->playLevel != playheadSource[1])
            {
                s->playPosition = fraction;
                s->playLevel = playheadSource[1];
                s->dirty.store (true);
            }

            playingStep = s;
        }
    }

    for (auto& step : steps)
    {
        // exchange reads and clears the flag at once, so a change flagged after this point waits
        // for the next tick.
        if (! step->dirty.exchange (false))
            continue;

        step->footer->shape = step->shape.load();
        step->repaint();
        step->footer->repaint();
        stepValueChanged (step->index, step->value.load());
    }
}

void CurveSequencerContainer::stepValueChanged (int index, float)
{
    if (steps.empty())
        return;

    const auto count = (int) steps.size();
    auto& current = *steps[(size_t) index];
    // Wraps around: the step before step 0 is step 15, so the last curve ends at the first step's
    // value.
    auto& previous = *steps[(size_t) ((index + count - 1) % count)];
    // A step with the rampFromFull shape starts from 1, so the previous curve ends there instead
    // of at the level.
    previous.nextValue = current.shape.load() == rampFromFull ? 1.0f : current.value.load();
    previous.repaint();
}

void CurveSequencerContainer::resized()
{
    UIContainer::resized();

    const auto l = (int) getLeftMargin();
    const auto y = (int) (getTopMargin() + titleHeight);
    const auto w = (int) ((float) getWidth() - getLeftMargin() - getRightMargin());
    const auto h = (int) ((float) getHeight() - titleHeight - getTopMargin() - getBottomMargin());

    grid->setBounds (l, y, w, h);

    for (auto& step : steps)
    {
        const auto i = step->index;
        // Each step starts at floor(i * w / 16) and its width is rounded up so no gap is left: w =
        // 810 gives 51-pixel steps placed every 50 or 51 pixels.
        step->setBounds ((int) std::floor ((float) i * (float) w / 16.0f) + l, y,
                         (int) std::ceil ((float) w / 16.0f), h);
        step->setVisible (i < numSteps);
    }
}

std::vector<ControlEditorEntry> CurveSequencerContainer::getControlEditorEntries (const juce::MouseEvent& event)
{
    // Listener events arrive in the child's coordinates: measure in the grid's.
    const auto position = event.getEventRelativeTo (grid.get()).position;
    const auto gw = juce::jmax (1, grid->getWidth());
    // The step index is clamped to 0..15, so points on the right edge still map to the last step.
    const auto s = juce::jlimit (0, 15, (int) std::floor (position.x / (float) gw * 16.0f));

    if ((size_t) s >= steps.size())
        return {};

    auto& step = *steps[(size_t) s];
    // Below the value area the shape parameter is chosen; without shapes that is null and no entry
    // is offered.
    auto* chosen = position.y > (float) grid->getHeight() * valueAreaRatio ? step.shapeParameter : step.levelParameter;

    if (chosen == nullptr)
        return {};

    return { ControlEditorEntry (juce::String (chosen->identifier), chosen) };
}
