/*
 * Draws the combined magnitude response of two filters and lets the user drag one handle per
 * enabled filter. parameterValueChanged, which can run on any thread, only stores handle pixel
 * coordinates, normalised positions, enabled flags and the dirty flag. The message-thread refresh
 * compares the published output values, clears the cached paths on a change and repaints when
 * dirty. paint rebuilds every path lazily when responsePath is empty, which resized, refresh and
 * the dirty path all cause. A drag runs inside one ParameterGesture: mouseDown picks the filter,
 * dragTo writes frequency and resonance (or gain) through the slot's ParameterRangeBinding, and
 * mouseUp ends the gesture.
 */
#include "DoubleFilterView.h"

#include "BiquadCoefficients.h"
#include "DesignScale.h"
#include "HostParameter.h"
#include "OutputSlotSource.h"
#include "ParameterMapping.h"
#include "UIContainer.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace
{
    constexpr juce::uint32 white = 0xffffffff;
    // The value-label text colour for a filter that is disabled, or for any filter while the view
    // is inactive.
    constexpr juce::uint32 grey = 0xff808080;

    juce::Colour withAlphaByte (juce::Colour colour, juce::uint8 alpha)  { return colour.withAlpha (alpha); }
}

DoubleFilterView::DoubleFilterView (const FilterGroup& first, const FilterGroup& second)
    : firstValueLabel (std::make_unique<juce::Label>()),
      secondValueLabel (std::make_unique<juce::Label>())
{
    // The first group fills slots 0..3 and the second fills 4..7, so secondGroup + slot always
    // indexes the second filter.
    for (int slot = 0; slot < 4; ++slot)
    {
        parameters[(size_t) slot] = first[(size_t) slot];
        parameters[(size_t) (secondGroup + slot)] = second[(size_t) slot];
    }

    // A binding exists only for a slot whose ParameterBase converts to a parameter. All later
    // lookups check for null, so a missing gain or state slot is simply skipped.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (auto* p = UIContainer::asParameter (parameters[i]))
            bindings[i] = std::make_unique<ParameterRangeBinding> (ParameterRangeBinding::of (p));

    // The first label sits at the right edge and the second at the left (see resized), so each one
    // is justified toward its edge.
    firstValueLabel->setJustificationType (juce::Justification::right);
    secondValueLabel->setJustificationType (juce::Justification::left);

    for (auto* label : { firstValueLabel.get(), secondValueLabel.get() })
    {
        // The labels let clicks through, so a press on a label still reaches this view and can
        // start a drag.
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }

    // With no state parameter, no switch is made and the pointer stays null. resized and attach
    // both accept that case.
    auto makeSwitch = [this] (ParameterBase* stateParameter, const char* text)
    {
        auto* parameter = UIContainer::asParameter (stateParameter);

        if (parameter == nullptr)
            return std::unique_ptr<OnOffContainer>();

        auto onOff = std::make_unique<OnOffContainer> (parameter, "", std::vector<std::string> { text, text });
        addAndMakeVisible (*onOff);
        onOff->leftMargin = onOff->rightMargin = onOff->topMargin = onOff->bottomMargin = false;
        onOff->resized();
        onOff->hideTitle();
        return onOff;
    };

    firstSwitch = makeSwitch (first[stateSlot], "LP");
    secondSwitch = makeSwitch (second[stateSlot], "HP");
}

DoubleFilterView::~DoubleFilterView()
{
    // Any host gesture still open from an unfinished drag is closed before the switches and the
    // view are torn down.
    gesture.end();
    secondSwitch.reset();
    firstSwitch.reset();
}

//==============================================================================
float DoubleFilterView::hostValue (int slot) const
{
    return HostParameter::getPlainValue (hostParameters[(size_t) slot]);
}

