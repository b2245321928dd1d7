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
};
