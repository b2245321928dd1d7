#pragma once

#include "CategoriesSelector.h"
#include "Dialog.h"
#include "SaveAsDialogDelegate.h"

#include <memory>

//==============================================================================
/**
    Asks for a new user preset's name and its categories. Shown, the name field
    has the keyboard focus with its text selected, so typing replaces an old
    name; Return or "SAVE" confirms, "CANCEL" closes without saving.

    A name is checked with the project's preset-name check (PresetFolders::
    sanitiseName) before it is passed on: a name that cannot be a preset file
    name (blank, too long, a path separator, "..", a leading ".", a control
    character or one of <>:"|?*) is refused with a message in the dialog, which
    stays open with the name unchanged.
*/
class SaveAsDialog : public Dialog
{
public:
    explicit SaveAsDialog (SaveAsDialogDelegate* delegate);
    ~SaveAsDialog() override;

    /** Passes the name and the selected categories on and hides the dialog;
        nothing without a delegate or with an empty name; a refused name shows
        the refusal instead. */
    void confirm();

    void visibilityChanged() override;
    void resized() override;

    std::unique_ptr<CategoriesSelector> categoriesSelector;
    SaveAsDialogDelegate* delegate = nullptr;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    /** The refusal of a name, over the title line; empty while there is none. */
    std::unique_ptr<juce::Label> errorLabel;

    static constexpr const char* title = "Save preset as...";
    static constexpr const char* refusedNameText = "This name cannot be used for a preset file";

private:
    void nameChanged();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveAsDialog)
};
