#pragma once

/** Told when one of the sample cursors is pressed, dragged (index, position 0..1) and released. */
class SampleCursorDelegate
{
public:
    virtual ~SampleCursorDelegate() = default;

    virtual void cursorPressed (int cursorIndex) = 0;
    virtual void cursorMoved (int cursorIndex, float position) = 0;
    virtual void cursorReleased (int cursorIndex) = 0;
};
