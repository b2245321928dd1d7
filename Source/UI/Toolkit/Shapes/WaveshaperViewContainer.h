#pragma once

#include "UIContainer.h"
#include "WaveshaperWindow.h"

#include <memory>
#include <string>

/**
    A waveshaper's transfer curve in a container. The builder hands the
    window its two parameters (none is fine: the curve is shown without a
    level line and drags do nothing). A right click on the window does
    nothing; on the container's own area it opens the control editor.
*/
class WaveshaperViewContainer : public UIContainer
{
public:
    WaveshaperViewContainer (Parameter* parameter, std::string name);
    ~WaveshaperViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setInactive (bool shouldBeInactive) override;
    void resized() override;

    std::unique_ptr<WaveshaperWindow> window;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveshaperViewContainer)
};