// x grows by width / octaves per doubling of frequency. With width 440 and 11 octaves that is 40
// px per octave, so 48 Hz (two octaves above 12) maps to x = 80.
float DoubleFilterView::frequencyToX (float hz) const noexcept
{
    return (float) (std::log ((double) hz / (double) minimumFrequency) / std::log (2.0))
             * (float) getWidth() / (float) octaves;
}

// +decibelRange maps to the top, 0 dB to the middle and -decibelRange to the bottom. With h = 200
// and a range of 24, 12 dB maps to 200 - 200/48 * 36 = 50.
float DoubleFilterView::levelToY (float db) const noexcept
{
    const float h = (float) getHeight();
    return h - h / (2.0f * decibelRange) * (db + decibelRange);
}

// This is the inverse of frequencyToX for integer columns. With width 440, column 80 gives 12 *
// 2^(80/40) = 48 Hz. A zero or negative width returns the minimum frequency instead of dividing by
// zero.
double DoubleFilterView::frequencyOfColumn (int column) const noexcept
{
    const int width = getWidth();

    if (width <= 0)
        return minimumFrequency;

    const double columnsPerOctave = (double) width / (double) octaves;
    return (double) minimumFrequency * std::pow (2.0, (double) column / columnsPerOctave);
}

// For a peak filter the handle height follows gain, and for any other type it follows resonance.
// Both the frequency and the level are clamped to the displayed range, so the handle never leaves
// the view.
juce::Point<float> DoubleFilterView::getHandleCentre (int filter) const
{
    const int base = filter == 0 ? 0 : secondGroup;
    const bool isPeak = (filter == 0 ? firstFilterType : secondFilterType) == BiquadCoefficients::peak;
    const float f = juce::jlimit (12.0f, maximumDisplayFrequency, hostValue (base + frequencySlot));
    const float q = juce::jlimit (-24.0f, 24.0f, hostValue (base + resonanceSlot));
    const float g = juce::jlimit (-24.0f, 24.0f, hostValue (base + gainSlot));
    return { frequencyToX (f), levelToY (isPeak ? g : q) };
}

// Fixed notation with no decimals for the frequency and one decimal for the level, written on two
// lines.
juce::String DoubleFilterView::formatValueLabel (float hz, float resonanceDb)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision (0) << hz << " Hz\n"
         << std::setprecision (1) << resonanceDb << " dB";
    return text.str();
}

void DoubleFilterView::updateValueLabels (float f1, float q1, float f2, float q2)
{
    // Text is white only while the filter is enabled and the view is active; otherwise it is grey.
    const auto colourFor = [this] (bool enabled) { return juce::Colour (enabled && ! inactive ? white : grey); };
    firstValueLabel->setColour (juce::Label::textColourId, colourFor (firstEnabled.load()));
    secondValueLabel->setColour (juce::Label::textColourId, colourFor (secondEnabled.load()));
    firstValueLabel->setText (formatValueLabel (f1, q1), juce::dontSendNotification);
    secondValueLabel->setText (formatValueLabel (f2, q2), juce::dontSendNotification);
}

