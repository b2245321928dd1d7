#pragma once

#include "ConfirmDialogDelegate.h"
#include "Dialog.h"

#include <memory>

//==============================================================================
/**
    The question asked before the current preset is deleted (mode 0) or
    overwritten (mode 1). Shown, the confirm button has the keyboard focus, so
    Return confirms; "CANCEL" is the only way out without the action (Escape
    does nothing).
*/
class ConfirmDialog : public Dialog
{
public:
    enum Mode : int { deleteMode = 0, overwriteMode = 1 };

    explicit ConfirmDialog (ConfirmDialogDelegate* delegate);
    ~ConfirmDialog() override;

    /** Sets the question, the confirm button's text and its outline for a mode. */
    void setMode (int newMode);

    void visibilityChanged() override;
    void resized() override;

    ConfirmDialogDelegate* delegate = nullptr;
    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<juce::TextButton> confirmButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    int mode = deleteMode;

    static constexpr const char* deleteQuestion = "Are you sure you want to delete this preset?";
    static constexpr const char* overwriteQuestion = "Are you sure you want to overwrite this preset?";

private:
    void confirm();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmDialog)
};
