#pragma once

#include "CurveSequencerGrid.h"
#include "CurveSequencerStep.h"
#include "UIContainer.h"

#include <memory>
#include <string>
#include <vector>

/**
    A sixteen-step curve sequencer: each step has a level 0..1 and, with 32
    parameters (16 levels, then 16 shapes), a curve shape shown in a footer.
    The grid on top takes the left-button editing; a right click opens the
    control editor for the level or shape parameter of the step under the
    pointer. Given a playhead source (position, level), the playing step shows
    a playhead.
*/
class CurveSequencerContainer : public UIContainer,
                                public CurveSequencerStepDelegate
{
public:
    CurveSequencerContainer (Parameter* parameter, std::vector<Parameter*> parameters, std::string name);
    ~CurveSequencerContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setInactive (bool shouldBeInactive) override;
    void refresh() override;
    void resized() override;
    void paint (juce::Graphics&) override {}

    void stepValueChanged (int index, float value) override;

    /** The colour of odd steps: red, green and blue divided by 1.3. */
    static juce::Colour darkerStepColour (juce::Colour c) noexcept;

    const float* playheadSource = nullptr;
    float valueAreaRatio = 0.88f;
    int numSteps = 16;
    std::unique_ptr<CurveSequencerGrid> grid;
    std::vector<std::unique_ptr<CurveSequencerStep>> steps;
    CurveSequencerStep* playingStep = nullptr;

protected:
    /** The level or the shape of the step under the pointer. */
    std::vector<ControlEditorEntry> getControlEditorEntries (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerContainer)
};
