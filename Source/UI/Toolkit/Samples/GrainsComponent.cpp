/*
 * Draws the grains handed over from another thread, one tapered stroke per grain. publishGrains
 * and takePublishedGrains share three buffers through the atomic `middle`: each side swaps its own
 * buffer index in. paint then projects each grain's two depths, shapes its width with fadeWindow
 * and sets its alpha with alphaForDepth.
 */
#include "GrainsComponent.h"

#include "DesignScale.h"

#include <cmath>

GrainsComponent::GrainsComponent() = default;

GrainsComponent::~GrainsComponent() = default;

//==============================================================================
void GrainsComponent::publishGrains (const std::vector<GrainSnapshot>& newGrains)
{
    // The indices in writing, middle and reading are always three different buffers, so the
    // message thread never reads buffers[writing] while it is being filled.
    buffers[(size_t) writing] = newGrains;
    // From the start state (reading 0, middle 1, writing 2), the list goes to buffer 2 and middle
    // becomes 2 with the fresh bit (6). The old middle, 1, becomes the next buffer to write.
    writing = middle.exchange (writing | freshBit) & 3;
}

bool GrainsComponent::takePublishedGrains()
{
    if ((middle.load() & freshBit) == 0)
        return false;

    // The fresh middle is taken, and the shown list's buffer is put back without the fresh bit.
    // Continuing the trace, middle 6 yields reading 2 and middle becomes 0.
    reading = middle.exchange (reading) & 3;
    grains.swap (buffers[(size_t) reading]);
    // What was shown goes back as the buffer to reuse; it is never written while in `grains`.
    return true;
}

void GrainsComponent::update()
{
    takePublishedGrains();
}

//==============================================================================
juce::Point<float> GrainsComponent::project (float x, float y, float z, float w, float h) noexcept
{
    if (z == 0.0f)
        return { -1.0f, -1.0f };

    const juce::Point<float> p ((x / z + 1.0f) * 0.5f * w, (1.0f - (y / z + 1.0f) * 0.5f) * h);

    if (std::isnan (p.x) || std::isnan (p.y))
        return { -1.0f, -1.0f };

    return p;
}

float GrainsComponent::fadeWindow (float progress, float length, float fadeSharpness) noexcept
{
    // f is the share of progress spent fading in, and again fading out. With no sharpness f is
    // 0.5, so there is no hold. Sharpness 0.1 with length 2000 gives f = 1 / ((1 + 1) * 2) = 0.25.
    const auto f = 1.0f / ((fadeSharpness * 10.0f * juce::jmin (std::sqrt (juce::jmax (0.0f, length / 2000.0f)), 1.0f) + 1.0f) * 2.0f);
    const auto pi = juce::MathConstants<float>::pi;

    if (progress < f)
        return std::cos (progress * pi / f + pi);

    if (progress > 1.0f - f)
        return std::cos ((1.0f - progress) * pi / f + pi);

    return 1.0f;
}

juce::uint8 GrainsComponent::alphaForDepth (float depth) noexcept
{
    // Z 0.1 gives 255, Z 2.6 gives 0.75 of 255 = 191, and Z 10.1 and beyond give 0.
    return (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, 1.0f - (depth - 0.1f) / 10.0f) * 255.0f);
}

void GrainsComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto t = getLineThickness();

    for (const auto& grain : grains)
    {
        if (! juce::isPositiveAndBelow (grain.colourIndex, (int) grainColours.size()))
            continue;

        // For example, depth 5000, length 2000 and progress 0.5 give Z 0.6 and a drawn length of
        // 0.1. The other end is then at 0.7, or at 0.5 towards the viewer.
        const auto z = grain.depth / 10000.0f + 0.1f;
        const auto l = grain.length / 10000.0f * grain.progress;
        const auto z2 = grain.towardsViewer ? z - l : z + l;
        const auto x = grain.lateral * 0.1f;
        const auto y = (grain.height - 0.5f) * 0.2f + 0.01f;

        juce::Path stroke;
        stroke.startNewSubPath (project (x, y, z, w, h));
        stroke.lineTo (project (x, y, z2, w, h));

        const auto j = fadeWindow (grain.progress, grain.length, grain.fadeSharpness);
        g.setColour (grainColours[(size_t) grain.colourIndex].withAlpha (alphaForDepth (z)));
        // With J at -1 the width is zero, so each stroke grows from nothing to 6 line thicknesses
        // times the grain's thickness.
        g.strokePath (stroke, juce::PathStrokeType (t * (j + 1.0f) * grain.thickness * 3.0f,
                                                    juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour (juce::Colour (0xffffffff));
    // The border's thickness is truncated to whole pixels.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), (float) (int) t);
}
