/*
 * Draws a filter pad's magnitude response from the host's cutoff and resonance and, when the
 * engine publishes its values, a second response from those. Both paths are cached and rebuilt in
 * paint once responsePath is empty; refresh compares the published values with the last ones seen
 * and clears the caches through the atomic dirty flag.
 */
#include "FilterView.h"

#include "BiquadCoefficients.h"
#include "DesignScale.h"
#include "HostParameter.h"
#include "ParameterMapping.h"

#include <cmath>

FilterView::FilterView()
    : valueLabel (std::make_unique<juce::Label>())
{
    // Set so the pad stays where it is released.
    hold = true;
    valueLabel->setJustificationType (juce::Justification::left);
    addAndMakeVisible (*valueLabel);
}

FilterView::~FilterView() = default;

//==============================================================================
void FilterView::setParameterFromPosition (float position, juce::RangedAudioParameter* parameter,
                                           const ParameterRangeBinding* axis)
{
    // Only the cutoff axis is mapped through note positions; any other parameter, or a missing
    // axis, uses the base mapping.
    if (axis == nullptr || parameter == nullptr || parameter != xStateParameter)
    {
        XYControlView::setParameterFromPosition (position, parameter, axis);
        return;
    }

    // The cutoff moves in equal musical steps.
    HostParameter::assign (parameter, axis->fromNotePosition (position));
}

void FilterView::resized()
{
    responsePath.clear();
    const auto fh = getDesignFont().getHeight();
    valueLabel->setFont (getDesignFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.8f * fh)));
    // The label's font is 80% of the design font, and it sits a third of a font height below the
    // top.
    valueLabel->setBounds (0, (int) (fh / 3.0f), getWidth(), (int) fh);
}

void FilterView::refresh()
{
    if (xOutput != nullptr && *xOutput != lastXOutput)
    {
        dirty = true;
        outputResponsePath.clear();
        lastXOutput = *xOutput;
    }

    if (yOutput != nullptr && *yOutput != lastYOutput)
    {
        dirty = true;
        outputResponsePath.clear();
        lastYOutput = *yOutput;
    }

    // exchange clears the flag while reading it, so a request made between ticks is handled once.
    if (dirty.exchange (false))
    {
        responsePath.clear();
        outputResponsePath.clear();
        repaint();
    }
}

//==============================================================================
juce::Path FilterView::buildResponsePath (float frequency, float resonanceDb) const
{
    const auto w = getWidth();
    const auto h = (float) getHeight();

    BiquadCoefficients c;
    // The curve is designed at a fixed 44100 Hz with the frequency clamped below half of it, so
    // the drawing does not follow the engine's sample rate.
    c.sampleRate = 44100.0f;
    c.design (juce::jlimit (minimumFrequency, maximumDrawnFrequency, frequency),
              juce::jlimit (-24.0f, 24.0f, resonanceDb), 0.0f, filterType);

    juce::Path path;
    path.startNewSubPath (0.0f, h);

    const double pixelsPerOctave = octaveCount > 0 ? (double) w / (double) octaveCount : (double) w;

    for (int i = 0; i < w; ++i)
    {
        // Pixel i sits at minimumFrequency * 2^(i / pixelsPerOctave): at width 440 and 11 octaves,
        // pixel 40 is 24 Hz and pixel 400 is 12288 Hz.
        const double fi = juce::jlimit ((double) minimumFrequency, (double) maximumDrawnFrequency,
                                        (double) minimumFrequency * std::pow (2.0, (double) i / pixelsPerOctave));
        const double omega = fi * juce::MathConstants<double>::pi / 22050.0;
        const double cw = std::cos (omega), sw = std::sin (omega);
        const double c2 = cw * cw - sw * sw, s2 = 2.0 * cw * sw;
        // Numerator and denominator are multiplied through by z^2 at z = e^(jω); that factor has
        // magnitude 1, so the ratio of magnitudes is unchanged, then raised to stageCount for that
        // many equal stages.
        const double numRe = c.b0 * c2 + c.b1 * cw + c.b2, numIm = c.b0 * s2 + c.b1 * sw;
        const double denRe = c2 + c.a1 * cw + c.a2, denIm = s2 + c.a1 * sw;
        const double denominator = std::hypot (denRe, denIm);
        const double magnitude = denominator > 0.0 ? std::pow (std::hypot (numRe, numIm) / denominator, stageCount) : 0.0;
        // Gain is capped at +24 dB and a zero magnitude gives -1000 dB, far below the bottom edge;
        // 0 dB lands at half height and +24 dB at the top with the default range.
        const double db = magnitude > 0.0 ? std::min (20.0 * std::log10 (magnitude), 24.0) : -1000.0;
        const float y = h - h / (2.0f * decibelRange) * (decibelRange + (float) db);
        path.lineTo ((float) i, y);
    }

    // Except for low-pass, the last point is pulled to the 0 dB line before the path closes along
    // the bottom.
    if (filterType != BiquadCoefficients::lowPass)
        path.lineTo ((float) w, h / 2.0f);

    path.lineTo ((float) w, h);
    path.closeSubPath();
    return path;
}

void FilterView::updateValueLabel (float frequency, float resonanceDb)
{
    valueLabel->setText ("F: " + juce::String (juce::roundToInt (frequency)) + "Hz / Q: "
                             + juce::String (resonanceDb, 2) + "dB",
                         juce::dontSendNotification);
}

void FilterView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto white = juce::Colour (0xffffffff);
    const bool showOutput = ! inactive && xOutput != nullptr;

    if (responsePath.isEmpty())
    {
        // The response uses the raw host values; only the label shows them clamped.
        const auto x = HostParameter::getPlainValue (xStateParameter);
        const auto y = HostParameter::getPlainValue (yStateParameter);
        updateValueLabel (juce::jlimit (minimumFrequency, maximumDrawnFrequency, x), juce::jlimit (-24.0f, 24.0f, y));
        responsePath = buildResponsePath (x, y);

        if (showOutput)   // the engine reports the cutoff as a note number
            outputResponsePath = buildResponsePath (noteToFrequency (lastXOutput), lastYOutput);
    }

    if (showOutput)
    {
        // The engine's response is filled in the accent colour at half brightness with alpha 0x66.
        const auto halved = juce::Colour ((juce::uint8) (colour.getRed() / 2), (juce::uint8) (colour.getGreen() / 2),
                                          (juce::uint8) (colour.getBlue() / 2), (juce::uint8) 0x66);
        g.setColour (halved);
        g.fillPath (outputResponsePath);
    }

    const auto top = inactive ? colour.withAlpha ((juce::uint8) 0x66) : colour;
    const auto bottom = colour.withAlpha ((juce::uint8) (inactive ? 0x1a : 0x66));
    // Gradient from half height to the bottom; inactive lowers the alpha at both ends.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, h / 2.0f, bottom, 0.0f, h, false));
    g.fillPath (responsePath);

    const juce::PathStrokeType stroke (getLineThickness(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    if (showOutput)
    {
        g.setColour (white.withAlpha ((juce::uint8) 0x80));
        g.strokePath (outputResponsePath, stroke);
    }

    g.setColour (white);
    g.strokePath (responsePath, stroke);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), getHalfLineThickness());
}