// Non-zero winding is used because the closed outline may cross itself. The labels are rewritten
// here from the values this call draws, so a call with published values leaves those values on the
// labels.
void DoubleFilterView::buildResponse (juce::Path& path, float f1, float q1, float g1, float f2, float q2, float g2)
{
    path.clear();
    path.setUsingNonZeroWinding (true);

    const int width = getWidth();
    const float height = (float) getHeight();

    updateValueLabels (juce::jlimit (12.0f, maximumDisplayFrequency, f1), juce::jlimit (-24.0f, 24.0f, q1),
                       juce::jlimit (12.0f, maximumDisplayFrequency, f2), juce::jlimit (-24.0f, 24.0f, q2));

    // Designs of the two filters, made once for the whole curve.
    const bool enabled[2] = { firstEnabled.load(), secondEnabled.load() };
    // Both designs share the fixed display sample rate, which keeps the curve the same whatever
    // rate the engine runs at. Gain is passed without clamping.
    BiquadCoefficients designs[2];
    designs[0].sampleRate = designs[1].sampleRate = (float) displaySampleRate;
    designs[0].design (juce::jlimit (12.0f, maximumDisplayFrequency, f1), juce::jlimit (-24.0f, 24.0f, q1), g1, firstFilterType);
    designs[1].design (juce::jlimit (12.0f, maximumDisplayFrequency, f2), juce::jlimit (-24.0f, 24.0f, q2), g2, secondFilterType);

    path.startNewSubPath (0.0f, height);

    // Each pixel column multiplies the magnitudes of the enabled filters, so a disabled filter
    // contributes 1, which is 0 dB. With both disabled the curve is the flat 0 dB line. A zero
    // magnitude is drawn at the bottom edge, and every level is clamped to ±decibelRange.
    for (int i = 0; i < width; ++i)
    {
        const double f = juce::jlimit (12.0, (double) maximumDisplayFrequency, frequencyOfColumn (i));
        double magnitude = 1.0;

        for (int k = 0; k < 2; ++k)
            if (enabled[k])
                magnitude *= designs[k].magnitudeAt (f);

        const double level = magnitude > 0.0 ? 20.0 * std::log10 (magnitude) : -(double) decibelRange;
        path.lineTo ((float) i, levelToY ((float) juce::jlimit (-(double) decibelRange, (double) decibelRange, level)));
    }

    // The path starts at the bottom-left and returns along the bottom edge, so the same path can
    // be both filled and stroked.
    path.lineTo ((float) width, height);
    path.closeSubPath();
}

void DoubleFilterView::rebuildPaths()
{
    const float fA = juce::jlimit (12.0f, maximumDisplayFrequency, hostValue (frequencySlot));
    const float rA = juce::jlimit (-24.0f, 24.0f, hostValue (resonanceSlot));
    const float fB = juce::jlimit (12.0f, maximumDisplayFrequency, hostValue (secondGroup + frequencySlot));
    const float rB = juce::jlimit (-24.0f, 24.0f, hostValue (secondGroup + resonanceSlot));
    updateValueLabels (fA, rA, fB, rB);

    // A handle diameter is six line thicknesses. For example, a thickness of 2 gives 12 px, and
    // hover enlarges a handle by 15 % to 13.8 px.
    const float d = 6.0f * getLineThickness();
    float firstDiameter = d, secondDiameter = d;
    const bool first = firstEnabled.load(), second = secondEnabled.load();

    if (mouseOver)
    {
        // With both filters enabled, only the one nearest the pointer grows. With one enabled,
        // both diameters grow, but only the enabled filter has a handle path.
        if (first && second)
        {
            firstDiameter = firstIsNearest ? 1.15f * d : d;
            secondDiameter = firstIsNearest ? d : 1.15f * d;
        }
        else if (first || second)
        {
            firstDiameter = secondDiameter = 1.15f * d;
        }
    }

    firstHandlePath.clear();
    secondHandlePath.clear();

    if (first)
    {
        const auto c = getHandleCentre (0);
        firstHandlePath.addEllipse (c.x - 0.5f * firstDiameter, c.y - 0.5f * firstDiameter, firstDiameter, firstDiameter);
    }

    if (second)
    {
        const auto c = getHandleCentre (1);
        secondHandlePath.addEllipse (c.x - 0.5f * secondDiameter, c.y - 0.5f * secondDiameter, secondDiameter, secondDiameter);
    }

    buildResponse (responsePath,
                   hostValue (frequencySlot), hostValue (resonanceSlot), hostValue (gainSlot),
                   hostValue (secondGroup + frequencySlot), hostValue (secondGroup + resonanceSlot), hostValue (secondGroup + gainSlot));

    outputResponsePath.clear();

    // The published curve is built only while the view is active and the first frequency value is
    // published. Published frequencies are note values, which are converted to Hz before design.
    if (! inactive && outputs[0] != nullptr)
        buildResponse (outputResponsePath,
                       noteToFrequency (lastOutputs[0]), lastOutputs[1], lastOutputs[2],
                       noteToFrequency (lastOutputs[3]), lastOutputs[4], lastOutputs[5]);
}

