#pragma once

#include "MultibandCompressorBandContainer.h"
#include "ParameterUI.h"
#include "UIContainer.h"

#include <memory>
#include <string>
#include <vector>

/**
    The multiband display: three band strips side by side ("LOW", "MID",
    "HIGH"), each a MultibandCompressorBandContainer over its share of the
    parameters (two per band, or four when twelve are given: below threshold,
    above threshold, below ratio, above ratio). The display entry publishes six
    levels, input and output per band in band order.
*/
class MultibandCompressorContainer : public UIContainer
{
public:
    MultibandCompressorContainer (ParameterUI* displayParameter, std::vector<Parameter*> parameters, std::string name);
    ~MultibandCompressorContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setInactive (bool shouldBeInactive) override;
    void refresh() override;
    void resized() override;

    /** The three band strips, low to high (also known as bandContainers). */
    std::vector<std::unique_ptr<MultibandCompressorBandContainer>> bands;
    /** Four parameters per band were given. */
    bool hasRatios = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorContainer)
};
