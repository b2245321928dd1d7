/*
 * Draws fader bars and knob rings with their value text or an icon, and caches the paths. Each
 * draw first calls updateCache, which empties the value, output and icon paths when the value or
 * drawn area changes; a path is rebuilt only when it is found empty. The value text comes from an
 * explicit text, then a label list, then the parameter.
 */
#include "SliderLookAndFeel.h"

#include "DesignScale.h"
#include "Parameter.h"

#include <algorithm>
#include <cmath>

namespace
{
    const juce::Colour white (0xffffffff);

    // A rectangle given by a corner and a signed size (a negative size extends left or up).
    juce::Rectangle<float> signedRectangle (float x, float y, float w, float h)
    {
        return { std::min (x, x + w), std::min (y, y + h), std::abs (w), std::abs (h) };
    }

    // Builds the waveform icon. The tokens after the first pick which waveforms appear and in what
    // order, and v cross-fades between neighbours in that order.
    juce::Path buildWaveformIcon (const juce::String& name, float v, float W, float H)
    {
        juce::StringArray tokens;
        // Splits on '|' with '"' as the quote character; token 0 is never read.
        tokens.addTokens (name, "|", "\"");

        std::vector<int> list;
        bool dutyFlag = false;

        // With nothing after the first token, the list defaults to sin, tri, saw and sqr (indices
        // 1 to 4).
        if (tokens.size() <= 1)
        {
            list = { 1, 2, 3, 4 };
        }
        else
        {
            for (int i = 1; i < tokens.size(); ++i)
            {
                const auto& token = tokens[i];

                // Indices match the rows of values below; unknown tokens are ignored.
                if (token == "cos")       list.push_back (0);
                else if (token == "sin")  list.push_back (1);
                else if (token == "tri")  list.push_back (2);
                else if (token == "saw")  list.push_back (3);
                else if (token == "sqr")  list.push_back (4);
                else if (token == "duty") dutyFlag = true;
            }
        }

        juce::Path path;

        if (list.empty())
            return path;   // no waveform named: nothing to draw

        const auto n = (float) list.size();
        auto duty = 0.5f;

        if (dutyFlag)
        {
            // With duty, the top 1/(n + 1) of v's range sweeps the square wave's duty from 0.5
            // down to 0.15, and the rest of the range is stretched back to 0..1 for the fade.
            // Example, n = 4: m = 0.8, so v = 0.9 gives duty 0.325 and fade position 1.
            const auto m = n / (n + 1.0f);
            duty = 0.5f - (std::max (std::min (v, 1.0f), m) - m) / (1.0f - m) * 0.35f;
            v = std::min (std::max (v / m, 0.0f), 1.0f);
        }

        float weight[5] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };

        if (list.size() == 1)
        {
            weight[list.front()] = 1.0f;   // a single waveform is simply shown
        }
        else
        {
            // Waveform t peaks at v = t / (n − 1) and falls to 0 one step away, so the weights of
            // neighbouring waveforms sum to 1. Example, n = 4, v = 0.5: the second and third each
            // get 0.5.
            const auto o = n - 1.0f;
            const auto u = 1.0f / o;

            for (size_t t = 0; t < list.size(); ++t)
            {
                const auto a = v - (float) t * u;
                weight[list[t]] = std::max (0.0f, std::min (1.0f - std::min (a * o, 1.0f), std::min ((a + u) * o, 1.0f)));
            }
        }

        // Takes 41 samples of one period across 0.34 W to 0.66 W.
        for (int i = 0; i <= 40; ++i)
        {
            const auto phase = (float) i / 40.0f;
            const auto x = 0.34f * W + (float) i * 0.32f * W / 40.0f;

            // Triangle and saw are phase-shifted so that they start and end at mid-height.
            auto tri = phase + 0.25f;
            if (tri > 1.0f) tri -= 1.0f;
            tri = std::min (tri, 1.0f - tri);

            auto saw = phase + 0.5f;
            if (saw > 1.0f) saw -= 1.0f;

            // The square wave is +1 up to duty and −1 after it, forced to 0 at both ends.
            const float values[5] = {
                (float) std::cos (juce::MathConstants<double>::twoPi * phase),
                (float) std::sin (juce::MathConstants<double>::twoPi * phase),
                4.0f * tri - 1.0f,
                2.0f * saw - 1.0f,
                (i == 0 || i == 40) ? 0.0f : (phase > duty ? -1.0f : 1.0f)
            };

            float y = 0.0f;

            // Each waveform spans ±0.16 H about mid-height, with +1 at the top; the weighted sum
            // blends them point by point.
            for (int k = 0; k < 5; ++k)
                y += weight[k] * (values[k] * (-0.32f * H) * 0.5f + 0.5f * H);

            if (i == 0)
                path.startNewSubPath (x, y);
            else
                path.lineTo (x, y);
        }

