#pragma once

#include "StepSequencerStep.h"

#include <memory>
#include <string>
#include <vector>

/**
    Sixteen vertical bars side by side, one StepSequencerStep per bound
    parameter (the container's own first). Entries after the sixteenth are
    attached and refreshed but stay hidden. The container passes clicks to its
    steps; the accent colour and the dimmed state reach only its title.
*/
class StepSequencerContainer : public UIContainer
{
public:
    StepSequencerContainer (Parameter* parameter, std::vector<Parameter*> parameters, std::string name);
    ~StepSequencerContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override {}

    std::vector<std::unique_ptr<StepSequencerStep>> steps;
    int numVisibleSteps = 16;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSequencerContainer)
};
