/*
 * Shows the current mode's controls stacked by weight, chosen from eight prebuilt children bound
 * to the first three parameters. Parameter changes arrive on any thread and are parked per
 * parameter in pendingChanges. On the editor's tick, refresh turns each into display text for a
 * slider item and the inactive state of a dependent item, then refreshes every laid-out child.
 * Mode item k pairs with parameter k and with layout item k.
 */
#include "MutableContainer.h"

#include "HostParameter.h"
#include "Parameter.h"

#include <algorithm>

namespace
{
    Parameter* entryAt (const std::vector<Parameter*>& list, size_t i)
    {
        return i < list.size() ? list[i] : nullptr;
    }
}

MutableContainer::MutableContainer (std::vector<Parameter*> list, std::string containerName)
    : UIContainer (entryAt (list, 0), containerName),
      parameters (list)
{
    // Positions beyond the list give null, so a short list leaves the later children without a
    // parameter.
    const auto p = [&list] (size_t i) { return entryAt (list, i); };

    slider1 = std::make_unique<SliderContainer> (p (0), "1", std::vector<std::string>());
    slider2 = std::make_unique<SliderContainer> (p (1), "2", std::vector<std::string>());
    slider3 = std::make_unique<SliderContainer> (p (2), "3", std::vector<std::string>());
    knob1 = std::make_unique<KnobContainer> (p (0), "1", std::vector<std::string>());
    knob2 = std::make_unique<KnobContainer> (p (1), "2", std::vector<std::string>());
    knob3 = std::make_unique<KnobContainer> (p (2), "3", std::vector<std::string>());
    scaleRadio = std::make_unique<RadioContainer> (p (1), "", std::vector<std::string> { "Chrom", "Major", "Minor" });
    onOffSwitch = std::make_unique<OnOffContainer> (p (1), "", std::vector<std::string> { "ON", "OFF" });
    scaleRadio->normalisedValues = true;
    hideTitle();

    components = { slider1.get(), slider2.get(), slider3.get(), knob1.get(), knob2.get(), knob3.get(),
                   scaleRadio.get(), onOffSwitch.get() };

    for (auto* c : components)
    {
        addAndMakeVisible (*c);
        c->setVisible (false);
        c->setAccentColour (accentColour);
    }

    // One slot per parameter, indexed like parameters and stateParameters.
    for (size_t i = 0; i < parameters.size(); ++i)
        pendingChanges.push_back (std::make_unique<PendingChange>());
}

MutableContainer::~MutableContainer()
{
    // Removes only the listeners attachToState added, one per identifier.
    if (state != nullptr)
        for (const auto& id : listenedIdentifiers)
            state->removeParameterListener (juce::String (id), this);

    layoutItems.clear();
}

void MutableContainer::attachToState (juce::AudioProcessorValueTreeState& newState)
{
    state = &newState;

    // Children without a parameter are not attached.
    for (auto* c : { (UIContainer*) slider1.get(), (UIContainer*) slider2.get(), (UIContainer*) slider3.get(),
                     (UIContainer*) knob1.get(), (UIContainer*) knob2.get(), (UIContainer*) knob3.get(),
                     (UIContainer*) onOffSwitch.get(), (UIContainer*) scaleRadio.get() })
        if (c->parameter != nullptr)
            c->attachToState (newState);

    // Rebuilt on each attach, so stateParameters[k] is the host parameter of parameters[k], or
    // null.
    stateParameters.clear();

    for (auto* p : parameters)
    {
        auto* host = findHostParameter (newState, p);
        stateParameters.push_back (host);

        // Each identifier is listened to once, even across repeated attaches or repeated entries.
        if (host != nullptr && std::find (listenedIdentifiers.begin(), listenedIdentifiers.end(), p->identifier)
                                   == listenedIdentifiers.end())
        {
            newState.addParameterListener (juce::String (p->identifier), this);
            listenedIdentifiers.push_back (p->identifier);
        }
    }
}

void MutableContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);

    for (auto* c : components)
        c->setAccentColour (colour);
}

void MutableContainer::layOutItems()
{
    float total = 0.0f;

    for (auto& item : layoutItems)
        total += (float) item->weight;

    // No items, or weights summing to 0 or less, leave every bound as it was.
    if (layoutItems.empty() || total <= 0.0f)
        return;

    const auto w = getWidth();
    const auto h = getHeight();
    float before = 0.0f;

    for (auto& item : layoutItems)
    {
        // Full width, and a share of the height by weight: 100 px with weights 1, 2, 1 gives y 0,
        // 25 and 75 with heights 25, 50 and 25.
        const juce::Rectangle<int> bounds (0, (int) ((float) h * before / total), w,
                                           (int) ((float) (h * item->weight) / total));

        // Bounds are set only when they change, since this runs on every paint.
        if (item->component != nullptr && item->component->getBounds() != bounds)
            item->component->setBounds (bounds);

        before += (float) item->weight;
    }
}

