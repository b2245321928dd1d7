#pragma once

#include "CompressorWindow.h"
#include "Parameter.h"
#include "ParameterUI.h"
#include "UIContainer.h"

#include <memory>
#include <string>

/**
    A frame for the single-band compressor display: the window reads five
    values the kernel publishes for the container's display entry (threshold,
    ratio inverse, knee, level, make-up gain) and drags two host parameters.
    Each tick copies the five values and repaints the window when one changed.
*/
class CompressorViewContainer : public UIContainer
{
public:
    CompressorViewContainer (ParameterUI* parameter, std::string name);
    ~CompressorViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;

    std::unique_ptr<CompressorWindow> view;
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;

protected:
    UIView* getContentView() const noexcept override  { return view.get(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorViewContainer)
};
