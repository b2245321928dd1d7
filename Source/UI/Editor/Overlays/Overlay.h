#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

//==============================================================================
/**
    Base of every panel drawn over the editor's page area (about, message,
    preset browser, control editor).

    The overlay itself is transparent; it fills only its panel rectangle
    (contentBounds) with the editor's background colour at the panel opacity.
    A click on the overlay outside the panel hides it; clicks on children are
    handled by the children.
*/
class Overlay : public juce::Component
{
public:
    Overlay();
    ~Overlay() override;

    /** contentBounds becomes the whole overlay. */
    void resized() override;

    /** Fills contentBounds as a rounded rectangle in panelFill, or else in 0xff1d1d1d at the
        panel opacity. */
    void paint (juce::Graphics&) override;

    /** Hides the overlay when the click lies outside contentBounds (right and
        bottom edges count as outside). */
    void mouseDown (const juce::MouseEvent&) override;

    /** The panel colour for an opacity: 0xff1d1d1d with its alpha byte replaced. */
    static juce::Colour getPanelColour (float opacity);

    /** The panel rectangle, in the overlay's own coordinates. */
    juce::Rectangle<int> contentBounds;

    /** Alpha of the panel fill drawn by the base paint, 0 to 1. */
    float opacity = 0.85f;

    /** A panel colour of the overlay's own, in place of the background at the panel opacity. */
    std::optional<juce::Colour> panelFill;

    static constexpr juce::uint32 backgroundColour = 0xff1d1d1d;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Overlay)
};
