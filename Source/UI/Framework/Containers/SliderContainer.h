#pragma once

#include "CustomSlider.h"
#include "SliderLookAndFeel.h"
#include "Parameter.h"
#include "UIContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

/**
    One continuous parameter as a vertical fader (the knob subclass makes it
    rotary), bound to the host parameter through a value-tree slider
    attachment and drawn by the container's own SliderLookAndFeel.

    When the kernel publishes an effective value for the parameter (for example
    a band's attack time after the global attack factor), the container polls it
    on every editor tick and hands it to the look-and-feel, repainting only when
    it changed.
*/
class SliderContainer : public UIContainer
{
public:
    SliderContainer (Parameter* parameter, std::string name, std::vector<std::string> labels);
    ~SliderContainer() override;

    void setParameter (ParameterBase* newParameter) override;
    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setInactive (bool shouldBeInactive) override;
    void refresh() override;
    void resized() override;

    /** The slider, for owners that set its callbacks or switch its style. */
    CustomSlider& getSlider() noexcept  { return *slider; }

    std::unique_ptr<CustomSlider> slider;
    SliderLookAndFeel lookAndFeel;

    /** The kernel outputs of the processor the container is attached to (null before). */
    OutputSlotSource* outputSource = nullptr;
    /** The kernel's output slot and change flag of the parameter's index (null when none). */
    const std::atomic<float>* outputValue = nullptr;
    const std::atomic<bool>* outputFlag = nullptr;
    /** Last published value handed to the look-and-feel. */
    float lastOutput = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderContainer)
};
