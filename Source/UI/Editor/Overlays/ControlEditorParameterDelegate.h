#pragma once

/** What a control editor row asks of its overlay. */
class ControlEditorParameterDelegate
{
public:
    virtual ~ControlEditorParameterDelegate() = default;

    /** The row has written its value (or was told to close): hide the overlay. */
    virtual void closeRequested() = 0;
};
