/*
 * Renders each toolkit container with the fixture's builder, writes a named snapshot image and
 * checks pixels at points or areas derived from the child view's bounds, mapped into the
 * container's coordinates. A test sets parameters or published values, builds the container with
 * buildAs, and ticks it when the view must pick up a change before the snapshot. Single pixels go
 * through UITest::checkProbes, which compares each probe's colour within its tolerance. Areas are
 * checked with anyNear, fractionNear or boundsOfColour. Each failed probe becomes a non-fatal
 * failure, so one snapshot reports every mismatched pixel at once.
 */
#include "ToolkitTestSupport.h"

#include "DropdownListContainer.h"
#include "FilterContainer.h"
#include "StasisXYControlContainer.h"
#include "XYControlView.h"
#include "XYMidiContainer.h"

using namespace ToolkitTest;
using UITest::PixelProbe;

namespace
{
    class ToolkitSnapshotTest : public ToolkitFixture
    {
    protected:
        // The accent colour as 32-bit ARGB. Probes use it as the expected colour, sometimes with a
        // reduced alpha.
        static constexpr juce::uint32 accent = 0xff00b8f8;
        static constexpr juce::uint32 white = 0xffffffff;

        // Converts pointIn's fractional position inside the child into an integer pixel in root
        // coordinates. The defaults of 0.5 give the child's centre.
        static juce::Point<int> centreIn (const juce::Component& root, const juce::Component& child, float fx = 0.5f, float fy = 0.5f)
        {
            return pointIn (root, child, fx, fy).toInt();
        }

        // ADD_FAILURE records each message and lets the test go on, so the later probes are still
        // checked.
        static void expectProbes (const juce::Image& image, const std::vector<PixelProbe>& probes)
        {
            for (const auto& failure : UITest::checkProbes (image, probes))
                ADD_FAILURE() << failure;
        }
    };
}

// The idle pad must show a fully transparent middle and a white left edge. The dragged pad must
// show the accent wash and handle.
TEST_F (ToolkitSnapshotTest, PlainPadIdleShowsOnlyItsOutlineAndDraggedShowsWashAndHandle)
{
    auto pad = buildAs<XYControlContainer<XYControlView>> (xyControlContainer, "LowBandInput", { "LowBandOutput" });
    auto& view = *pad->view;
    const auto area = view.getBounds();

    auto idle = UITest::writeSnapshot (*pad, "toolkit-xy-pad-idle");
    expectProbes (idle, { { "empty middle", area.getCentreX(), area.getCentreY(), juce::Colour (0x00000000) },
                          { "outline", area.getX(), area.getCentreY(), juce::Colour (white), 60 } });

    // Setting the view's state directly draws the dragged look without sending mouse events, so no
    // parameter is written.
    view.dragging = true;   // as while the mouse is held
    view.xPosition = 1.0f;
    view.yPosition = 0.0f;
    auto dragged = UITest::writeSnapshot (*pad, "toolkit-xy-pad-dragged");
    // The handle centre is in view coordinates and is mapped into the pad's coordinates to match
    // the snapshot. The wash alpha of 179 is 0.7 × 255 = 178.5, rounded up.
    const auto handle = pad->getLocalPoint (&view, view.getHandleCentre()).toInt();
    // Full x: the wash is the accent at alpha 0.7 (y = 0 adds no white).
    expectProbes (dragged, { { "wash", area.getX() + 10, area.getY() + 10, juce::Colour (accent).withAlpha ((juce::uint8) 179), 10 },
                             { "handle centre", handle.x, handle.y, juce::Colour (accent), 10 } });
    // Puts dragging back so the view ends the test in its idle state.
    view.dragging = false;
}

