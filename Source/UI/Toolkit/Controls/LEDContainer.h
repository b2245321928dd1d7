#pragma once

#include "LEDView.h"
#include "ParameterUI.h"
#include "UIContainer.h"

#include <memory>
#include <string>

/**
    An indicator lamp driven by a value the kernel publishes for a display
    entry. In plain mode the lamp shows the value and repaints when it
    changes; in hold-and-decay mode (a section's lamp) each pulse the kernel
    reports is shown once, reset to 0 in the kernel's slot, and fades out.

    An index that publishes nothing leaves the lamp dark at its resting alpha.
*/
class LEDContainer : public UIContainer
{
public:
    LEDContainer (ParameterUI* parameter, std::string name);
    ~LEDContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refresh() override;

    /** One decay step from a level: level - (1.2 - level^4) * 0.6, at least 0. */
    static float decayed (float level) noexcept;

    std::unique_ptr<LEDView> view;

protected:
    UIView* getContentView() const noexcept override  { return view.get(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LEDContainer)
};
