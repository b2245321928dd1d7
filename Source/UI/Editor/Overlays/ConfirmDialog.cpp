/*
 * Asks the user to confirm the deletion or overwrite of a preset and passes the answer to a
 * delegate. setMode picks the question and the confirm button's text and colour. The confirm
 * button calls the delegate with the current mode and then hides the dialog, while cancel only
 * hides it. Showing the dialog brings it and its confirm button to the front.
 */
#include "ConfirmDialog.h"

ConfirmDialog::ConfirmDialog (ConfirmDialogDelegate* d)
    : delegate (d),
      messageLabel (std::make_unique<juce::Label>()),
      confirmButton (std::make_unique<juce::TextButton>()),
      cancelButton (std::make_unique<juce::TextButton>())
{
    addAndMakeVisible (*messageLabel);
    messageLabel->setLookAndFeel (&lookAndFeel);
    messageLabel->setText (deleteQuestion, juce::dontSendNotification);
    messageLabel->setJustificationType (juce::Justification::centred);

    cancelButton->setButtonText ("CANCEL");
    confirmButton->setButtonText ("DELETE");

    for (auto* button : { cancelButton.get(), confirmButton.get() })
    {
        addAndMakeVisible (*button);
        button->setLookAndFeel (&lookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (fieldColour));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (pressedColour));
    }

    confirmButton->setColour (juce::TextButton::textColourOnId, juce::Colour (redColour));
    cancelButton->setColour (juce::TextButton::textColourOnId, juce::Colour (greyColour));

    // Cancel hides the dialog without telling the delegate.
    cancelButton->onClick = [this] { setVisible (false); };
    confirmButton->onClick = [this] { confirm(); };
}

ConfirmDialog::~ConfirmDialog()
{
    messageLabel->setLookAndFeel (nullptr);
    confirmButton->setLookAndFeel (nullptr);
    cancelButton->setLookAndFeel (nullptr);
}

void ConfirmDialog::confirm()
{
    // Without a delegate the confirm button does nothing and the dialog stays open.
    if (delegate == nullptr)
        return;

    delegate->confirmDialogAccepted (mode);
    setVisible (false);
}

// Any mode other than overwriteMode shows the delete texts, but the value is still stored and
// later passed to the delegate as given.
void ConfirmDialog::setMode (int newMode)
{
    mode = newMode;
    const auto overwrite = newMode == overwriteMode;

    confirmButton->setButtonText (overwrite ? "SAVE" : "DELETE");
    confirmButton->setColour (juce::TextButton::textColourOnId, juce::Colour (overwrite ? accentColour : redColour));
    messageLabel->setText (overwrite ? overwriteQuestion : deleteQuestion, juce::dontSendNotification);
}

void ConfirmDialog::visibilityChanged()
{
    if (! isVisible())
        return;

    // The dialog is raised first, so the confirm button it then raises sits on top and takes the
    // keyboard focus.
    toFront (true);
    confirmButton->toFront (true);
}

void ConfirmDialog::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    // The panel is the middle 40% of the width by 20% of the height: a 1000 × 500 dialog gives x
    // 300, y 200 and a 400 × 100 panel.
    panelBounds = { 0.3f * W, 0.4f * H, W - 2.0f * 0.3f * W, H - 2.0f * 0.4f * H };

    const auto px = panelBounds.getX(), py = panelBounds.getY();
    const auto pw = panelBounds.getWidth(), ph = panelBounds.getHeight();
    // e is half the panel height, f a tenth of e and g half of f. With ph 100 these are 50, 5 and
    // 2.5: the label takes the top 47.5, and both buttons start at 55 and are 45 high, with a gap
    // of 5 between them.
    const auto e = ph * 0.5f, f = e * 0.1f, g = f * 0.5f;

    messageLabel->setBounds ((int) px, (int) py, (int) pw, (int) (e - g));
    confirmButton->setBounds ((int) px, (int) (py + e + f), (int) (pw * 0.5f - g), (int) (e - f));
    cancelButton->setBounds ((int) (px + pw * 0.5f + g), (int) (py + e + f), (int) (pw * 0.5f - g), (int) (e - f));
}