        return path;
    }
}

SliderLookAndFeel::SliderLookAndFeel() = default;
SliderLookAndFeel::~SliderLookAndFeel() = default;

//==============================================================================
void SliderLookAndFeel::clearPaths()
{
    valuePath.clear();
    glyphPath.clear();
    outputPath.clear();
}

void SliderLookAndFeel::updateCache (juce::Slider& slider, int x, int y, int width, int height)
{
    const auto value = (float) slider.getValue();
    const juce::Rectangle<int> bounds (x, y, width, height);

    // Only a changed value or drawn area invalidates the cached paths.
    if (value != cachedValue || bounds != cachedBounds)
    {
        cachedValue = value;
        cachedBounds = bounds;
        clearPaths();
    }
}

juce::String SliderLookAndFeel::getValueText (juce::Slider& slider) const
{
    // Uses the label list only when it is non-empty; otherwise uses the parameter's text, or empty
    // text when there is no parameter.
    if (valueText.isNotEmpty())
        return valueText;

    const auto value = slider.getValue();

    if (valueLabels.empty())
        return parameter != nullptr ? juce::String (parameter->valueToText ((float) value)) : juce::String();

    // A value outside the labels shows the nearest end label rather than reading past the list.
    const auto index = juce::jlimit (0, (int) valueLabels.size() - 1, (int) value);
    // Example, three labels: a value of 2.7 or 5 gives label 2, and −1 gives label 0.
    return juce::String (valueLabels[(size_t) index]);
}

juce::Slider::SliderLayout SliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    // The slider gets the whole component and no text box, because the value text is drawn here.
    layout.sliderBounds = juce::Rectangle<int> (0, 0, slider.getWidth(), slider.getHeight());
    layout.textBoxBounds = {};
    return layout;
}