void DoubleFilterView::paint (juce::Graphics& g)
{
    // An empty response path means something changed since the last paint, so every path is
    // rebuilt once here and reused by later repaints.
    if (responsePath.isEmpty())
        rebuildPaths();

    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float lineThickness = getLineThickness();
    const bool showOutput = ! inactive && outputs[0] != nullptr;
    const bool anyEnabled = firstEnabled.load() || secondEnabled.load();

    // Drawing order, from the bottom up: the published-value fill, the gradient fill of the
    // parameter curve, the published-value stroke, the curve stroke, the handle fills, the handle
    // outlines and the border.
    if (showOutput)
    {
        g.setColour (withAlphaByte (colour.darker (1.0f), 102));
        g.fillPath (outputResponsePath);
    }

    // The gradient runs from the middle of the view down to the bottom edge. It is brighter while
    // the view is active and at least one filter is enabled.
    if (! inactive && anyEnabled)
        g.setGradientFill (juce::ColourGradient (colour, 0.0f, h / 2.0f, withAlphaByte (colour, 102), 0.0f, h, false));
    else
        g.setGradientFill (juce::ColourGradient (withAlphaByte (colour, 102), 0.0f, h / 2.0f, withAlphaByte (colour, 26), 0.0f, h, false));

    g.fillPath (responsePath);

    if (showOutput)
    {
        g.setColour (withAlphaByte (juce::Colour (white), 128));
        g.strokePath (outputResponsePath, juce::PathStrokeType (lineThickness));
    }

    const auto lineColour = inactive ? withAlphaByte (juce::Colour (white), 102) : juce::Colour (white);
    g.setColour (lineColour);
    g.strokePath (responsePath, juce::PathStrokeType (lineThickness));

    g.setColour (firstColour);
    g.fillPath (firstHandlePath);
    g.setColour (secondColour);
    g.fillPath (secondHandlePath);

    g.setColour (lineColour);
    g.strokePath (firstHandlePath, juce::PathStrokeType (lineThickness));
    g.strokePath (secondHandlePath, juce::PathStrokeType (lineThickness));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), getHalfLineThickness());
}

//==============================================================================
void DoubleFilterView::updateHandlePositionsFromHost()
{
    // Feeds the current host values through parameterValueChanged so the hit-test coordinates
    // match the current size. Whenever a host parameter is set, its binding exists as well,
    // because attach looks up only bound slots.
    for (int filter = 0; filter < 2; ++filter)
    {
        const int base = filter == 0 ? 0 : secondGroup;

        if (hostParameters[(size_t) (base + frequencySlot)] != nullptr)
            parameterValueChanged (juce::String (bindings[(size_t) (base + frequencySlot)]->identifier), hostValue (base + frequencySlot));

        if (hostParameters[(size_t) (base + resonanceSlot)] != nullptr)
            parameterValueChanged (juce::String (bindings[(size_t) (base + resonanceSlot)]->identifier), hostValue (base + resonanceSlot));
    }
}

