// The icon shapes, checked point by point in a 100 x 100 box and stretched in 200 x 100.

#include "DicePath.h"
#include "PresetPackPath.h"
#include "StarPath.h"
#include "UndoPath.h"
#include "WebUrlPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// One entry per path element: its type and the point where it ends; a closePath entry keeps the
// default origin, since it carries no point of its own.
struct Element
{
    juce::Path::Iterator::PathElementType type;
    juce::Point<float> end;
};

// Walks the raw elements with juce::Path::Iterator, taking each element's final point: x1/y1 for
// moves and lines, x2/y2 for quadratics, x3/y3 for cubics. Control points are dropped, so the
// tests compare only where each segment lands.
std::vector<Element> elementsOf (const juce::Path& path)
{
    std::vector<Element> result;
    juce::Path::Iterator it (path);

    while (it.next())
    {
        juce::Point<float> end;

        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
            case juce::Path::Iterator::lineTo:        end = { it.x1, it.y1 }; break;
            case juce::Path::Iterator::quadraticTo:   end = { it.x2, it.y2 }; break;
            case juce::Path::Iterator::cubicTo:       end = { it.x3, it.y3 }; break;
            case juce::Path::Iterator::closePath:     break;
        }

        result.push_back ({ it.elementType, end });
    }

    return result;
}

/** The start of every sub-path and every straight line end, in order. */
std::vector<juce::Point<float>> cornerPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    // Curves are skipped, so rounded corners or arcs add no points and the list holds only the
    // polygon's corners.
    for (const auto& e : elementsOf (path))
        if (e.type == juce::Path::Iterator::startNewSubPath || e.type == juce::Path::Iterator::lineTo)
            points.push_back (e.end);

    return points;
}

// An ASSERT in a void helper returns from the helper only, so a count mismatch stops the point
// comparison but lets the calling test go on. Coordinates must match within 1e-3.
void expectPoints (const std::vector<juce::Point<float>>& actual, const std::vector<juce::Point<float>>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (actual[i].x, expected[i].x, 1e-3f) << "point " << i;
        EXPECT_NEAR (actual[i].y, expected[i].y, 1e-3f) << "point " << i;
    }
}

// Expected corners for a box twice as wide: only x doubles, e.g. (85, 15) becomes (170, 15).
std::vector<juce::Point<float>> scaledX (std::vector<juce::Point<float>> points)
{
    for (auto& p : points)
        p.x *= 2.0f;
    return points;
}
} // namespace

TEST (IconPathTest, PolygonShapesInTheirBoxes)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<IconPath> icon;
        std::vector<juce::Point<float>> points;
        // Whether the outline ends in closePath: the pack shape is closed, the web shape is left
        // open.
        bool closed;
    };

    Case cases[] = {
        { "web", std::make_unique<WebUrlPath>(),
          { { 50, 15 }, { 15, 15 }, { 15, 85 }, { 85, 85 }, { 85, 50 }, { 50, 50 }, { 85, 15 }, { 62.5f, 15 }, { 85, 15 }, { 85, 37.5f } },
          false },
        { "pack", std::make_unique<PresetPackPath>(), { { 18, 25 }, { 18, 75 }, { 82, 75 }, { 82, 33 }, { 50, 33 }, { 50, 25 } }, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Drawn in the 100 x 100 box at the origin, so each expected point reads as a percentage
        // of the box.
        const auto path = c.icon->createPath (0, 0, 100, 100);
        expectPoints (cornerPoints (path), c.points);
        expectPoints (cornerPoints (c.icon->createPath (40, 70, 200, 100)), scaledX (c.points)); // x and y never move it

        const auto elements = elementsOf (path);
        // The last element shows whether the outline is closed or left as open strokes.
        EXPECT_EQ (elements.back().type == juce::Path::Iterator::closePath, c.closed);
    }
}

