#pragma once

#include "ButtonLookAndFeel.h"
#include "Parameter.h"
#include "SimpleButtonContainerDelegate.h"
#include "UIContainer.h"

#include <memory>
#include <string>

/**
    One text button showing the container's name (as given, not upper-cased);
    a click is reported to the delegate, and ignored without one. The title
    strip is hidden; the container has no value-tree binding and no per-tick
    work.
*/
class SimpleButtonContainer : public UIContainer,
                              public juce::Button::Listener
{
public:
    SimpleButtonContainer (Parameter* parameter, std::string name);
    ~SimpleButtonContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState&) override {}
    void setAccentColour (juce::Colour colour) override;
    void setInactive (bool shouldBeInactive) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;

    SimpleButtonContainerDelegate* buttonDelegate = nullptr;
    ButtonLookAndFeel lookAndFeel;
    std::unique_ptr<juce::TextButton> button;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleButtonContainer)
};
