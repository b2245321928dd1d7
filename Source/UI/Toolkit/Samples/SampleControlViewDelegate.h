#pragma once

/** Receives the moves of the sample display's cursors, as positions 0..1 of the sample. */
class SampleControlViewDelegate
{
public:
    virtual ~SampleControlViewDelegate() = default;

    /** The start cursor was dragged to position. */
    virtual void sampleStartChanged (float position) = 0;
    /** The end cursor was dragged to position. */
    virtual void sampleEndChanged (float position) = 0;
    /** The loop start cursor was dragged to position. */
    virtual void loopStartChanged (float position) = 0;

    /** A cursor (SampleControlView::startCursor, endCursor or loopStartCursor) was
        pressed: the moves up to cursorDragEnded are one interaction. */
    virtual void cursorDragStarted (int cursorIndex) = 0;
    /** The pressed cursor was released. */
    virtual void cursorDragEnded() = 0;
};