TEST_F (ToolkitSnapshotTest, MidiPadShowsItsHandleOverACrosshairAndTheHoldSwitch)
{
    // SidechainListen is passed as the third parameter so the pad gets its hold switch; that is
    // the area checked at the end.
    auto pad = buildAs<XYMidiContainer> (xyMidiContainer, "LowBandInput", { "LowBandOutput", "SidechainListen" });
    auto& view = *pad->view;
    auto image = UITest::writeSnapshot (*pad, "toolkit-xy-midi");
    const auto centre = centreIn (*pad, view);
    // A point a tenth of the way across at mid height, where the crosshair line is expected, left
    // of the centred handle.
    const auto crosshair = centreIn (*pad, view, 0.1f, 0.5f);

    expectProbes (image, { { "handle centre", centre.x, centre.y, juce::Colour (accent), 10 },
                           { "crosshair", crosshair.x, crosshair.y, juce::Colour (white).withAlpha ((juce::uint8) 0x4c), 20 } });
    // Any accent pixel inside the hold switch's bounds passes, since only the switch's presence is
    // checked.
    EXPECT_TRUE (UITest::anyNear (image, pad->holdContainer->getBounds(), juce::Colour (accent), 30));
}

TEST_F (ToolkitSnapshotTest, FilterDrawsItsResponseAndValueText)
{
    // Set before the container is built, so the view and its label start from this value.
    processor.setPlainValue ("SidechainLowPassFrequency", 1000.0f);
    // The explicit 360 x 220 bounds make room for the response curve and the value label.
    auto filter = buildAs<FilterContainer> (filterContainer, "SidechainLowPassFrequency", { "SidechainLowPassResonance" },
                                            {}, {}, "", { 0, 0, 360, 220 });
    auto& view = *filter->view;
    auto image = UITest::writeSnapshot (*filter, "toolkit-filter");
    const auto area = view.getBounds();

    // The parameter keeps the nearest value its range can hold.
    EXPECT_EQ (view.valueLabel->getText(), "F: " + juce::String (juce::roundToInt (value ("SidechainLowPassFrequency"))) + "Hz / Q: -3.00dB");
    // The 0 dB line at half height is stroked white on the left; the right side is cut below it.
    EXPECT_TRUE (UITest::anyNear (image, { area.getX() + 20, area.getCentreY() - 2, 4, 5 }, juce::Colour (white), 40));
    // Just below the centre line on the left, the area under the response is expected in the
    // accent colour within tolerance 60.
    EXPECT_TRUE (UITest::anyNear (image, { area.getX() + 20, area.getCentreY() + 10, 4, 10 }, juce::Colour (accent), 60));
    // Near the right edge, just above the centre line, no accent pixel may appear, because the
    // response has dropped there.
    EXPECT_FALSE (UITest::anyNear (image, { area.getRight() - 30, area.getCentreY() - 5, 10, 10 }, juce::Colour (accent), 60));
}

TEST_F (ToolkitSnapshotTest, StasisShowsButtonAndSpiralIdle)
{
    // With the limiter off, the view shows its idle state: a white centre button and an empty time
    // label.
    processor.setPlainValue ("LimiterOnOff", 0.0f);
    auto stasis = buildAs<StasisXYControlContainer> (stasisXYControlContainer, "LowBandInput",
                                                     { "LowBandOutput", "LimiterOnOff" }, {}, {}, "", { 0, 0, 300, 200 });
    auto& view = *stasis->view;
    auto image = UITest::writeSnapshot (*stasis, "toolkit-stasis-idle");
    const auto centre = centreIn (*stasis, view);
    // h is the view's height. The spiral point is taken inside a centred square of side h.
    const auto h = (float) view.getHeight();
    // The horizontal offset (width − height) / 2 is the left edge of that square. From there the
    // point is 10% of h inwards, at 50.2% of h down, the spiral's 9 o'clock position.
    const auto spiral = stasis->getLocalPoint (&view, juce::Point<float> ((float) (view.getWidth() - view.getHeight()) / 2.0f + 10.0f * h / 100.0f,
                                                                         50.2f * h / 100.0f)).toInt();

    EXPECT_TRUE (view.timeLabel->getText().isEmpty());
    expectProbes (image, { { "centre button", centre.x, centre.y, juce::Colour (white), 10 },
                           { "spiral at 9 o'clock", spiral.x, spiral.y, juce::Colour (accent), 20 } });

    // Turning the limiter on and setting yPosition to 1 only takes effect in the view after the
    // tick. That tick fills the time label with "2000ms".
    processor.setPlainValue ("LimiterOnOff", 1.0f);
    view.yPosition = 1.0f;
    tick (*stasis);
    UITest::writeSnapshot (*stasis, "toolkit-stasis-engaged");
    EXPECT_EQ (view.timeLabel->getText(), "2000ms");
}

