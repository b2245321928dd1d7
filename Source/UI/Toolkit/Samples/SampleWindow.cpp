/*
 * Builds the stacked channel lanes with the read heads and the cursor control view over them, and
 * lays out only the visible lanes. Children added later sit on top, so the control view is
 * topmost.
 */
#include "SampleWindow.h"

SampleWindow::SampleWindow (SampleControlViewDelegate* delegate)
    : readHeadsView (std::make_unique<SampleReadHeadsView>()),
      controlView (std::make_unique<SampleControlView> (delegate))
{
    setInterceptsMouseClicks (false, true);
    readHeadsView->setInterceptsMouseClicks (false, true);

    for (size_t i = 0; i < laneCount; ++i)
    {
        lanes.push_back (std::make_unique<SampleWaveform>());
        lanes.back()->setInterceptsMouseClicks (false, true);
        addAndMakeVisible (*lanes.back());
    }

    addAndMakeVisible (*readHeadsView);
    addAndMakeVisible (*controlView);
}

SampleWindow::~SampleWindow() = default;

void SampleWindow::resized()
{
    const auto visible = juce::jmin (visibleLaneCount, lanes.size());

    if (visible > 0)
    {
        // Visible lanes share the height equally, so 200 pixels with two lanes gives 100 each;
        // hidden lanes keep their old bounds.
        const auto laneHeight = (float) getHeight() / (float) visible;

        for (size_t i = 0; i < visible; ++i)
            lanes[i]->setBounds (0, (int) ((float) i * laneHeight), juce::jmax (getWidth(), 0),
                                 juce::jmax ((int) laneHeight, 0));
    }

    readHeadsView->setBounds (getLocalBounds());
    // Both overlays span the whole window, over every lane.
    controlView->setBounds (getLocalBounds());
}

void SampleWindow::applyVisibleLanes()
{
    for (size_t i = 0; i < lanes.size(); ++i)
        lanes[i]->setVisible (i < visibleLaneCount);

    resized();
}
