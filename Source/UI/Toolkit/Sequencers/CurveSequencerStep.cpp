/*
 * Draws one curve sequencer step and mirrors its level and shape value-tree parameters.
 * attachToState registers the step as a listener for both identifiers and stores the host
 * parameters. parameterChanged only writes the atomics `value` and `shape` and raises `dirty`.
 * paint reads those atomics, takes the two end levels from getEndLevels, turns them into a path
 * with buildCurve, and strokes and fills it. The footer's shape changes only through setShape, so
 * it can lag behind the atomic until setShape runs again.
 */
#include "CurveSequencerStep.h"

#include "DesignScale.h"
#include "HostParameter.h"
#include "Parameter.h"

#include <cmath>

// A null parameter leaves its identifier empty, and the destructor relies on that emptiness to
// skip unregistering it.
CurveSequencerStep::CurveSequencerStep (int stepIndex, Parameter* level, Parameter* shapeParam)
    : levelParameterId (level != nullptr ? level->identifier : std::string()),
      shapeParameterId (shapeParam != nullptr ? shapeParam->identifier : std::string()),
      footer (std::make_unique<CurveSequencerStepFooter>()),
      levelParameter (level),
      shapeParameter (shapeParam),
      index (stepIndex)
{
    // Neither the step nor its footer takes mouse events; clicks fall through to whatever lies
    // under them.
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*footer);
}

CurveSequencerStep::~CurveSequencerStep()
{
    // Listeners are removed only after attachToState has set `state`, and each removal is guarded
    // by its own non-empty identifier.
    if (state != nullptr)
    {
        if (! levelParameterId.empty())
            state->removeParameterListener (juce::String (levelParameterId), this);
        if (! shapeParameterId.empty())
            state->removeParameterListener (juce::String (shapeParameterId), this);
    }
}

void CurveSequencerStep::setShape (int newShape)
{
    // The atomic and the footer copy change together here; parameterChanged writes only the
    // atomic.
    shape.store (newShape);
    footer->shape = newShape;
}

void CurveSequencerStep::attachToState (juce::AudioProcessorValueTreeState& newState)
{
    state = &newState;
    // The shape result is tested against null below, so a missing shape parameter leaves the
    // footer as it was.
    levelStateParameter = HostParameter::attachListener (newState, juce::String (levelParameterId), *this);
    shapeStateParameter = HostParameter::attachListener (newState, juce::String (shapeParameterId), *this);

    // The listener only stores the shape; the footer takes the first one here.
    if (shapeStateParameter != nullptr)
        setShape (shape.load());

    // Raising the flag treats the freshly read values as a change.
    dirty.store (true);
}

// A shape value is rounded to the nearest integer (2.6 becomes 3). An unknown identifier returns
// before `dirty` is touched.
void CurveSequencerStep::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: store and flag only; the container's tick repaints.
    if (parameterID == juce::String (levelParameterId))
        value.store (newValue);
    else if (parameterID == juce::String (shapeParameterId))
        shape.store ((int) std::round (newValue));
    else
        return;

    dirty.store (true);
}

void CurveSequencerStep::resized()
{
    // The level area is the top valueAreaRatio of the height and the footer takes the rest; with h
    // = 100 and 0.88 the level area is 88 px high and the footer starts at y 88 with a height of
    // 12.
    const auto h = (float) getHeight();
    valueArea = { 0.0f, 0.0f, (float) getWidth(), valueAreaRatio * h };
    footer->setBounds (0, (int) (valueAreaRatio * h), getWidth(), (int) ((1.0f - valueAreaRatio) * h));
}

std::pair<float, float> CurveSequencerStep::getEndLevels() const noexcept
{
    const auto v = value.load();

    // With v = 0.3 and nextValue 0.7, shapes 1 and 4 give (0.3, 0.7), shape 2 gives (0.3, 1),
    // shape 3 gives (1, 0.3), and 0 or any unknown number gives (0.3, 0.3).
    switch (shape.load())
    {
        case 1: case 4: return { v, nextValue };
        case 2:         return { v, 1.0f };
        case 3:         return { 1.0f, v };
        default:        return { v, v };
    }
}

juce::Path CurveSequencerStep::buildCurve (float w, float j) const
{
    const auto [a, b] = getEndLevels();
    const auto pi = juce::MathConstants<float>::pi;

    juce::Path path;
    // y is (1 - level) * j, so level 1 sits at the top of the level area and 0 at its bottom.
    path.startNewSubPath (0.0f, (1.0f - a) * j);

    // Shape 4 adds 21 points whose blend s = 0.5 + 0.5 sin(g·π − π/2) runs 0, 0.5 and 1 at g = 0,
    // 0.5 and 1, easing from the start y to the end y. Every other shape is the single straight
    // segment drawn by the final lineTo.
    if (shape.load() == 4)
    {
        for (int i = 0; i <= 20; ++i)
        {
            const auto g = (float) i / 20.0f;
            const auto s = std::sin (g * pi - pi / 2.0f) * 0.5f + 0.5f;
            path.lineTo (g * w, ((1.0f - s) * (1.0f - a) + s * (1.0f - b)) * j);
        }
    }

    path.lineTo (w, (1.0f - b) * j);
    return path;
}

juce::Colour CurveSequencerStep::handleColourFor (juce::Colour c) noexcept
{
    // Each channel's distance from 255 is scaled by 0.7692308: a channel of 0 becomes 58 and 128
    // becomes 157. Alpha is always 0xb2.
    const auto brighten = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) * 0.7692308f); };
    return juce::Colour (brighten (c.getRed()), brighten (c.getGreen()), brighten (c.getBlue()), (juce::uint8) 0xb2);
}

void CurveSequencerStep::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto j = valueArea.getHeight();
    const auto lt = getLineThickness();
    auto curve = buildCurve (w, j);

    g.setColour (inactive ? colour.withAlpha ((juce::uint8) 0x33) : colour);
    g.strokePath (curve, juce::PathStrokeType (1.5f * lt, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The stroked curve is closed along the bottom of the level area to make the fill region. The
    // gradient runs from half height down to the bottom edge.
    curve.lineTo (w, j);
    curve.lineTo (0.0f, j);
    curve.closeSubPath();
    g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) (inactive ? 0x33 : 0x80)), 0.0f, j / 2.0f,
                                             colour.withAlpha ((juce::uint8) (inactive ? 0x0d : 0x33)), 0.0f, j, false));
    g.fillPath (curve);

    // Inactive steps show neither the handle nor the play marker.
    if (inactive)
        return;

    // The handle is a filled dot (a zero-length stroke draws nothing).
    const auto d = 8.0f * lt;
    const auto v = value.load();
    g.setColour (handleColourFor (colour));
    // The handle is centred horizontally at the step's level and is 8 line thicknesses across.
    g.fillEllipse (w / 2.0f - d / 2.0f, (1.0f - v) * j - d / 2.0f, d, d);

    // A negative playPosition, the default −1, hides the marker. Otherwise it is a fraction of the
    // width, and the bar spans the full component height, footer included.
    if (playPosition >= 0.0f)
    {
        const auto x = playPosition * w;
        g.setColour (juce::Colour (0xffeee2df));
        g.fillRect (x - lt / 2.0f, 0.0f, lt, (float) getHeight());
        g.fillEllipse (x - d / 2.0f, (1.0f - playLevel) * j - d / 2.0f, d, d);
    }
}