TEST_F (ToolkitSnapshotTest, DropdownShowsTheChosenTextBetweenItsArrows)
{
    // With no extra parameters and 220 x 70 bounds, the default SidechainMode choice is expected
    // to read "Off".
    auto list = buildAs<DropdownListContainer> (dropdownListContainer, "SidechainMode", {}, {}, {}, "", { 0, 0, 220, 70 });
    auto image = UITest::writeSnapshot (*list, "toolkit-dropdown");

    EXPECT_EQ (list->valueLabel->getText(), "Off");
    // Each arrow button and the label must contain some accent pixel, within tolerance 20 for the
    // arrows and 60 for the text.
    EXPECT_TRUE (UITest::anyNear (image, list->previousButton->getBounds(), juce::Colour (accent), 20));
    EXPECT_TRUE (UITest::anyNear (image, list->nextButton->getBounds(), juce::Colour (accent), 20));
    EXPECT_TRUE (UITest::anyNear (image, list->valueLabel->getBounds(), juce::Colour (accent), 60));
}

#include "BitFlagsGroupContainer.h"
#include "LEDContainer.h"
#include "MultiOscilloscopeContainer.h"
#include "OnOffGroupContainer.h"
#include "SimpleButtonContainer.h"

TEST_F (ToolkitSnapshotTest, GroupsButtonsAndLampsDrawTheirStates)
{
    // 5 is binary 101, so bits 0 and 2 are set and bit 1 is clear. The six labels give six
    // buttons.
    processor.setPlainValue ("DryWet", 5.0f);
    auto bits = buildAs<BitFlagsGroupContainer> (bitFlagsGroupContainer, "DryWet", {}, { "A", "B", "C", "D", "E", "F" });
    // The tick carries the parameter value into the buttons before the snapshot.
    tick (*bits);
    auto bitsImage = UITest::writeSnapshot (*bits, "toolkit-bit-flags");
    // Bits 0 and 2 on (filled in the accent colour), bit 1 off.
    EXPECT_GT (UITest::fractionNear (bitsImage, bits->buttons[0]->getBounds(), juce::Colour (accent), 20), 0.3f);
    // Filled buttons must be over 30% accent, while the clear one stays under 10%, which leaves
    // room for its outline.
    EXPECT_LT (UITest::fractionNear (bitsImage, bits->buttons[1]->getBounds(), juce::Colour (accent), 20), 0.1f);
    EXPECT_GT (UITest::fractionNear (bitsImage, bits->buttons[2]->getBounds(), juce::Colour (accent), 20), 0.3f);

    // Only the middle entry's parameter is switched on; LowBandMute and HighBandMute keep their
    // values.
    processor.setPlainValue ("MidBandMute", 1.0f);
    auto group = buildAs<OnOffGroupContainer> (onOffGroupContainer, "LowBandMute", { "MidBandMute", "HighBandMute" },
                                               { "LOW", "MID", "HIGH" });
    tick (*group);
    auto groupImage = UITest::writeSnapshot (*group, "toolkit-on-off-group");
    // The switched-on entry is filled in the accent colour with its text in black; the others are outlined.
    const auto mid = group->buttons[1]->getBounds();
    EXPECT_GT (UITest::fractionNear (groupImage, mid, juce::Colour (accent), 20), 0.3f);
    // Reducing by a quarter on each side keeps the middle half of the button, where its black text
    // must show.
    EXPECT_TRUE (UITest::anyNear (groupImage, mid.reduced (mid.getWidth() / 4, mid.getHeight() / 4), juce::Colours::black, 40));

    // The two switched-off entries: under 20% accent overall, yet with some accent pixel for their
    // outline.
    for (const size_t off : { (size_t) 0, (size_t) 2 })
    {
        const auto area = group->buttons[off]->getBounds();
        EXPECT_LT (UITest::fractionNear (groupImage, area, juce::Colour (accent), 20), 0.2f) << off;
        EXPECT_TRUE (UITest::anyNear (groupImage, area, juce::Colour (accent), 20)) << off;
    }

    // The button shows the container's name as its text: black letters on the accent fill.
    auto button = buildAs<SimpleButtonContainer> (simpleButtonContainer, "SidechainListen", {}, {}, {}, "all",
                                                  { 0, 0, 160, 50 });
    // ASSERT stops the test here if the builder returned null, before the button is dereferenced
    // below.
    ASSERT_NE (button, nullptr);
    auto buttonImage = UITest::writeSnapshot (*button, "toolkit-simple-button");
    const auto face = button->button->getBounds();
    // Trimming a third of the width from each side and a quarter of the height leaves the middle
    // third by half, where the text sits.
    const auto middle = face.reduced (face.getWidth() / 3, face.getHeight() / 4);
    // The leftmost sixth of the face, trimmed to its middle half in height, is left of the text
    // and must show the accent fill.
    EXPECT_TRUE (UITest::anyNear (buttonImage, face.withWidth (face.getWidth() / 6).reduced (0, face.getHeight() / 4),
                                  juce::Colour (accent), 20));
    EXPECT_TRUE (UITest::anyNear (buttonImage, middle, juce::Colours::black, 60));

    auto led = buildAs<LEDContainer> (ledContainer, "SidechainMeter", {}, {}, {}, "", { 0, 0, 80, 80 });
    // The meter value is published by parameter index and only reaches the lamp after the tick.
    processor.publish (processor.indexOf ("SidechainMeter"), { 1.0f });
    tick (*led);
    auto lit = UITest::writeSnapshot (*led, "toolkit-led-lit");
    const auto lamp = led->view->getBounds().getCentre();
    expectProbes (lit, { { "lamp at full level", lamp.x, lamp.y, juce::Colour (accent), 10 } });

    processor.publish (processor.indexOf ("SidechainMeter"), { 0.0f });
    tick (*led);
    auto resting = UITest::writeSnapshot (*led, "toolkit-led-resting");
    // At level 0 the lamp is still drawn, in the accent colour at alpha 0x66 rather than fully
    // opaque.
    expectProbes (resting, { { "lamp at rest", lamp.x, lamp.y, juce::Colour (accent).withAlpha ((juce::uint8) 0x66), 10 } });

    // Built with no published data, so the view draws from its own initial state.
    auto scope = buildAs<MultiOscilloscopeContainer> (multiOscilloscopeContainer, "MultibandCompressorView");
    auto scopeImage = UITest::writeSnapshot (*scope, "toolkit-multi-oscilloscope");
    // Four curve colours (blue, green, orange, red) inside a white frame; the full-height
    // row of curves reaches close to the frame's top and bottom.
    const auto frame = scope->view->getBounds();

    // Each curve colour must appear inside the frame inset by 3 pixels, which keeps the white
    // frame out of the search.
    for (const juce::uint32 colour : { 0xff00b8f8u, 0xff54bd61u, 0xffffa600u, 0xffff6759u })
        EXPECT_TRUE (UITest::anyNear (scopeImage, frame.reduced (3), juce::Colour (colour), 12))
            << juce::Colour (colour).toDisplayString (true);

    // Single probes on the frame line itself, at the middle of its left edge and of its top edge.
    expectProbes (scopeImage, { { "frame, left", frame.getX(), frame.getCentreY(), juce::Colour (white), 10 },
                                { "frame, top", frame.getCentreX(), frame.getY(), juce::Colour (white), 10 } });
    // The bounding box of pixels near the darkened accent shows how far the curves in that colour
    // reach vertically.
    const auto reach = UITest::boundsOfColour (scopeImage, frame.reduced (3), juce::Colour (0xff00b8f8).darker (0.4f), 12);
    // For a 160-pixel-high frame, the darkened accent must come within 20 pixels of the top and of
    // the bottom.
    EXPECT_LT (reach.getY(), frame.getY() + frame.getHeight() / 8);
    EXPECT_GT (reach.getBottom(), frame.getBottom() - frame.getHeight() / 8);
}