void DoubleFilterView::resized()
{
    // Clearing the cache makes the next paint rebuild every path at the new size.
    responsePath.clear();

    const float h = getDesignFont().getHeight();
    const float w = 2.5f * h;
    const float m = getDoubleMargin();
    const float width = (float) getWidth();

    auto place = [] (juce::Component* component, float x, float y, float cw, float ch)
    {
        if (component != nullptr)
            component->setBounds ((int) x, (int) y, (int) cw, (int) ch);
    };

    // With switches present, each switch takes a 2.5-line-high-wide box in a top corner and its
    // label sits below it at twice that size. For example, a font height of 10 gives 25 x 10
    // switches and 50 x 20 labels. Without switches, the labels move up into the corners.
    if (secondSwitch != nullptr || firstSwitch != nullptr)
    {
        place (secondSwitch.get(), m, m, w, h);
        place (secondValueLabel.get(), m, m + h, 2.0f * w, 2.0f * h);
        place (firstSwitch.get(), width - w - m, m, w, h);
        place (firstValueLabel.get(), width - 2.0f * w - m, m + h, 2.0f * w, 2.0f * h);
    }
    else
    {
        place (secondValueLabel.get(), m, m, w, h);
        place (firstValueLabel.get(), width - w - m, m, w, h);
    }

    updateHandlePositionsFromHost();

    auto font = getDesignFont();
    font.setHeight (juce::jlimit (0.1f, 10000.0f, 0.8f * h));
    firstValueLabel->setFont (font);
    secondValueLabel->setFont (font);
}

//==============================================================================
void DoubleFilterView::attach (juce::AudioProcessorValueTreeState& newState)
{
    // Only slots with a binding are looked up, so the host parameters of missing gain or state
    // slots stay null.
    auto lookUp = [this, &newState] (int slot)
    {
        if (bindings[(size_t) slot] != nullptr)
            hostParameters[(size_t) slot] = newState.getParameter (bindings[(size_t) slot]->identifier);
    };

    for (int slot : { (int) frequencySlot, (int) resonanceSlot, secondGroup + frequencySlot, secondGroup + resonanceSlot,
                      (int) stateSlot, secondGroup + stateSlot, (int) gainSlot, secondGroup + gainSlot })
        lookUp (slot);

    if (firstSwitch != nullptr)
        firstSwitch->attachToState (newState);

    if (secondSwitch != nullptr)
        secondSwitch->attachToState (newState);

    state = &newState;

    // A filter without a state parameter starts disabled, and a state value of at least 0.5 counts
    // as on.
    firstEnabled = hostParameters[stateSlot] != nullptr && hostValue (stateSlot) >= 0.5f;
    secondEnabled = hostParameters[secondGroup + stateSlot] != nullptr && hostValue (secondGroup + stateSlot) >= 0.5f;

    const int outputSlots[6] = { frequencySlot, resonanceSlot, gainSlot,
                                 secondGroup + frequencySlot, secondGroup + resonanceSlot, secondGroup + gainSlot };

    // Each published value is found through the parameter's index. A slot without published values
    // keeps a null pointer, which refresh skips.
    for (size_t i = 0; i < 6; ++i)
    {
        auto* parameter = parameters[(size_t) outputSlots[i]];
        outputs[i] = nullptr;

        if (parameter != nullptr)
        {
            const auto slot = OutputSlotSource::find (newState, parameter->index);
            outputs[i] = slot.hasValues() ? slot.values : nullptr;
        }
    }

    // The handle coordinates are set and the view is marked dirty, so the next refresh repaints it
    // with the new state.
    updateHandlePositionsFromHost();
    dirty = true;
}

void DoubleFilterView::valueToNormalised (float value, float* out, const ParameterRangeBinding* binding)
{
    // With a null output or binding, out is left untouched. The caller's position then stays 0.
    if (out != nullptr && binding != nullptr)
        *out = binding->toPosition (value);
}

