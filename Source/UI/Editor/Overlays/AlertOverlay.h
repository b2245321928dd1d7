#pragma once

#include "Overlay.h"

#include <memory>

//==============================================================================
/**
    The message overlay: a dimmed panel over the page area with one centred
    line of white text. Any click on it, also on the text, hides it.
*/
class AlertOverlay : public Overlay
{
public:
    AlertOverlay();
    ~AlertOverlay() override;

    /** Sets the text and makes the overlay visible; it neither hides other
        overlays nor comes to the front by itself. */
    void showMessage (const juce::String& message);

    /** The label covers the panel; its font is Oswald Light at 0.08 x the overlay height. */
    void resized() override;

    /** Any click hides the overlay. */
    void mouseDown (const juce::MouseEvent&) override;

    juce::String getMessage() const     { return messageLabel->getText(); }

private:
    std::unique_ptr<juce::Label> messageLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertOverlay)
};
