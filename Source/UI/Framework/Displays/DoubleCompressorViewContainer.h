#pragma once

#include "DoubleCompressorWindow.h"
#include "Parameter.h"
#include "ParameterUI.h"
#include "SharedValue.h"
#include "UIContainer.h"

#include <atomic>
#include <memory>
#include <string>

/**
    A band's transfer-curve display: the container of a DoubleCompressorWindow,
    bound to the band's display entry (its own parameter) and to the band's
    above and below thresholds. The editor writes the band state flags and the
    window's inputs after construction; refresh repaints the window only when
    one of its inputs changed.
*/
class DoubleCompressorViewContainer : public UIContainer
{
public:
    /** The container with its window; the builder sets the two thresholds (or passes them here). */
    DoubleCompressorViewContainer (ParameterUI* displayParameter, std::string name,
                                   Parameter* aboveThreshold = nullptr, Parameter* belowThreshold = nullptr);
    ~DoubleCompressorViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;

    /** The kernel's output slot of the display entry (null when it publishes none). */
    const std::atomic<float>* outputValue = nullptr;
    std::unique_ptr<DoubleCompressorWindow> window;
    /** Band state written by the editor; the window reads bandActive (on and not muted). */
    SharedValue<bool> bandOn { true };
    SharedValue<bool> bandMuted { false };
    SharedValue<bool> bandActive { true };
    Parameter* aboveThreshold = nullptr;
    Parameter* belowThreshold = nullptr;

protected:
    UIView* getContentView() const noexcept override  { return window.get(); }

    /** The two thresholds. */
    std::vector<ControlEditorEntry> getControlEditorEntries (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleCompressorViewContainer)
};