void DoubleFilterView::parameterValueChanged (const juce::String& identifier, float value)
{
    const float width = (float) getWidth();
    const float height = (float) getHeight();

    auto matches = [this, &identifier] (int slot)
    {
        return bindings[(size_t) slot] != nullptr && identifier == juce::String (bindings[(size_t) slot]->identifier);
    };

    // This mapping uses the same axis as frequencyToX, but with the literal 12 Hz and 11 octaves
    // and an unclamped value. A value of 0 or below gives a non-finite log, which is mapped to 0,
    // and the clamp to ±1e6 keeps the int conversion from overflowing.
    auto handleX = [&] (float hz)
    {
        const double x = std::log2 ((double) hz / 12.0) * (double) width / 11.0;
        return std::isfinite (x) ? (int) juce::jlimit (-1.0e6, 1.0e6, x) : 0;
    };

    // 48 is the full -24..+24 dB span, so 0 dB maps to half the height.
    auto handleY = [&] (float db) { return (int) (height - height / 48.0f * (db + 24.0f)); };

    // The handle coordinates stored here serve only the nearest-handle tests in mouseMove and
    // mouseDown. The drawn handles come from getHandleCentre.
    float position = 0.0f;

    if (matches (frequencySlot))
    {
        valueToNormalised (value, &position, bindings[frequencySlot].get());
        firstNormalisedX = position;
        firstHandleX = handleX (value);
    }

    if (matches (resonanceSlot))
    {
        valueToNormalised (value, &position, bindings[resonanceSlot].get());
        firstNormalisedY = position;
        firstHandleY = handleY (value);
    }

    if (matches (secondGroup + frequencySlot))
    {
        valueToNormalised (value, &position, bindings[secondGroup + frequencySlot].get());
        secondNormalisedX = position;
        secondHandleX = handleX (value);
    }

    if (matches (secondGroup + resonanceSlot))
    {
        valueToNormalised (value, &position, bindings[secondGroup + resonanceSlot].get());
        secondNormalisedY = position;
        secondHandleY = handleY (value);
    }

    // Any non-zero value enables a filter.
    if (bindings[stateSlot] != nullptr)
    {
        if (matches (stateSlot))
            firstEnabled = value != 0.0f;

        if (matches (secondGroup + stateSlot))
            secondEnabled = value != 0.0f;
    }

    dirty = true;
}

void DoubleFilterView::refresh()
{
    // A changed published value clears both cached paths, so the next paint recomputes the
    // published curve as well.
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        if (outputs[i] == nullptr)
            continue;

        const float value = outputs[i]->load (std::memory_order_relaxed);

        if (value != lastOutputs[i])
        {
            lastOutputs[i] = value;
            dirty = true;
            outputResponsePath.clear();
            responsePath.clear();
        }
    }

    // exchange reads and clears the flag in one step, so a set from another thread made after this
    // point survives until the next tick.
    if (dirty.exchange (false))
    {
        responsePath.clear();
        repaint();
    }

    if (firstSwitch != nullptr)
        firstSwitch->refresh();

    if (secondSwitch != nullptr)
        secondSwitch->refresh();
}

void DoubleFilterView::setParameterFromPosition (float position, juce::RangedAudioParameter* hostParameter,
                                                 const ParameterRangeBinding* binding)
{
    if (hostParameter == nullptr || binding == nullptr)
        return;

    // Both frequency parameters map through the note-scale position, so equal drag distances give
    // equal musical intervals. Every other parameter maps linearly.
    const bool isFrequency = hostParameter == hostParameters[frequencySlot]
                          || hostParameter == hostParameters[secondGroup + frequencySlot];
    HostParameter::assign (hostParameter, isFrequency ? binding->fromNotePosition (position) : binding->fromPosition (position));
}

//==============================================================================
void DoubleFilterView::mouseEnter (const juce::MouseEvent& event)
{
    mouseOver = true;
    mouseX = event.x;
    mouseY = event.y;
    dirty = true;
}

void DoubleFilterView::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    dirty = true;
}

// Squared distances are computed in 64 bits so that large pixel differences cannot overflow. The
// nearest filter flips to the first only when it is strictly closer, and a tie goes to the second.
void DoubleFilterView::mouseMove (const juce::MouseEvent& event)
{
    mouseX = event.x;
    mouseY = event.y;

    const auto squared = [] (int dx, int dy) { return (juce::int64) dx * dx + (juce::int64) dy * dy; };
    const auto dA = squared (mouseX - firstHandleX.load(), mouseY - firstHandleY.load());
    const auto dB = squared (mouseX - secondHandleX.load(), mouseY - secondHandleY.load());

    if (! firstIsNearest && dB > dA)
    {
        firstIsNearest = true;
        dirty = true;
    }
    else if (firstIsNearest && dA >= dB)
    {
        firstIsNearest = false;
        dirty = true;
    }
}

