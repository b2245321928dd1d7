/*
 * Shows one parameter as a vertical JUCE slider drawn by the container's own SliderLookAndFeel.
 * The look-and-feel gets the value labels, the parameter, the accent colour and the inactive flag.
 * attachToState binds the slider to the host parameter through a SliderParameterAttachment and
 * looks up the kernel's output slot for the parameter's index. refresh then polls that slot on
 * each tick and hands a changed value to the look-and-feel. resized places the slider below the
 * title, inside the margins unless the style is rotary.
 */
#include "SliderContainer.h"

#include <cmath>

SliderContainer::SliderContainer (Parameter* parameterToUse, std::string nameToUse, std::vector<std::string> labels)
    : UIContainer (parameterToUse, std::move (nameToUse)),
      slider (std::make_unique<CustomSlider>())
{
    slider->setSliderStyle (juce::Slider::LinearVertical);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 78, 30);

    // Copies the base's default accent colour, so drawing before any setAccentColour call uses the
    // same colour as the container.
    lookAndFeel.accentColour = accentColour;
    slider->setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (*slider);

    lookAndFeel.valueLabels = std::move (labels);
    lookAndFeel.parameter = parameterToUse;
}

// The look-and-feel member is destroyed before the slider, so the slider must drop its pointer to
// it first. The attachment lives in the base, which outlives this body, and it refers to the
// slider, so it is reset while the slider still exists.
SliderContainer::~SliderContainer()
{
    slider->setLookAndFeel (nullptr);
    attachment.reset();
    slider.reset();
}

void SliderContainer::setParameter (ParameterBase* newParameter)
{
    UIContainer::setParameter (newParameter);
    lookAndFeel.parameter = dynamic_cast<Parameter*> (newParameter);
}

void SliderContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    lookAndFeel.accentColour = colour;
    repaint();
}

void SliderContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    lookAndFeel.inactive = shouldBeInactive;
    repaint();
}

void SliderContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    if (parameter == nullptr)
        return;

    if (auto* hostParameter = findHostParameter (state, parameter))
        attachment = std::make_unique<juce::SliderParameterAttachment> (*hostParameter, *slider, state.undoManager);

    // The undo manager is passed on whether or not a host parameter was found.
    slider->undoManager = state.undoManager;

    outputSource = OutputSlotSource::find (state);

    if (outputSource != nullptr)
    {
        // The slot's change flag is taken even when the slot has no values; hasOutput below
        // depends only on the value pointer.
        const auto slot = outputSource->getOutputSlot (parameter->index);
        outputValue = slot.hasValues() ? slot.values : nullptr;
        outputFlag = slot.changed;
    }

    hasOutput = outputValue != nullptr;
}

void SliderContainer::refresh()
{
    if (outputSource == nullptr || parameter == nullptr)
        return;

    // The slot is looked up again on every tick, so the pointers follow whatever the source
    // currently holds for this index.
    const auto slot = outputSource->getOutputSlot (parameter->index);
    outputValue = slot.hasValues() ? slot.values : nullptr;
    outputFlag = slot.changed;

    if (outputValue == nullptr || outputFlag == nullptr)
        return;

    // The flag first: the value read after it is at least as new as the one it was raised for.
    const bool shown = outputFlag->load (std::memory_order_acquire);
    const float published = outputValue->load (std::memory_order_relaxed);

    if (published == lastOutput)   // a NaN never compares equal, so it repaints every tick
        return;

    lastOutput = published;
    lookAndFeel.outputShown = shown;
    lookAndFeel.outputProportion = published;
    // Cached paths are dropped so that the next paint rebuilds them with the new proportion.
    lookAndFeel.clearPaths();
    repaint();
}

void SliderContainer::resized()
{
    // The base must lay out first: layOutTitle updates titleHeight, which is used below.
    UIContainer::resized();

    const bool rotary = slider->getSliderStyle() == juce::Slider::RotaryHorizontalVerticalDrag;
    const float left   = rotary ? 0.0f : getLeftMargin();
    const float right  = rotary ? 0.0f : getRightMargin();
    const float top    = rotary ? 0.0f : getTopMargin();
    const float bottom = rotary ? 0.0f : getBottomMargin();

    const int width  = getWidth();
    const int height = getHeight();
    // With width 100 and a margin step of 4: w = 100 - 8 = 92, and x = (100 - 92) / 2 = 4.
    const int w = (int) ((float) width - (left + right));
    // With height 200, top and bottom margins of 8 each and titleHeight 24: h = 200 - 16 - 24 =
    // 160, and y = 24 + 8 = 32.
    const int h = (int) ((float) (int) ((float) height - (top + bottom)) - titleHeight);

    slider->setBounds ((width - w) / 2, (int) (titleHeight + top), w, h);
}
