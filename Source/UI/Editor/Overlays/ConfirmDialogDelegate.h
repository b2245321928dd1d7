#pragma once

/** Told when the user confirms a deletion (mode 0) or an overwrite (mode 1). */
class ConfirmDialogDelegate
{
public:
    virtual ~ConfirmDialogDelegate() = default;

    virtual void confirmDialogAccepted (int mode) = 0;
};