void DoubleFilterView::mouseDown (const juce::MouseEvent& event)
{
    // Events that arrive from child components, such as the switches, do not start a drag.
    if (event.mods.isRightButtonDown() || event.eventComponent != this)
        return;

    // Any gesture left open is ended before a new one begins, so two gestures never overlap.
    gesture.end();
    gesture.begin (state);
    dragging = true;

    const bool first = firstEnabled.load(), second = secondEnabled.load();

    // With one filter enabled, that filter is always dragged. With both enabled, the nearer handle
    // wins and a tie goes to the second. With neither enabled, no drag starts.
    if (first && ! second)
    {
        draggingFirst = true;
    }
    else if (second && ! first)
    {
        draggingFirst = false;
    }
    else if (first && second)
    {
        const auto squared = [] (int dx, int dy) { return (juce::int64) dx * dx + (juce::int64) dy * dy; };
        const auto dA = squared (event.x - firstHandleX.load(), event.y - firstHandleY.load());
        const auto dB = squared (event.x - secondHandleX.load(), event.y - secondHandleY.load());
        draggingFirst = dA < dB;
    }
    else
    {
        dragging = false;
        return;
    }

    // Frequency and resonance of the chosen filter are added to the open gesture.
    const int base = draggingFirst ? 0 : secondGroup;
    gesture.add (hostParameters[(size_t) (base + frequencySlot)]);
    gesture.add (hostParameters[(size_t) (base + resonanceSlot)]);

    (draggingFirst ? firstHandleX : secondHandleX) = event.x;
    (draggingFirst ? firstHandleY : secondHandleY) = event.y;
    // The parameters jump straight to the click point, so the handle lands under the cursor.
    dragTo (event);
}

void DoubleFilterView::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || ! dragging)
        return;

    dragTo (event);
}

void DoubleFilterView::mouseUp (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    // The gesture is ended on every non-right-button release, including when no drag started.
    dragging = false;
    gesture.end();
}

void DoubleFilterView::dragTo (const juce::MouseEvent& event)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // Both axes are normalised to 0..1, with y counted from the bottom. For example, with width
    // 440 and height 200, the point (110, 50) gives nx 0.25 and ny 0.75.
    const float nx = juce::jlimit (0.0f, 1.0f, (float) event.x / (float) getWidth());
    const float ny = juce::jlimit (0.0f, 1.0f, 1.0f - (float) event.y / (float) getHeight());
    const int base = draggingFirst ? 0 : secondGroup;
    const int type = draggingFirst ? firstFilterType : secondFilterType;

    (draggingFirst ? firstNormalisedX : secondNormalisedX) = nx;
    (draggingFirst ? firstNormalisedY : secondNormalisedY) = ny;

    setParameterFromPosition (nx, hostParameters[(size_t) (base + frequencySlot)], bindings[(size_t) (base + frequencySlot)].get());

    auto* vertical = hostParameters[(size_t) (base + resonanceSlot)];

    // A peak filter with a gain parameter drags gain vertically; otherwise resonance is dragged.
    // Either way the resonance slot's binding maps ny to a value.
    if (hostParameters[(size_t) (base + gainSlot)] != nullptr && type == BiquadCoefficients::peak)
        vertical = hostParameters[(size_t) (base + gainSlot)];

    setParameterFromPosition (ny, vertical, bindings[(size_t) (base + resonanceSlot)].get());

    (draggingFirst ? firstHandleX : secondHandleX) = event.x;
    (draggingFirst ? firstHandleY : secondHandleY) = event.y;
    // Only a repaint is requested here. The value-tree listener sets the dirty flag once the
    // parameters report their new values.
    repaint();
}
