#pragma once

#include "GrainsComponent.h"
#include "GranulizerViewBackground.h"
#include "ParameterUI.h"
#include "UIContainer.h"

#include <memory>
#include <string>

/**
    The granulizer display: the static floor grid under the animated grains
    layer, both filling the content area below the title. It binds to no
    parameter and has no per-tick work (the grains layer animates itself).
*/
class GranulizerViewContainer : public UIContainer
{
public:
    GranulizerViewContainer (ParameterUI* parameter, std::string name);
    ~GranulizerViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState&) override {}
    void paint (juce::Graphics&) override {}
    void resized() override;

    std::unique_ptr<GranulizerViewBackground> background;
    std::unique_ptr<GrainsComponent> grainsLayer;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GranulizerViewContainer)
};
