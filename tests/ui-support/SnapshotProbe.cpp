/*
 * Snapshot helpers for the editor tests. They render components into ARGB images, write them as
 * PNGs into a folder fixed at build time, and answer questions about pixels. Closeness is checked
 * per channel. Named probes give readable failure lines. The counting and search functions work on
 * rectangles clipped to the image.
 */
#include "SnapshotProbe.h"

#include <cstdlib>

namespace UITest
{
    juce::File getSnapshotFolder()
    {
        // KALVOR_SNAPSHOT_DIR comes from the build; the folder is created on each call if it does
        // not exist.
        const juce::File folder (KALVOR_SNAPSHOT_DIR);
        folder.createDirectory();
        return folder;
    }

    void writePng (const juce::Image& image, const juce::String& name)
    {
        auto file = getSnapshotFolder().getChildFile (name + ".png");
        // FileOutputStream appends to an existing file, so the old picture is deleted first to
        // make each PNG hold only the new image.
        file.deleteFile();
        juce::FileOutputStream out (file);

        // When the file cannot be opened, nothing is written and no error is reported.
        if (out.openedOk())
        {
            juce::PNGImageFormat png;
            png.writeImageToStream (image, out);
        }
    }

    juce::Image writeSnapshot (juce::Component& component, const juce::String& name)
    {
        // Children are rendered too (the true argument), at scale 1. Converting to ARGB means
        // getPixelAt always returns a real alpha value for the probes.
        auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f)
                              .convertedToFormat (juce::Image::ARGB);
        writePng (image, name);
        return image;
    }

    bool isNear (juce::Colour a, juce::Colour b, int tolerance)
    {
        // Every channel must be within tolerance on its own. With tolerance 8, (100, 100, 100) and
        // (108, 92, 100) are near, while a red of 109 is not.
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
            && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
    }

    std::vector<std::string> checkProbes (const juce::Image& image, const std::vector<PixelProbe>& probes)
    {
        std::vector<std::string> failures;

        for (const auto& probe : probes)
        {
            const auto actual = image.getPixelAt (probe.x, probe.y);

            // A failure line names the probe and its position and shows the expected and actual
            // colours including alpha.
            if (! isNear (actual, probe.expected, probe.tolerance))
                failures.push_back (probe.name + " at (" + std::to_string (probe.x) + ", " + std::to_string (probe.y)
                                    + "): expected " + probe.expected.toDisplayString (true).toStdString()
                                    + ", got " + actual.toDisplayString (true).toStdString());
        }

        return failures;
    }

    float fractionNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
    {
        // Clipped to the image first, so an area outside the image gives 0 instead of a division
        // by zero.
        area = area.getIntersection (image.getBounds());

        if (area.isEmpty())
            return 0.0f;

        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (isNear (image.getPixelAt (x, y), colour, tolerance))
                    ++count;

        // For example, 25 matching pixels in a 10 by 10 area give 0.25.
        return (float) count / (float) (area.getWidth() * area.getHeight());
    }

    bool anyNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
    {
        // A non-empty bounding box means at least one pixel matched.
        return ! boundsOfColour (image, area, colour, tolerance).isEmpty();
    }

    bool anyNearIgnoringAlpha (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                               int minimumAlpha, int tolerance)
    {
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);

                // Both alphas are forced to 255, so only red, green and blue are compared, and the
                // pixel must also reach minimumAlpha. With the defaults, a pixel of the right hue
                // at alpha 60 counts, while one at alpha 30 does not.
                if (p.getAlpha() >= minimumAlpha && isNear (p.withAlpha ((juce::uint8) 255), colour.withAlpha ((juce::uint8) 255), tolerance))
                    return true;
            }
        }

        return false;
    }

    juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                                         int tolerance)
    {
        area = area.getIntersection (image.getBounds());
        // The bounds start inverted so that the first match sets all four; if nothing matches,
        // right stays below left.
        int left = area.getRight(), top = area.getBottom(), right = area.getX() - 1, bottom = area.getY() - 1;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                if (isNear (image.getPixelAt (x, y), colour, tolerance))
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }
            }
        }

        if (right < left)
            return {};

        // The edges are inclusive, so the size is the span plus one: matches from x 3 to x 5 give
        // width 3.
        return { left, top, right - left + 1, bottom - top + 1 };
    }

    juce::Colour over (juce::Colour background, juce::Colour foreground)
    {
        // overlaidWith blends the foreground by its alpha over the background.
        return background.overlaidWith (foreground);
    }
}
