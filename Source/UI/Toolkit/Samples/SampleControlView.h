#pragma once

#include "SampleControlViewDelegate.h"
#include "SampleCursor.h"

#include <memory>
#include <vector>

/**
    The top layer of the sample display: the start, end and loop start
    cursors, the loop region between loop start and end (sides sloped by the
    crossfade) and, during a zoom drag, the zoom anchor line. Cursor moves go
    to the control delegate. Clicks on the view itself fall through.
*/
class SampleControlView : public UIView,
                          public SampleCursorDelegate
{
public:
    explicit SampleControlView (SampleControlViewDelegate* delegate);
    ~SampleControlView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void cursorPressed (int cursorIndex) override;
    void cursorMoved (int cursorIndex, float position) override;
    void cursorReleased (int cursorIndex) override;

    SampleCursor& getCursor (int index)  { return *cursors.at ((size_t) index); }

    SampleControlViewDelegate* controlDelegate = nullptr;
    float anchorPosition = 0.0f;
    bool anchorVisible = false;
    int cursorCount = 3;
    std::vector<std::unique_ptr<SampleCursor>> cursors;
    float cursorWidthFactor = 7.0f;
    bool loopRegionVisible = false;
    float crossfade = 0.0f;

    static constexpr int startCursor = 0, endCursor = 1, loopStartCursor = 2;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleControlView)
};
