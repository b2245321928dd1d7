/*
 * Makes the slider rotary and drives the indicator dot. attachToState runs the base attachment,
 * then looks up the output slot of the optional display entry. Each refresh takes a pulse
 * published in that slot, sets the dot's brightness to it and lets it fade over later ticks. paint
 * draws the dot over the base drawing, with alpha from 0.4 at rest up to 1.0.
 */
#include "KnobContainer.h"

#include "DesignScale.h"

#include <cmath>

KnobContainer::KnobContainer (Parameter* parameterToUse, std::string nameToUse, std::vector<std::string> labels)
    : SliderContainer (parameterToUse, std::move (nameToUse), std::move (labels))
{
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
}

void KnobContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    SliderContainer::attachToState (state);

    if (displayParameter != nullptr && outputSource != nullptr)
    {
        const auto slot = outputSource->getOutputSlot (displayParameter->index);
        // A slot without values leaves displayValue null, which turns the indicator off in both
        // refresh and paint.
        displayValue = slot.hasValues() ? slot.values : nullptr;
    }
}

float KnobContainer::decayIndicator (float level, float published) noexcept
{
    // Falls slowly from full and faster as it dims: 1.0 drops 0.04 to 0.96, and 0.5 drops about
    // 0.23 to 0.27. The max with published (0 or below here) stops it at 0 when published is 0,
    // which ends the repaints.
    const float fallen = level - (1.2f - level * level * level * level) * 0.2f;
    return std::max (fallen, published);
}

void KnobContainer::refresh()
{
    SliderContainer::refresh();

    if (displayValue == nullptr)
        return;

    // A pulse is taken once: read and cleared in one step, so that one the audio thread
    // publishes meanwhile is never wiped out unseen.
    const float waiting = displayValue->load (std::memory_order_relaxed);
    const float published = waiting > 0.0f ? displayValue->exchange (0.0f, std::memory_order_relaxed) : waiting;

    if (published > 0.0f)
    {
        indicatorLevel = published;
        repaint();
    }
    else if (indicatorLevel > 0.0f)
    {
        indicatorLevel = decayIndicator (indicatorLevel, published);
        repaint();
    }
}

juce::Rectangle<float> KnobContainer::getIndicatorBounds() const
{
    const auto bounds = slider->getBounds();
    // The radius is half the slider's smaller side minus the margin, and the dot's side is 0.24 of
    // it. With r = 50 the dot is 12 px and sits in the top-right corner of the knob's bounding
    // square.
    const float r = (float) std::min (bounds.getHeight() / 2, bounds.getWidth() / 2) - getDoubleMargin();
    const float d = 0.24f * r;

    return { (float) bounds.getX() + (float) (bounds.getWidth() / 2) + r - d,
             (float) bounds.getY() + (float) (bounds.getHeight() / 2) - r,
             d, d };
}

void KnobContainer::paint (juce::Graphics& g)
{
    UIContainer::paint (g);

    if (displayValue == nullptr)
        return;

    // Level 0 gives alpha 0.4, so the dot stays visible while idle; level 1 gives full alpha.
    const float alpha = juce::jlimit (0.0f, 1.0f, indicatorLevel * 0.6f + 0.4f);
    g.setColour (accentColour.withAlpha ((juce::uint8) juce::roundToInt (alpha * 255.0f)));
    g.fillEllipse (getIndicatorBounds());
}
