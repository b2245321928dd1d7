#pragma once

#include "SampleControlView.h"
#include "SampleReadHeadsView.h"
#include "SampleWaveform.h"

#include <memory>
#include <vector>

/**
    The zoomed content of the sample display: one waveform lane per channel
    stacked vertically, the read heads over them and the cursors on top. None
    of them takes clicks itself, so clicks reach the cursors or fall through
    to the zoom frame.
*/
class SampleWindow : public UIView
{
public:
    explicit SampleWindow (SampleControlViewDelegate* delegate);
    ~SampleWindow() override;

    void resized() override;

    /** Shows the first visibleLaneCount lanes, hides the others and lays out again. */
    void applyVisibleLanes();

    size_t laneCount = 2;
    size_t visibleLaneCount = 2;
    std::vector<std::unique_ptr<SampleWaveform>> lanes;
    std::unique_ptr<SampleReadHeadsView> readHeadsView;
    std::unique_ptr<SampleControlView> controlView;
    bool lanesChanged = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleWindow)
};
