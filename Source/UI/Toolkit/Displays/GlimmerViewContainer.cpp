/*
 * Reads four values published for a display entry. Two frequencies appear as text in the
 * bottom-corner labels, and two magnitudes set the widths of four wing components. attachToState
 * binds the value pointers, refresh polls them on the message thread and updates only what
 * changed, and placeWings sizes the wings from the cached upper and lower values on resize, paint
 * and change.
 */
#include "GlimmerViewContainer.h"

#include "DesignScale.h"
#include "NoteScale.h"
#include "ParameterMapping.h"

#include <cmath>
#include <cstdio>

GlimmerViewContainer::GlimmerViewContainer (ParameterUI* parameterToUse, std::string containerName)
    : UIContainer (parameterToUse, containerName),
      leftLabel (std::make_unique<juce::Label>()),
      rightLabel (std::make_unique<juce::Label>()),
      labelFont (getPlainDesignFont())
{
    hasOutput = true;

    leftLabel->setColour (juce::Label::textColourId, juce::Colour (0xff54bd61));
    leftLabel->setJustificationType (juce::Justification::left);
    rightLabel->setColour (juce::Label::textColourId, juce::Colour (0xff00b8f8));
    rightLabel->setJustificationType (juce::Justification::right);
    addAndMakeVisible (*leftLabel);
    addAndMakeVisible (*rightLabel);
    // Label i shows frequency i: the left label shows slot value 2 and the right label slot value
    // 3.
    labels = { leftLabel.get(), rightLabel.get() };

    for (int i = 0; i < 4; ++i)
    {
        wings.push_back (std::make_unique<GlimmerWing> (i));
        addAndMakeVisible (*wings.back());
    }
}

GlimmerViewContainer::~GlimmerViewContainer() = default;

void GlimmerViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    const auto slot = parameter != nullptr ? OutputSlotSource::find (state, parameter->index) : OutputSlot();

    // Four values are read: an entry with fewer shows nothing.
    outputValues = slot.values != nullptr && slot.count >= 4 ? slot.values : nullptr;
    // The frequencies are slot values 2 and 3.
    frequencyValues = outputValues != nullptr ? outputValues + 2 : nullptr;
}

//==============================================================================
juce::String GlimmerViewContainer::frequencyText (float f)
{
    // The note is fractional; rounding it to the nearest note leaves a deviation of about ±0.5,
    // e.g. 69.02 gives n = 69 and d = +0.02.
    const auto e = frequencyToNote (f);
    const auto n = (int) std::lround (e);
    const auto d = e - (float) n;

    char deviation[32];
    // Only positive deviations get an explicit plus sign; negative ones carry their own minus and
    // zero prints as 0.00.
    std::snprintf (deviation, sizeof (deviation), d > 0.0f ? "+%.2f" : "%.2f", (double) d);
    char frequency[48];
    std::snprintf (frequency, sizeof (frequency), "%.1fHz", (double) f);

    return NoteScale::nameOf (n) + "\n" + juce::String (deviation) + "\n" + juce::String (frequency);
}

juce::Range<int> GlimmerViewContainer::wingSpan (int wingIndex, float w) const
{
    const auto value = wingIndex < 2 ? upperValue : lowerValue;
    // Non-finite values draw as 0, and others are clamped to ±100.
    const auto v = std::isfinite (value) ? juce::jlimit (-100.0f, 100.0f, value) : 0.0f;
    const bool left = wingIndex == 0 || wingIndex == 2;
    // Left wings end one pixel before the centre and right wings start at it. For w = 200 and v =
    // 0, the left wing spans 50..99 and the right 100..150; at v = 0.5 they shrink to 75..99 and
    // 100..125.
    const auto a = (int) (left ? w / 2.0f - 1.0f : w / 2.0f);
    const auto b = (int) (w / 4.0f * (left ? 1.0f + v : 3.0f - v));
    // Taking min and max keeps the range ordered once b crosses the centre edge.
    return { juce::jmin (a, b), juce::jmax (a, b) };
}

void GlimmerViewContainer::placeWings()
{
    const auto w = (float) getWidth();

    for (auto& wing : wings)
    {
        wing->value = wing->index < 2 ? upperValue : lowerValue;
        const auto span = wingSpan (wing->index, w);
        wing->setBounds (span.getStart(), 0, span.getLength(), getHeight());
    }
}

void GlimmerViewContainer::paint (juce::Graphics&)
{
    // Only re-places the wings before each paint; the container itself draws nothing here.
    placeWings();
}

void GlimmerViewContainer::resized()
{
    UIContainer::resized();

    // The readouts follow the parent's height; without a parent, the container's own.
    const auto reference = getParentComponent() != nullptr ? getParentComponent()->getHeight() : getHeight();
    // The label height is 18% of the reference height and the font is 30% of that, never below
    // 0.1.
    const auto c = 0.18f * (float) reference;
    const auto w = getWidth();
    const auto h = (float) getHeight();
    leftLabel->setBounds (0, (int) (h - c), w / 4, (int) c);
    rightLabel->setBounds (3 * w / 4, (int) (h - c), w / 4, (int) c);
    labelFont.setHeight (juce::jlimit (0.1f, 10000.0f, c * 0.3f));
    leftLabel->setFont (labelFont);
    rightLabel->setFont (labelFont);
    placeWings();
}

void GlimmerViewContainer::refresh()
{
    // Without bound values both labels stay empty and the wings stay at 0.
    if (outputValues == nullptr)
        return;

    for (size_t i = 0; i < 2; ++i)
    {
        const float f = frequencyValues[i].load (std::memory_order_relaxed);

        // shownFrequencies starts at 0, so a published 0 sets no text until the value moves.
        if (f == shownFrequencies[i])
            continue;

        shownFrequencies[i] = f;
        labels[i]->setText (frequencyText (f), juce::dontSendNotification);
    }

    bool changed = false;

    for (auto* value : { &upperValue, &lowerValue })
    {
        const float published = outputValues[value == &upperValue ? 0 : 1].load (std::memory_order_relaxed);

        // A NaN never compares equal, so it counts as a change on every refresh while it lasts;
        // wingSpan draws it as 0.
        if (published != *value || std::isnan (published))
        {
            *value = published;
            changed = true;
        }
    }

    // Wings are re-placed and repainted only when a magnitude changed.
    if (changed)
    {
        placeWings();
        repaint();
    }
}
