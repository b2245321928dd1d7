/*
 * Builds the save-as dialog's children and gives them the dialog's shared look and colours. Edits,
 * Return and the buttons are wired to nameChanged and confirm. Typing enables SAVE when the name
 * is not empty and hides any earlier refusal. confirm checks the name with
 * PresetFolders::sanitiseName, then hands the name and the selected categories to the delegate and
 * hides the dialog. resized splits the panel into four equal bands: the title (which the error
 * label shares), the name field, the one-row categories selector and the two buttons.
 */
#include "SaveAsDialog.h"

#include "DesignFonts.h"
#include "PresetFolders.h"

SaveAsDialog::SaveAsDialog (SaveAsDialogDelegate* d)
    : categoriesSelector (std::make_unique<CategoriesSelector>()),
      delegate (d),
      titleLabel (std::make_unique<juce::Label>()),
      nameEditor (std::make_unique<juce::TextEditor>()),
      saveButton (std::make_unique<juce::TextButton>()),
      cancelButton (std::make_unique<juce::TextButton>()),
      errorLabel (std::make_unique<juce::Label>())
{
    // Set before any resized call, because resized lays out the selector's rows with layoutRows.
    categoriesSelector->singleRow = true;

    addAndMakeVisible (*titleLabel);
    addAndMakeVisible (*nameEditor);
    addAndMakeVisible (*categoriesSelector);
    addAndMakeVisible (*cancelButton);
    addAndMakeVisible (*saveButton);
    // Added last but hidden. When confirm shows it, it lies over the title at the same bounds.
    addChildComponent (*errorLabel);

    titleLabel->setLookAndFeel (&lookAndFeel);
    titleLabel->setText (title, juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centred);

    errorLabel->setLookAndFeel (&lookAndFeel);
    errorLabel->setJustificationType (juce::Justification::centred);
    errorLabel->setColour (juce::Label::textColourId, juce::Colour (redColour));
    // The panel-coloured background covers the title text underneath while the refusal is shown.
    errorLabel->setColour (juce::Label::backgroundColourId, juce::Colour (panelColour));

    cancelButton->setButtonText ("CANCEL");
    saveButton->setButtonText ("SAVE");

    // Both buttons share the field and pressed colours; only their text colours, set below,
    // differ.
    for (auto* button : { cancelButton.get(), saveButton.get() })
    {
        button->setLookAndFeel (&lookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (fieldColour));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (pressedColour));
    }

    saveButton->setColour (juce::TextButton::textColourOnId, juce::Colour (accentColour));
    cancelButton->setColour (juce::TextButton::textColourOnId, juce::Colour (greyColour));

    nameEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (fieldColour));
    nameEditor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0xffffffff));
    nameEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (accentColour));
    nameEditor->setTextToShowWhenEmpty ("ENTER PRESET NAME...", juce::Colour (greyColour));
    nameEditor->setSelectAllWhenFocused (true);
    nameEditor->setMultiLine (false);

    // Hides the dialog without calling the delegate. The typed text stays, and it is selected when
    // the dialog is shown again.
    cancelButton->onClick = [this] { setVisible (false); };
    saveButton->onClick = [this] { confirm(); };
    nameEditor->onReturnKey = [this] { confirm(); };
    nameEditor->onTextChange = [this] { nameChanged(); };

    // Disabled until nameChanged sees text, so a dialog opened empty cannot save through the
    // button.
    saveButton->setEnabled (false);
}

// Takes the shared look back from each child that was given it in the constructor; the name editor
// and the categories selector never had it.
SaveAsDialog::~SaveAsDialog()
{
    titleLabel->setLookAndFeel (nullptr);
    errorLabel->setLookAndFeel (nullptr);
    saveButton->setLookAndFeel (nullptr);
    cancelButton->setLookAndFeel (nullptr);
}

void SaveAsDialog::nameChanged()
{
    // Only emptiness is tested here. A name made of spaces enables SAVE and is left to confirm's
    // sanitiseName check.
    saveButton->setEnabled (nameEditor->getText().isNotEmpty());
    // Any edit clears the refusal, which shows the title again.
    errorLabel->setVisible (false);
}

void SaveAsDialog::confirm()
{
    const auto name = nameEditor->getText();

    // Return reaches this point even while SAVE is disabled, so the empty name is rejected here as
    // well.
    if (delegate == nullptr || name.isEmpty())
        return;

    // Only whether the sanitised name is empty matters. The name passed on below is the text
    // exactly as typed.
    if (PresetFolders::sanitiseName (name).isEmpty())
    {
        // Refused as typed: nothing is changed or written elsewhere.
        errorLabel->setText (refusedNameText, juce::dontSendNotification);
        errorLabel->setVisible (true);
        // The focus goes back to the field so the user can correct the name right away.
        nameEditor->grabKeyboardFocus();
        return;
    }

    delegate->saveAsConfirmed (name, categoriesSelector->selectedCategories);
    // The dialog hides only after the delegate has returned.
    setVisible (false);
}

void SaveAsDialog::visibilityChanged()
{
    if (! isVisible())
        return;

    // The dialog comes in front of its sibling overlays first; then the name editor takes the
    // keyboard focus inside it.
    toFront (true);
    nameEditor->toFront (true);
}

void SaveAsDialog::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    // For a 1000 by 600 dialog the panel is at x 250, y 180, and is 500 wide and 240 high.
    panelBounds = { 0.25f * W, 0.3f * H, W - 2.0f * 0.25f * W, H - 2.0f * 0.3f * H };

    const auto px = panelBounds.getX(), py = panelBounds.getY();
    const auto pw = panelBounds.getWidth(), ph = panelBounds.getHeight();
    // q is a quarter of the panel height, g a tenth of q, and h half of g. With ph 240: q is 60, g
    // is 6, h is 3, so each row is 54 high and starts 3 below the top of its band.
    const auto q = ph * 0.25f, g = q * 0.1f, h = g * 0.5f;

    titleLabel->setBounds ((int) px, (int) (py + h), (int) pw, (int) (q - g));
    errorLabel->setBounds (titleLabel->getBounds());
    nameEditor->setBounds ((int) px, (int) (py + q + h), (int) pw, (int) (q - g));

    categoriesSelector->layoutRows (pw);
    // With q 60 and g 6 the selector starts 129 below the panel top and is 42 high.
    categoriesSelector->setBounds ((int) px, (int) (py + 2.0f * q + 1.5f * g), (int) pw, (int) (q - 3.0f * g));

    // Each button is half the width less h, which leaves a gap of 2h between them. With pw 500
    // each is 247 wide and CANCEL starts 253 in.
    saveButton->setBounds ((int) px, (int) (py + 3.0f * q + h), (int) (pw * 0.5f - h), (int) (q - g));
    cancelButton->setBounds ((int) (px + pw * 0.5f + h), (int) (py + 3.0f * q + h), (int) (pw * 0.5f - h), (int) (q - g));

    // The font is three quarters of a band: 45 for q 60, inside a 54-high field.
    nameEditor->setFont (DesignFonts::makeFont (DesignFonts::Face::light, q * 0.75f));
}
