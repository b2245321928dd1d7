#pragma once

#include "ParameterUI.h"
#include "PeakMeterView.h"
#include "UIContainer.h"

#include <memory>
#include <string>

/**
    One level the kernel publishes (the sidechain input level), drawn by a
    PeakMeterView. The container polls the published value on every editor tick
    and repaints only when it changed, so silence or a steady level costs no
    painting.
*/
class PeakMeterContainer : public UIContainer
{
public:
    /** The container with its view in the initial state; hasOutput is set. */
    PeakMeterContainer (ParameterUI* parameter, std::string name);
    ~PeakMeterContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;

    std::unique_ptr<PeakMeterView> view;

protected:
    UIView* getContentView() const noexcept override  { return view.get(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakMeterContainer)
};
