#pragma once

/** One grain as the granulizer's layer draws it (see GrainsComponent). */
struct GrainSnapshot
{
    float depth = 0.0f;          ///< start depth: Z = depth / 10000 + 0.1; also fades the grain
    float length = 0.0f;         ///< full stroke length in 1/10000 depth units; widens the fade window
    float lateral = 0.0f;        ///< sideways position: X = lateral * 0.1
    int colourIndex = 0;         ///< index into the layer's grain colours (0 .. 3)
    float height = 0.0f;         ///< vertical position: Y = (height - 0.5) * 0.2 + 0.01
    float thickness = 0.0f;      ///< stroke thickness factor
    float progress = 0.0f;       ///< 0 .. 1: the drawn length is length * progress
    bool towardsViewer = false;  ///< the stroke runs towards the viewer instead of away
    float fadeSharpness = 0.0f;  ///< shortens the fade-in and fade-out
};
