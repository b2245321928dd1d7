#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace UITest
{
    /** The folder snapshots are written to: <build>/snapshots (created on demand). */
    juce::File getSnapshotFolder();

    /** Renders a component (createComponentSnapshot, scale 1) and writes it as
        <snapshots>/<name>.png for a person to open. Returns the picture. */
    juce::Image writeSnapshot (juce::Component& component, const juce::String& name);

    /** Writes a picture as <snapshots>/<name>.png. */
    void writePng (const juce::Image& image, const juce::String& name);

    /** Whether two colours differ by at most tolerance in every channel (alpha included). */
    bool isNear (juce::Colour a, juce::Colour b, int tolerance = 8);

    /** A named pixel and the colour expected there. */
    struct PixelProbe
    {
        std::string name;
        int x = 0, y = 0;
        juce::Colour expected;
        int tolerance = 8;
    };

    /** The probes that failed, as readable lines (empty when all match). */
    std::vector<std::string> checkProbes (const juce::Image& image, const std::vector<PixelProbe>& probes);

    /** Share (0..1) of the pixels of a rectangle that are near a colour. */
    float fractionNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 8);

    /** Whether any pixel of a rectangle is near a colour. */
    bool anyNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 8);

    /** Whether a pixel of the rectangle has the colour's red, green and blue at any alpha of at
        least minimumAlpha (thin antialiased lines and dimmed controls are drawn partly transparent). */
    bool anyNearIgnoringAlpha (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                               int minimumAlpha = 40, int tolerance = 30);

    /** The bounding box of the pixels of a rectangle that are near a colour (empty for none). */
    juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                                         int tolerance = 8);

    /** A colour drawn over an opaque background, composed as the renderer does. */
    juce::Colour over (juce::Colour background, juce::Colour foreground);
}
