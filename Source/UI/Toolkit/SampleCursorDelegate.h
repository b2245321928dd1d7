#pragma once

/** Told when one of the sample cursors is dragged (index, position 0..1). */
class SampleCursorDelegate
{
public:
    virtual ~SampleCursorDelegate() = default;

    virtual void cursorMoved (int cursorIndex, float position) = 0;
};