//==============================================================================
void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    updateCache (slider, x, y, width, height);

    const auto w = (float) width, h = (float) height;
    const auto lt = getLineThickness();
    const auto horizontal = style == juce::Slider::LinearHorizontal;

    // The value and output paths are rebuilt only after updateCache has emptied them.
    if (valuePath.isEmpty())
    {
        if (horizontal)
        {
            if (centred)
            {
                // A centred bar grows from the middle toward the thumb: x 0, width 200 and
                // sliderPos 60 give a bar from 60 to 100.
                const auto xc = (float) (x + width / 2);
                valuePath.addRectangle (signedRectangle (xc, (float) y, sliderPos - xc, h));
            }
            else
            {
                valuePath.addRectangle (signedRectangle ((float) x, (float) y, sliderPos, h));
            }
        }
        else
        {
            // A vertical bar fills from sliderPos down to the bottom.
            valuePath.addRectangle (signedRectangle ((float) x, sliderPos, w, h - (sliderPos - (float) y)));
        }

        outputPath.clear();

        // The output strip is 10% of the cross size and runs from the thumb to the position given
        // by outputProportion.
        if (! inactive && outputShown)
        {
            if (horizontal)
                outputPath.addRectangle (signedRectangle (sliderPos, (float) y + 0.45f * h, w * outputProportion - sliderPos, 0.1f * h));
            else
                outputPath.addRectangle (signedRectangle ((float) x + 0.45f * w, sliderPos, 0.1f * w,
                                                          (1.0f - outputProportion) * h - sliderPos));
        }
    }

    // The top colour holds down to half height, then fades toward the bottom colour; when
    // inactive, the alphas drop to 102 and 26.
    const auto top = inactive ? accentColour.withAlpha ((juce::uint8) 102) : accentColour;
    const auto bottom = accentColour.withAlpha ((juce::uint8) (inactive ? 26 : 153));
    g.setGradientFill (juce::ColourGradient (top, 0.0f, (float) (height / 2), bottom, 0.0f, h, false));
    g.fillPath (valuePath);

    if (! inactive && outputShown)
    {
        g.setColour (scaled (accentColour, 0.5f));
        g.fillPath (outputPath);
    }

    const auto outline = inactive ? dimmed (white) : white;
    g.setColour (outline);
    g.drawRect ((float) x, (float) y, w, h, 0.5f * lt);

    // A centred horizontal slider gets a thumb two line thicknesses wide; centred sliders draw no
    // value text.
    if (centred)
    {
        if (horizontal)
            g.fillRoundedRectangle (sliderPos - lt, (float) y + 0.15f * h, 2.0f * lt, 0.7f * h, 0.8f * lt);

        return;
    }

    auto font = getDesignFont();
    const auto f = font.getHeight();
    // The text sits before sliderPos when the unclamped font height fits there (two heights for a
    // horizontal bar); otherwise it sits just after sliderPos.
    const auto fits = ! ((horizontal ? 2.0f * f : f) > sliderPos);
    // The cap at 45% of the width gives narrow faders smaller text.
    font.setHeight (std::min (f, 0.45f * w));
    const auto fh = font.getHeight();

    juce::Rectangle<int> box;

    if (horizontal)
    {
        const auto tw = 2.0f * fh;
        box = fits ? juce::Rectangle<int> ((int) (sliderPos - tw), y, (int) tw, height)
                   : juce::Rectangle<int> ((int) sliderPos, y, (int) tw, height);
    }
    else
    {
        box = fits ? juce::Rectangle<int> (0, (int) (sliderPos - fh), width, (int) fh)
                   : juce::Rectangle<int> (0, (int) sliderPos, width, (int) fh);
    }

    g.setFont (font);
    g.drawFittedText (getValueText (slider), box, juce::Justification::centred, 2);
}

void SliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    updateCache (slider, x, y, width, height);

    const auto w = (float) width, h = (float) height;
    const auto cx = (float) x + 0.5f * w, cy = (float) y + 0.5f * h;
    // The radius comes from integer halves of the smaller side; R leaves a double margin outside
    // the ring for the output arc.
    const auto r = (float) std::min (height / 2, width / 2);
    const auto M = getDoubleMargin();
    const auto lt = getLineThickness();
    const auto span = rotaryEndAngle - rotaryStartAngle;
    const auto angle = rotaryStartAngle + sliderPosProportional * span;

    if (valuePath.isEmpty())
    {
        const auto R = r - M;
        // An open ring with its gap at the bottom, plus a dot inside the gap; rotating by angle −
        // π turns the gap and the dot to the value angle.
        valuePath.addCentredArc (cx, cy, R, R, 0.0f, -2.8274336f, 2.8274336f, true);
        const auto dd = 0.18f * R;
        valuePath.addEllipse (cx - 0.5f * dd, cy + R - 2.0f * dd, dd, dd);
        valuePath.applyTransform (juce::AffineTransform::rotation (angle - 3.1415927f, cx, cy));

        outputPath.clear();

        if (! inactive && outputShown)
        {
            // The output arc spans from the value angle to the output angle. Example: span 4.5,
            // value 0.25 and output 0.75 give an arc of 0 to 2.25 rad, turned to start at the
            // value angle.
            const auto r2 = r - 0.4f * M;
            const auto delta = outputProportion - sliderPosProportional;
            outputPath.addCentredArc (cx, cy, r2, r2, 0.0f, span * std::min (0.0f, delta), span * std::max (0.0f, delta), true);
            outputPath.applyTransform (juce::AffineTransform::rotation (angle, cx, cy));
        }
    }

    const juce::PathStrokeType mitredButt (lt, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    if (! inactive && outputShown)
    {
        g.setColour (scaled (accentColour, 0.5f));
        g.strokePath (outputPath, juce::PathStrokeType (0.8f * M, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    g.setColour (inactive ? dimmed (accentColour) : accentColour);
    g.strokePath (valuePath, mitredButt);

    g.setColour (inactive ? dimmed (white) : white);
    auto font = getDesignFont();
    font.setHeight (std::min (font.getHeight(), 0.4f * h));
    const auto fh = font.getHeight();
    g.setFont (font);

    // An enabled icon replaces the value text and uses the colour set above.
    if (drawIcon)
        drawKnobIcon (g, slider, width, height);
    else
        g.drawFittedText (getValueText (slider),
                          juce::Rectangle<int> ((int) (0.25f * w), (int) (cy - 0.5f * fh), (int) (0.5f * w), (int) fh),
                          juce::Justification::centred, 2);
}

//==============================================================================
void SliderLookAndFeel::drawKnobIcon (juce::Graphics& g, juce::Slider& slider, int width, int height)
{
    // The icon is built once per value or size change, from the value at that time.
    if (glyphPath.isEmpty())
        glyphPath = buildKnobIcon (iconName, (float) slider.getValue(), width, height);

    if (! glyphPath.isEmpty())
        g.strokePath (glyphPath, juce::PathStrokeType (2.0f * getLineThickness(), juce::PathStrokeType::mitered,
                                                       juce::PathStrokeType::butt));
}

// Maps v to a small curve around the knob's centre; an unknown name gives an empty path, so
// nothing is drawn.
juce::Path SliderLookAndFeel::buildKnobIcon (const juce::String& name, float v, int width, int height)
{
    const auto W = (float) width, H = (float) height;
    juce::Path path;

    if (name == "doublefilter")
    {
        // For doublefilter, v above 0.5 moves the left slope right and v below 0.5 moves the right
        // slope left. Example: v = 1 puts the left slope at about 0.54 W.
        const auto uL = 0.36f * W + std::max (v - 0.5f, 0.0f) * 0.28f * W * 1.3f;
        const auto uR = 0.64f * W - (0.5f - std::min (v, 0.5f)) * 0.28f * W * 1.3f;
        const auto e = 0.04f * W;
        path.startNewSubPath (uL - e, 0.64f * H);
        path.quadraticTo (uL, 0.36f * H, uL + e, 0.36f * H);
        path.lineTo (uR - e, 0.36f * H);
        path.quadraticTo (uR, 0.36f * H, uR + e, 0.64f * H);
    }
    else if (name == "shape")
    {
        // For shape, v is read as a percentage. Raising it narrows the bump's flanks (m from 10 to
        // about 1.7) and pushes them apart by ±t, leaving a flat top; v = 0 gives a plain bump W/3
        // wide.
        const auto p = v / 100.0f;
        const auto m = 20.0f / ((5.0f * p + 1.0f) * 2.0f);
        const auto t = (1.0f - 2.0f * m / 20.0f) * 0.5f;
        const auto xc = (float) (width / 2);
        const auto yb = 0.6f * H;

        for (int j = -20; j <= 20; ++j)
        {
            const auto q = (float) j / 40.0f;
            const auto s = 2.0f * q * m / 20.0f + (j < 0 ? -t : t);
            const juce::Point<float> point (W * s / 3.0f + xc,
                                            yb - ((float) std::cos (juce::MathConstants<double>::twoPi * q) + 1.0f) * H / 8.0f);

            if (j == -20)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
        }
    }
    else if (name == "warmth")
    {
        // For warmth, the gain runs from 0.01 to 5.01; the 0.01 keeps tanh (gain) from being 0 in
        // the division below.
        const auto gain = (v / 100.0f) * 5.0f + 0.01f;
        const auto centreX = (float) (width / 2), centreY = (float) (height / 2);

        for (int j = -20; j <= 20; ++j)
        {
            const auto q = (float) j / 20.0f;
            // Dividing by tanh (gain) pins the ends at ±0.15 H, so only the bend of the curve
            // changes with v.
            const juce::Point<float> point (W * 0.15f * q + centreX,
                                            centreY - std::tanh (q * gain) / std::tanh (gain) * 0.15f * H);

            if (j == -20)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
        }
    }
    else if (name.startsWith ("waveform"))
    {
        path = buildWaveformIcon (name, v, W, H);
    }

    return path;
}
