/*
 * Tests for the stasis XY pad: a press switches the engage parameter on and a release switches it
 * off while the pad keeps its X and Y values; the time read-out and curve exponent derive from
 * positions; host engage changes reach the pad through its dirty flag on the next tick; and the
 * icon path shows only its progress pie in the accent colour.
 */
#include "ToolkitTestSupport.h"

#include "StasisXYControlContainer.h"

using namespace ToolkitTest;

namespace
{
    class StasisXYControlTest : public ToolkitFixture
    {
    protected:
        std::unique_ptr<StasisXYControlContainer> makeStasis()
        {
            // A boolean engage parameter: the press switches it on, the release off.
            processor.setPlainValue ("LimiterOnOff", 0.0f);
            return buildAs<StasisXYControlContainer> (stasisXYControlContainer, "LowBandInput",
                                                      { "LowBandOutput", "LimiterOnOff" }, {}, {}, "", { 0, 0, 300, 200 });
        }

        static void paintOnce (juce::Component& c)
        {
            // Tests paint once before reading the time label; jmax keeps the image at least 1 x 1
            // even for an unsized component.
            juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
            juce::Graphics g (image);
            c.paintEntireComponent (g, false);
        }
    };
}

TEST_F (StasisXYControlTest, PressEngagesReleaseDisengagesAndThePadKeepsItsValues)
{
    // Pressed in the middle, then held at a height (beyond the edges: clamped).
    struct PressCase { const char* name; float fy; const char* readOut; };
    // Heights beyond the pad clamp to its edges, so 1.3 reads like the bottom (50 ms) and -0.2
    // like the top (2000 ms).
    const PressCase cases[] = {
        { "below the bottom edge", 1.3f, "50ms" },
        { "middle", 0.5f, "1025ms" },
        { "above the top edge", -0.2f, "2000ms" },
    };

    auto stasis = makeStasis();
    auto& view = *stasis->view;
    UITest::EventDriver driver (*stasis);
    HostChangeCounter engage (processor.hostParameter ("LimiterOnOff"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto at = pointIn (*stasis, view, 0.75f, c.fy);
        HeldMouse mouse (driver);
        // Each press starts at the centre, so engagement is checked before any movement.
        mouse.press (pointIn (*stasis, view, 0.5f, 0.5f));
        EXPECT_FLOAT_EQ (value ("LimiterOnOff"), 1.0f);
        mouse.moveTo (at);
        paintOnce (view);
        EXPECT_EQ (view.timeLabel->getText(), c.readOut);

        mouse.release (at);
        EXPECT_FLOAT_EQ (value ("LimiterOnOff"), 0.0f);
        // The X position at 0.75 of the width holds LowBandInput near 12 after release.
        EXPECT_NEAR (value ("LowBandInput"), 12.0f, 0.3f);   // kept, not returned to a default
        paintOnce (view);
        // Disengaged, the read-out is empty.
        EXPECT_EQ (view.timeLabel->getText(), "");
    }

    // Three presses give three host gestures on the engage parameter.
    EXPECT_EQ (engage.begins, 3);
    EXPECT_EQ (engage.ends, 3);
}

TEST_F (StasisXYControlTest, ReadOutAndCurveShapeFollowThePositions)
{
    struct TimeCase { float y; const char* text; };
    // The read-out is 50 + 1950 y ms, truncated: 0.5 gives 1025, and 0.001 gives 51.95, shown as
    // 51.
    for (const auto& c : { TimeCase { 0.0f, "50ms" }, TimeCase { 0.5f, "1025ms" }, TimeCase { 1.0f, "2000ms" },
                           TimeCase { 0.001f, "51ms" } })
        EXPECT_EQ (StasisXYControlView::timeTextFor (c.y), c.text);

    struct ShapeCase { float x, exponent; };
    // From 5 at x = 0 the exponent falls linearly to 1 at the middle (3 at 0.25) and reaches 1/2.2
    // at x = 1.
    for (const auto& c : { ShapeCase { 0.0f, 5.0f }, ShapeCase { 0.5f, 1.0f }, ShapeCase { 1.0f, 1.0f / 2.2f },
                           ShapeCase { 0.25f, 3.0f } })
        EXPECT_NEAR (StasisXYControlView::curveExponentFor (c.x), c.exponent, 1.0e-5f);
}

TEST_F (StasisXYControlTest, HostEngageValuesChooseTheButtonAndReadOut)
{
    auto stasis = makeStasis();
    auto& view = *stasis->view;

    processor.setPlainValue ("LimiterOnOff", 0.0f);
    tick (*stasis);
    paintOnce (view);
    EXPECT_TRUE (view.timeLabel->getText().isEmpty());

    processor.setPlainValue ("LimiterOnOff", 1.0f);
    // Setting the engage parameter from the host raises dirty; the next tick takes it up and the
    // paint then shows a read-out.
    EXPECT_TRUE (view.dirty.load());   // the engage parameter marks the pad for the next tick
    tick (*stasis);
    paintOnce (view);
    EXPECT_FALSE (view.timeLabel->getText().isEmpty());
}

TEST_F (StasisXYControlTest, IconFillsTheHeightAndShowsOnlyItsPie)
{
    const auto icon = StasisXYControlView::createIconPath();
    const auto bounds = icon.getBounds();
    // Icon coordinates lie in a 100-unit box, spanning roughly 4 to 92 on both axes.
    EXPECT_NEAR (bounds.getY(), 3.9f, 0.6f);
    EXPECT_NEAR (bounds.getBottom(), 92.46f, 0.6f);
    EXPECT_NEAR (bounds.getX(), 4.22f, 0.8f);
    EXPECT_NEAR (bounds.getRight(), 91.14f, 0.8f);
    // Thick at the cut (12 o'clock), thin at 3 o'clock.
    EXPECT_TRUE (icon.contains (49.8f, 12.0f));
    EXPECT_TRUE (icon.contains (10.0f, 50.2f));
    EXPECT_FALSE (icon.contains (80.0f, 50.2f));
    // The centre of the icon is empty.
    EXPECT_FALSE (icon.contains (50.0f, 50.0f));

    auto stasis = makeStasis();
    auto& view = *stasis->view;
    stasis->setAccentColour (juce::Colour (0xffff0000));
    const auto h = (float) view.getHeight();
    const auto left = (float) (view.getWidth() - view.getHeight()) / 2.0f;
    // Maps icon coordinates onto a square of side h centred horizontally in the view.
    const auto atIcon = [&] (float x, float y) { return juce::Point<int> ((int) (left + x * h / 100.0f), (int) (y * h / 100.0f)); };

    const auto redAt = [&] (juce::Point<int> p)
    {
        // A fresh snapshot on each call, so a change to iconProgress is painted before the pixel
        // is read.
        auto image = view.createComponentSnapshot (view.getLocalBounds());
        return image.getPixelAt (p.x, p.y).getRed() > 200 && image.getPixelAt (p.x, p.y).getGreen() < 80;
    };

    // The left part (9 o'clock) is in the pie for progress -1, not for 0.25 (12 to 3 o'clock).
    EXPECT_TRUE (redAt (atIcon (10.0f, 50.2f)));
    // Progress 0.25 limits the pie to 12 to 3 o'clock, so 9 o'clock loses the accent and the right
    // side keeps it.
    view.iconProgress = 0.25f;
    EXPECT_FALSE (redAt (atIcon (10.0f, 50.2f)));
    EXPECT_TRUE (redAt (atIcon (89.0f, 45.0f)));
}