void MutableContainer::paint (juce::Graphics&)
{
    // Layout runs at paint time, so the sizes follow the mode's items without a separate resize.
    layOutItems();
}

int MutableContainer::itemAt (int y) const
{
    float total = 0.0f;

    for (auto& item : layoutItems)
        total += (float) item->weight;

    float running = 0.0f;

    for (size_t k = 0; k < layoutItems.size(); ++k)
    {
        running += (float) layoutItems[k]->weight;

        // Returns the first item whose lower edge lies below y: with the 1, 2, 1 layout over 100
        // px, y 30 gives item 1. Past the last edge the result is the item count.
        if ((float) getHeight() * running / total > (float) y)
            return (int) k;
    }

    return (int) layoutItems.size();
}

const std::vector<const MutableControlItem*>& MutableContainer::currentItems()
{
    // Without a mode table the empty table is used; the const_cast allows the non-const
    // operator[].
    auto& table = modeTable != nullptr ? const_cast<MutableModeTable&> (*modeTable) : emptyModes;
    return table[modeName];
}

std::vector<ControlEditorEntry> MutableContainer::getControlEditorEntries (const juce::MouseEvent& event)
{
    // Listener events arrive in the child's coordinates: measure in the container's.
    const auto y = (int) event.getEventRelativeTo (this).position.y;
    const auto k = (size_t) itemAt (y);
    const auto& items = currentItems();

    // No entry when y lies past the items, or when the item has no value mapping.
    if (k >= items.size() || items[k] == nullptr || items[k]->mapping == nullptr)
        return {};

    const auto& m = *items[k]->mapping;
    // Item k edits parameter k, with the mapping's default, unit, range and conversion functions.
    return { ControlEditorEntry (juce::String (items[k]->name), entryAt (parameters, k), m.defaultValue,
                                 m.unitText, m.rangeStart, m.rangeEnd, m.toNormalised, m.fromNormalised) };
}

void MutableContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    for (size_t k = 0; k < parameters.size(); ++k)
    {
        if (parameters[k] != nullptr && parameterID == juce::String (parameters[k]->identifier))
        {
            // The value is stored before the flag, so refresh sees the flag only once the value is
            // in place.
            pendingChanges[k]->value.store (newValue);
            pendingChanges[k]->pending.store (true);
            return;
        }
    }
}

float MutableContainer::displayValue (const MutableValueMapping& m, float value)
{
    if (m.fromNormalised != nullptr)
    {
        auto v = value;
        // Converts one value in place over the mapping's range.
        m.fromNormalised (m.rangeStart, m.rangeEnd, &v, 1);
        return v;
    }

    // Linear otherwise: a range of 0 to 20 at 0.25 shows 5.
    return m.rangeStart + (m.rangeEnd - m.rangeStart) * value;
}

void MutableContainer::refresh()
{
    const auto& items = currentItems();

    for (size_t k = 0; k < pendingChanges.size(); ++k)
    {
        // The flag is consumed even when the value then finds no item below, so such a change is
        // not shown.
        if (! pendingChanges[k]->pending.exchange (false))
            continue;

        const auto value = pendingChanges[k]->value.load();

        if (k >= layoutItems.size() || k >= items.size() || items[k] == nullptr || items[k]->mapping == nullptr)
            continue;

        const auto& m = *items[k]->mapping;
        const auto d = displayValue (m, value);

        if (m.dependentItem >= 0 && (size_t) m.dependentItem < layoutItems.size())
            if (auto* dependent = layoutItems[(size_t) m.dependentItem]->component)
            {
                auto* host = k < stateParameters.size() ? stateParameters[k] : nullptr;
                // The dependent goes inactive when the host parameter's current plain value is
                // exactly 0, read from the host rather than from the parked value.
                const auto isZero = host != nullptr && HostParameter::getPlainValue (host) == 0.0f;
                dependent->setInactive (isZero);
            }

        if (auto* slider = dynamic_cast<SliderContainer*> (layoutItems[k]->component))
        {
            // One decimal, then the unit: 5 with "dB" reads "5.0dB".
            slider->lookAndFeel.valueText = juce::String (d, 1) + m.unitText;
            slider->repaint();
        }
    }

    // Every laid-out child refreshes on each tick, whether or not a value changed.
    for (auto& item : layoutItems)
        if (item->component != nullptr)
            item->component->refresh();
}
