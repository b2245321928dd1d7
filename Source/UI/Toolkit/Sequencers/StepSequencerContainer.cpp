/*
 * Builds one StepSequencerStep per parameter, the container's own first and then the further ones
 * in order. attachToState and refresh pass through to every step and copy the delegate into each.
 * resized places the first numVisibleSteps steps side by side below the title.
 */
#include "StepSequencerContainer.h"

#include "Parameter.h"

StepSequencerContainer::StepSequencerContainer (Parameter* ownParameter, std::vector<Parameter*> further,
                                                std::string containerName)
    : UIContainer (ownParameter, containerName)
{
    hasOutput = true;
    // The container ignores clicks itself but lets its steps receive them.
    setInterceptsMouseClicks (false, true);

    std::vector<Parameter*> list { ownParameter };
    list.insert (list.end(), further.begin(), further.end());

    for (auto* p : list)
    {
        // A null parameter still gets a step, named with an empty string.
        steps.push_back (std::make_unique<StepSequencerStep> (p, p != nullptr ? p->identifier : std::string()));
        addAndMakeVisible (*steps.back());
    }
}

StepSequencerContainer::~StepSequencerContainer() = default;

void StepSequencerContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    for (auto& step : steps)
    {
        step->attachToState (state);
        step->delegate = delegate;
    }
}

void StepSequencerContainer::refresh()
{
    repaint();

    for (auto& step : steps)
    {
        step->delegate = delegate;   // the editor may set the delegate after attaching
        step->refresh();
    }
}

void StepSequencerContainer::resized()
{
    UIContainer::resized();

    const auto x0 = getLeftMargin();
    const auto y0 = getTopMargin() + titleHeight;
    const auto width = (float) getWidth() - getRightMargin() - getLeftMargin();
    const auto height = (float) getHeight() - titleHeight - getTopMargin() - getBottomMargin();
    // Each visible step gets an equal share of the inner width; a width of 320 gives 20 px per
    // step, with step i at x0 + i·20.
    const auto w = width / (float) numVisibleSteps;

    for (size_t i = 0; i < steps.size(); ++i)
    {
        auto& step = *steps[i];
        // Every step is hidden first, so steps at or beyond numVisibleSteps stay hidden even when
        // the count shrinks.
        step.setVisible (false);

        if ((int) i < numVisibleSteps)
        {
            step.setBounds ((int) ((float) i * w + x0), (int) y0, (int) w, (int) height);
            step.setVisible (true);
        }
    }
}
