#pragma once

#include "GrainSnapshot.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <atomic>
#include <vector>

/**
    The granulizer's animated layer (30 frames a second, transparent): draws
    each grain as a coloured stroke projected onto the floor perspective of
    GranulizerViewBackground, fading with depth and thinning at its start and
    end, and frames the area with a white border.

    Grains reach the layer from another thread through publishGrains: a
    lock-free triple buffer hands complete lists over, and each frame takes
    the newest on the message thread, so paint never sees a half-written list.
    The message thread may also set `grains` directly.
*/
class GrainsComponent : public juce::AnimatedAppComponent
{
public:
    GrainsComponent();
    ~GrainsComponent() override;

    /** Takes the newest published list, if any (message thread, every frame). */
    void update() override;
    void paint (juce::Graphics&) override;

    /** Hands a complete list over (one producer thread; it may allocate, so not
        from the audio thread unless the buffers were reserved). */
    void publishGrains (const std::vector<GrainSnapshot>& newGrains);
    /** Takes the newest published list into `grains`; false when nothing new. */
    bool takePublishedGrains();

    /** The screen point of a floor point (X, Y) at depth z; (-1, -1) for z = 0 or NaN. */
    static juce::Point<float> project (float x, float y, float z, float width, float height) noexcept;
    /** The thickness window J (-1 .. 1) of a grain: rises from -1 at the start, holds at 1, falls back. */
    static float fadeWindow (float progress, float length, float fadeSharpness) noexcept;
    /** The alpha byte of a depth: 1 - (Z - 0.1) / 10, limited to 0..1. */
    static juce::uint8 alphaForDepth (float depth) noexcept;

    std::vector<GrainSnapshot> grains;
    std::vector<juce::Colour> grainColours { juce::Colour (0xffff6759), juce::Colour (0xff54bd61),
                                             juce::Colour (0xffffcc00), juce::Colour (0xff00b8f8) };

private:
    std::array<std::vector<GrainSnapshot>, 3> buffers;
    static constexpr int freshBit = 4;
    std::atomic<int> middle { 1 };
    int writing = 2;
    int reading = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrainsComponent)
};
