/*
 * Feeds an LEDView from the kernel's published slot for the container's parameter index, found at
 * attach. On each tick, plain mode copies the value across and repaints only when it changes.
 * Decay mode takes each pulse once, clears the slot, then steps the level down with decayed until
 * it reaches 0.
 */
#include "LEDContainer.h"

#include <algorithm>

LEDContainer::LEDContainer (ParameterUI* parameterToUse, std::string containerName)
    : UIContainer (parameterToUse, containerName),
      view (std::make_unique<LEDView>())
{
    addAndMakeVisible (*view);
    hasOutput = true;
}

LEDContainer::~LEDContainer() = default;

void LEDContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    view->source = parameter != nullptr ? OutputSlotSource::find (state, parameter->index).values : nullptr;
}

void LEDContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->repaint();
}

float LEDContainer::decayed (float level) noexcept
{
    const auto squared = level * level;
    // Starting from 1, the level goes to 0.88, then about 0.52, then 0: three ticks.
    return juce::jmax (0.0f, level - (1.2f - squared * squared) * 0.6f);
}

void LEDContainer::refresh()
{
    auto* source = view->source;

    if (source == nullptr)
        return;

    const float published = source->load (std::memory_order_relaxed);

    // Plain mode leaves the slot untouched.
    if (! view->decayMode)
    {
        if (published != view->level)
        {
            view->level = published;
            view->repaint();
        }

        return;
    }

    // When the lamp is dark and nothing new has arrived, no repaint is made.
    if (! (view->level > 0.0f || published > 0.0f))
        return;

    if (published > 0.0f)
    {
        // Each pulse shows once: the slot is read and cleared in one step for the next one.
        view->level = std::max (published, source->exchange (0.0f, std::memory_order_relaxed));
    }
    else
    {
        view->level = decayed (view->level);
    }

    view->repaint();
}