TEST (IconPathTest, UndoArrow)
{
    UndoPath icon;
    const auto path = icon.createPath (0, 0, 100, 100);
    const auto elements = elementsOf (path);

    // Arrow head: (30, 30), (42, 24), (42, 36), closed.
    ASSERT_GE (elements.size(), 6u);
    EXPECT_EQ (elements[0].type, juce::Path::Iterator::startNewSubPath);
    EXPECT_EQ (elements[0].end, juce::Point<float> (30, 30));
    EXPECT_NEAR (elements[1].end.x, 42.0f, 1e-4f);
    EXPECT_NEAR (elements[1].end.y, 24.0f, 1e-4f);
    EXPECT_NEAR (elements[2].end.y, 36.0f, 1e-4f);
    EXPECT_EQ (elements[3].type, juce::Path::Iterator::closePath);

    // Body: (30, 30) to (50, 30), half a circle through (70, 50) to (50, 70), then to (36, 70).
    EXPECT_EQ (elements[4].end, juce::Point<float> (30, 30));
    EXPECT_EQ (elements[5].end, juce::Point<float> (50, 30));
    EXPECT_NEAR (elements.back().end.x, 36.0f, 1e-4f);
    EXPECT_NEAR (elements.back().end.y, 70.0f, 1e-4f);

    const auto bounds = path.getBounds();
    EXPECT_NEAR (bounds.getRight(), 70.0f, 0.05f);
    EXPECT_NEAR (bounds.getBottom(), 70.0f, 0.05f);
    // The arc's end, the element before the closing line, is compared loosely like the bounds
    // around the arc.
    EXPECT_NEAR (elements[elements.size() - 2].end.x, 50.0f, 0.05f);
    EXPECT_NEAR (elements[elements.size() - 2].end.y, 70.0f, 0.05f);
}

TEST (IconPathTest, DiceSquareAndPips)
{
    DicePath icon;
    const auto path = icon.createPath (0, 0, 100, 100);

    const auto bounds = path.getBounds();
    // The rounded square spans 18 to 82, 64 units on each side, and sets the bounds since the pips
    // lie inside it.
    EXPECT_NEAR (bounds.getX(), 18.0f, 1e-3f);
    EXPECT_NEAR (bounds.getY(), 18.0f, 1e-3f);
    EXPECT_NEAR (bounds.getRight(), 82.0f, 1e-3f);
    EXPECT_NEAR (bounds.getBottom(), 82.0f, 1e-3f);

    // Five pips, each a sub-path starting at its centre.
    std::vector<juce::Point<float>> starts;
    for (const auto& e : elementsOf (path))
        if (e.type == juce::Path::Iterator::startNewSubPath)
            starts.push_back (e.end);

    ASSERT_EQ (starts.size(), 6u);  // the rounded square, then the pips
    // The first start belongs to the square; the pips sit at the centre and 16 units off it on
    // each axis (50 - 16 = 34, 50 + 16 = 66).
    expectPoints ({ starts.begin() + 1, starts.end() }, { { 50, 50 }, { 34, 34 }, { 34, 66 }, { 66, 34 }, { 66, 66 } });

    // Stretched horizontally in a wider box.
    const auto wide = icon.createPath (0, 0, 200, 100).getBounds();
    // A centre of 100 in a 200-wide box means the shape is stretched across the width, not left at
    // its 100-unit size.
    EXPECT_NEAR (wide.getCentreX(), 100.0f, 1e-3f);
}

TEST (IconPathTest, StarUsesTheHeightOnly)
{
    StarPath icon;

    for (const float width : { 100.0f, 200.0f })
    {
        const auto points = cornerPoints (icon.createPath (0, 0, width, 100));
        // Ten corners: five outer points alternating with five inner ones.
        ASSERT_EQ (points.size(), 10u);
        EXPECT_NEAR (points[0].x, 50.0f, 1e-3f);
        EXPECT_NEAR (points[0].y, 15.0f, 1e-3f);

        // Corners are 36 degrees apart around (50, 50); the second corner lies at radius 15, so it
        // expects about (58.82, 37.86), while the top point at y = 15 lies at radius 35. Both
        // widths expect the same points, so the width neither moves nor stretches the star.
        const auto angle = juce::MathConstants<float>::pi / 5.0f;
        EXPECT_NEAR (points[1].x, 50.0f + 15.0f * std::sin (angle), 1e-3f);
        EXPECT_NEAR (points[1].y, 50.0f - 15.0f * std::cos (angle), 1e-3f);
    }
}
