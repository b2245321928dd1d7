#pragma once

#include "StasisXYControlView.h"
#include "XYControlContainer.h"

/**
    The press-and-hold pad: x and y bound as any XY pad, plus the engage
    parameter the view sets to 1 while it is held.
*/
class StasisXYControlContainer : public XYControlContainer<StasisXYControlView>
{
public:
    StasisXYControlContainer (Parameter* x, Parameter* y, Parameter* engage, std::string containerName);
    ~StasisXYControlContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;

private:
    juce::AudioProcessorValueTreeState* engageState = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StasisXYControlContainer)
};
