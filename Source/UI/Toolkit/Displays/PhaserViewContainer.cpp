/*
 * Draws a phaser display: an outline pinched toward the middle clips a note-spaced frequency grid,
 * a centre line and, when the notch arrays are set, one coloured band per channel placed from that
 * channel's note and gain. A horizontal drag changes the bound frequency parameter inside a
 * gesture that is opened on mouse down and closed on mouse up. attachToState must run first; if no
 * frequency parameter is found, the mouse does nothing.
 */
#include "PhaserViewContainer.h"

#include "DesignScale.h"
#include "HostParameter.h"
#include "NoteScale.h"
#include "ParameterMapping.h"

#include <cmath>

PhaserViewContainer::PhaserViewContainer (Parameter* parameterToUse, Parameter* frequency, std::string containerName)
    : UIContainer (parameterToUse, containerName),
      frequencyParameter (frequency)
{
}

PhaserViewContainer::~PhaserViewContainer() = default;

void PhaserViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    valueTreeState = &state;
    frequencyStateParameter = findHostParameter (state, frequencyParameter);
}

void PhaserViewContainer::resized()
{
    UIContainer::resized();
    // Clears the cached outline so the next paint rebuilds it at the new size.
    outlinePath.clear();
}

//==============================================================================
float PhaserViewContainer::xForFrequency (float frequency, float width) const noexcept
{
    // Grid frequencies outside minimumNote..maximumNote are clamped to the left or right edge.
    return width * juce::jlimit (0.0f, 1.0f, NoteScale::positionOf (frequencyToNote (frequency), (float) minimumNote, (float) maximumNote));
}

float PhaserViewContainer::notchPosition (float note, float gainDb) const noexcept
{
    // One notch per channel: k = 0, n = 1.
    constexpr int n = 1, k = 0;
    // With n = 1 and k = 0 the argument is (0 - 0) * 2 / 1 = 0, so a = 0 and the gain term drops
    // out, leaving p = (note - minimumNote) / span.
    const auto a = std::atanh (((float) k - (float) (n - 1) * 0.5f) * 2.0f / (float) n);
    // 10^((gainDb - 24) * 0.04); a gain of 24 dB gives 1.
    const auto amplitude = std::pow (10.0f, (gainDb - 24.0f) * 0.05f * 0.8f);
    const auto span = (float) (maximumNote - minimumNote);
    // A zero span yields -1, which paint treats as off-screen.
    return span != 0.0f ? (note - a * 1.3f / amplitude - (float) minimumNote) / span : -1.0f;
}

void PhaserViewContainer::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const auto fw = (float) w, fh = (float) h;
    const auto t = getLineThickness();
    const juce::Colour white (0xffffffff);

    if (outlinePath.isEmpty())
    {
        // The outline is inset by one pixel. Its bottom edge bows up toward two thirds of the
        // height and its top edge down toward one third, so the shape narrows in the middle.
        outlinePath.startNewSubPath (1.0f, 1.0f);
        outlinePath.lineTo (1.0f, fh - 1.0f);
        outlinePath.quadraticTo ((float) (w / 2), (float) (2 * h / 3), fw - 1.0f, fh - 1.0f);
        outlinePath.lineTo (fw - 1.0f, 1.0f);
        outlinePath.quadraticTo ((float) (w / 2), (float) (h / 3), 1.0f, 1.0f);
    }

    juce::Graphics::ScopedSaveState saved (g);
    // Keeps the grid, the centre line and the bands inside the outline.
    g.reduceClipRegion (outlinePath);

    const juce::PathStrokeType gridStroke (t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    // Minor lines are drawn first so the brighter major lines (alpha 0x66 against 0x1a) sit on
    // top.
    for (const auto* list : { &minorGridFrequencies, &majorGridFrequencies })
    {
        juce::Path grid;

        for (auto frequency : *list)
        {
            const auto x = xForFrequency ((float) frequency, fw);
            grid.startNewSubPath (x, 0.0f);
            grid.lineTo (x, fh);
        }

        g.setColour (white.withAlpha ((juce::uint8) (list == &majorGridFrequencies ? 0x66 : 0x1a)));
        g.strokePath (grid, gridStroke);
    }

    juce::Path centreLine;
    centreLine.startNewSubPath (0.0f, (float) (h / 2));
    centreLine.lineTo (fw, (float) (h / 2));
    g.setColour (white.withAlpha ((juce::uint8) 0x1a));
    g.strokePath (centreLine, juce::PathStrokeType (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (notchNotes != nullptr && notchGainsDb != nullptr)
    {
        juce::ColourGradient gradient (juce::Colour (0xff977be4), 0.0f, 0.0f, juce::Colour (0xffff6759), fw, 0.0f, false);
        gradient.addColour (0.2, juce::Colour (0xff00b8f8));
        gradient.addColour (0.4, juce::Colour (0xff54bd61));
        gradient.addColour (0.6, juce::Colour (0xffffcc00));
        gradient.addColour (0.8, juce::Colour (0xffffa600));

        juce::Path bands;
        const auto halfHeight = (float) (h / 2);
        // The band half-width is 0.0044 of the width: at 500 px each band is about 4.4 px wide.
        const auto d = 4.0f * 0.5f * 0.0022f * fw;

        // Channel 0 takes the top half and channel 1 the bottom half; two entries are read from
        // each array.
        for (int c = 0; c < 2; ++c)
        {
            const auto p = notchPosition (notchNotes[c], notchGainsDb[c]);

            // Written as a negated range test so a NaN position is skipped as well.
            if (! (p >= 0.0f && p <= 1.0f))
                continue;

            const auto x = p * fw, top = (float) c * halfHeight;
            bands.startNewSubPath (x - d, top);
            bands.lineTo (x - d, top + halfHeight);
            bands.lineTo (x + d, top + halfHeight);
            bands.lineTo (x + d, top);
            bands.closeSubPath();
        }

        g.setGradientFill (gradient);
        g.fillPath (bands);
    }

    g.setColour (white);
    // The outline is stroked last at three times the line thickness; the clip is still active, so
    // only the part of the stroke inside the outline shows.
    g.strokePath (outlinePath, juce::PathStrokeType (3.0f * t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

//==============================================================================
void PhaserViewContainer::mouseDown (const juce::MouseEvent& e)
{
    // Right clicks and an unbound parameter start no gesture.
    if (e.mods.isRightButtonDown() || frequencyStateParameter == nullptr)
        return;

    gesture.begin (valueTreeState);
    gesture.add (frequencyStateParameter);

    mouseDownPosition = e.getEventRelativeTo (this).getPosition();
    // The note at the press is the base, so the drag moves the value relative to it.
    mouseDownNote = frequencyToNote (HostParameter::getPlainValue (frequencyStateParameter));
}

void PhaserViewContainer::mouseDrag (const juce::MouseEvent& e)
{
    // A drag without an open gesture is ignored, and a zero width would divide by zero below.
    if (e.mods.isRightButtonDown() || ! gesture.isOpen() || getWidth() <= 0)
        return;

    // Floating-point division: a drag shorter than the width moves too.
    const auto x = e.getEventRelativeTo (this).getPosition().x;
    // The full width maps to 127 notes: on a 254 px view, a 20 px drag moves 10 notes.
    const auto note = (float) (x - mouseDownPosition.x) / (float) getWidth() * 127.0f + mouseDownNote;
    HostParameter::assign (frequencyStateParameter, noteToFrequency (note));
}

void PhaserViewContainer::mouseUp (const juce::MouseEvent&)
{
    gesture.end();
}