#include "CompressorViewContainer.h"

// Publishes compressor settings and checks that the drawn transfer curve and level fill follow
// them, before and after the values change.
TEST_F (ToolkitSnapshotTest, CompressorViewDrawsTheFivePublishedValues)
{
    // The multiband display publishes six values: enough for the window's five.
    const auto index = processor.indexOf ("MultibandCompressorView");
    auto compressor = buildAs<CompressorViewContainer> (compressorViewContainer, "MultibandCompressorView",
                                                        { "LowBandAboveThreshold", "LowBandBelowThreshold" },
                                                        {}, {}, "", { 0, 0, 260, 260 });
    // The curve and fill are drawn in this colour, so the checks below look for red.
    compressor->setAccentColour (juce::Colour (0xffff6759));
    const auto area = compressor->view->getBounds();
    // Width and height as floats, used to turn fractions of the view into pixels.
    const auto w = (float) area.getWidth(), h = (float) area.getHeight();

    // The curve's pixel at a fraction x of the width for a line from (x0, y0) to (x1, y1) (fractions).
    const auto curveAt = [&] (float fx, float x0, float y0, float x1, float y1)
    {
        // Linear interpolation between the endpoints. For curveAt (0.3, 0, 1, 0.5, 0.5): fy = 1 +
        // (0.5 − 1) × 0.3 / 0.5 = 0.7, so the point is 70% of the way down.
        const auto fy = y0 + (y1 - y0) * (fx - x0) / (x1 - x0);
        // A 3 x 5 pixel box around the expected point, taller than it is wide to absorb the line's
        // slope and thickness.
        return juce::Rectangle<int> (area.getX() + (int) (fx * w) - 1, area.getY() + (int) (fy * h) - 2, 3, 5);
    };

    const juce::Colour red (0xffff6759);
    // 51 is 0.2 × 255, the fill's expected alpha.
    const auto fill = red.withAlpha ((juce::uint8) 51);

    // Threshold -30 dB, ratio 4 (inverse 0.25), no knee, level 80 (-20 dB), no make-up gain:
    // the identity up to the middle, a quarter of the slope above it, filled to 5/8 of the width.
    processor.publish (index, { -30.0f, 0.25f, 0.0f, 80.0f, 0.0f, 0.0f });
    // The view only reads the published values on a tick.
    tick (*compressor);
    auto image = UITest::writeSnapshot (*compressor, "toolkit-compressor-view");
    EXPECT_TRUE (UITest::anyNear (image, curveAt (0.3f, 0.0f, 1.0f, 0.5f, 0.5f), red, 30));
    // Above the threshold, at x = 0.8: fy = 0.5 + (0.375 − 0.5) × 0.3 / 0.5 = 0.425. The identity
    // line would be at 0.2, which the next check rules out.
    EXPECT_TRUE (UITest::anyNear (image, curveAt (0.8f, 0.5f, 0.5f, 1.0f, 0.375f), red, 30));
    EXPECT_FALSE (UITest::anyNear (image, curveAt (0.8f, 0.0f, 1.0f, 1.0f, 0.0f), red, 30));   // not the identity
    // The fill reaches 5/8 of the width, so 55% lies inside it and 70% beyond it. Both probes sit
    // 6 pixels above the bottom.
    expectProbes (image, { { "level fill", area.getX() + (int) (0.55f * w), area.getBottom() - 6, fill, 12 },
                           { "beyond the level", area.getX() + (int) (0.7f * w), area.getBottom() - 6,
                             juce::Colour (0x00000000), 12 } });

    // New published values move the curve on the next tick: threshold -12 dB, ratio 2, make-up 6 dB.
    processor.publish (index, { -12.0f, 0.5f, 0.0f, 80.0f, 6.0f, 0.0f });
    // The same view, ticked again, must redraw from the newly published values without being
    // rebuilt.
    tick (*compressor);
    auto moved = UITest::writeSnapshot (*compressor, "toolkit-compressor-view-moved");
    // At x = 0.5 on the new line: fy = 0.9 + (0.1 − 0.9) × 0.5 / 0.8 = 0.4.
    EXPECT_TRUE (UITest::anyNear (moved, curveAt (0.5f, 0.0f, 0.9f, 0.8f, 0.1f), red, 30));
    // The point that lay on the old curve must now be empty, showing the previous drawing was
    // replaced.
    EXPECT_FALSE (UITest::anyNear (moved, curveAt (0.3f, 0.0f, 1.0f, 0.5f, 0.5f), red, 30));
}
