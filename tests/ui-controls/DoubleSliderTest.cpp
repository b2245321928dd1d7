/*
 * Tests the crossover control built from LowBandFrequency and HighBandFrequency. It covers thumb
 * positions on a note scale, label text, which thumb a press picks, moving both thumbs together,
 * clamping at the range ends with one undo step, segment colours and dimming, and the right-click
 * editor request. makeCrossover builds the control through the fixture, and xOfPosition turns a 0
 * to 1 track position into the container x coordinate that EventDriver presses use.
 */
#include "ControlsTestSupport.h"

#include "ContainerType.h"
#include "DoubleSliderContainer.h"
#include "ParameterMapping.h"

using namespace ControlsTest;

namespace
{
    // Three segment colours passed to the builder; the last colour test checks what the view keeps
    // when fewer are given.
    const std::vector<juce::Colour> bandColours { juce::Colour (0xffc44f44), juce::Colour (0xffc47f00), juce::Colour (0xffc49c00) };

    class DoubleSliderTest : public ControlsFixture
    {
    protected:
        // Builds a 420 x 60 crossover with no name; the default argument copies bandColours.
        std::unique_ptr<DoubleSliderContainer> makeCrossover (std::vector<juce::Colour> colours = bandColours)
        {
            return buildAs<DoubleSliderContainer> (doubleSliderContainer, "LowBandFrequency", { "HighBandFrequency" },
                                                   {}, std::move (colours), "", { 0, 0, 420, 60 });
        }

        // Maps 0 to the view's left edge and 1 to its right edge: a view at x 10 and 400 wide puts
        // 0.25 at 110.
        float xOfPosition (const DoubleSliderContainer& c, float position) const
        {
            return (float) c.view->getX() + position * (float) c.view->getWidth();
        }
    };
}

TEST_F (DoubleSliderTest, ThumbsFollowBothParametersOnTheNoteScale)
{
    auto crossover = makeCrossover();
    ASSERT_NE (crossover, nullptr);
    auto& view = *crossover->view;

    processor.setPlainValue ("LowBandFrequency", 200.0f);
    processor.setPlainValue ("HighBandFrequency", 2000.0f);
    tick (*crossover);

    // Normalised note-scale position, (note(f) - note(20)) / (note(20000) - note(20)), so 20 Hz
    // gives 0 and 20 kHz gives 1.
    const auto position = [] (float f) { return (frequencyToNote (f) - frequencyToNote (20.0f))
                                                / (frequencyToNote (20000.0f) - frequencyToNote (20.0f)); };
    // Host values are quantised: compare with what the host holds.
    const float low = processor.getPlainValue ("LowBandFrequency");
    // Both thumbs are compared with positions from the stored values, not the requested 200 and
    // 2000 Hz.
    const float high = processor.getPlainValue ("HighBandFrequency");
    EXPECT_NEAR (low, 200.0f, 1.0f);
    EXPECT_NEAR (view.firstPosition.load(), position (low), 1.0e-4f);
    EXPECT_NEAR (view.secondPosition.load(), position (high), 1.0e-4f);
    // Converting the first position back through its range must give the stored frequency within
    // 0.05 Hz.
    EXPECT_NEAR (view.firstRange->fromNotePosition (view.firstPosition.load()), low, 0.05f);
}

TEST_F (DoubleSliderTest, LabelsShowTheFrequenciesInWholeHertz)
{
    // Rounds to whole hertz: 249.6 becomes 250 and 20.4 becomes 20.
    EXPECT_EQ (DoubleSliderView::formatFrequency (249.6f), "250 Hz");
    EXPECT_EQ (DoubleSliderView::formatFrequency (2500.0f), "2500 Hz");
    EXPECT_EQ (DoubleSliderView::formatFrequency (20.4f), "20 Hz");

    auto crossover = makeCrossover();
    ASSERT_NE (crossover, nullptr);
    const auto image = UITest::writeSnapshot (*crossover, "crossover_defaults");
    // The snapshot is only written out; the checks use the labels.
    juce::ignoreUnused (image);
    // The labels show what the host holds. (The host quantises normalised values to
    // thousandths: the 250 Hz and 2500 Hz defaults come back as about 250.6 and 2501 Hz.)
    const float low = processor.getPlainValue ("LowBandFrequency");
    const float high = processor.getPlainValue ("HighBandFrequency");
    EXPECT_NEAR (low, 250.0f, 1.0f);
    EXPECT_NEAR (high, 2500.0f, 5.0f);
    EXPECT_EQ (crossover->view->firstLabel->getText(), DoubleSliderView::formatFrequency (low));
    EXPECT_EQ (crossover->view->secondLabel->getText(), DoubleSliderView::formatFrequency (high));
}

TEST_F (DoubleSliderTest, DragModesPickTheNearerThumbTiesToTheSecondAndMoveBoth)
{
    auto crossover = makeCrossover();
    ASSERT_NE (crossover, nullptr);
    auto& view = *crossover->view;
    UITest::EventDriver driver (*crossover);
    const float y = (float) view.getBounds().getCentreY();

    // pressAt is an offset from a thumb, ignored for dragBoth; mode is the drag mode expected
    // after the press.
    struct Case { const char* what; float low, high, pressAt; int mode; };
    const Case cases[] = {
        { "near the first", 200.0f, 2000.0f, -0.02f, DoubleSliderView::dragFirst },
        { "near the second", 200.0f, 2000.0f, 0.03f, DoubleSliderView::dragSecond },
        { "between, away from both", 200.0f, 5000.0f, 0.5f, DoubleSliderView::dragBoth },
        { "between but within 0.05 of the first", 200.0f, 5000.0f, 0.04f, DoubleSliderView::dragFirst },
        { "both at one place: the second", 1000.0f, 1000.0f, 0.0f, DoubleSliderView::dragSecond },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor.setPlainValue ("LowBandFrequency", c.low);
        processor.setPlainValue ("HighBandFrequency", c.high);
        tick (*crossover);

        // pressAt: offset from the first thumb, except for the "between" cases (a position).
        float position = view.firstPosition.load() + c.pressAt;

        // Both-thumb cases press at the midpoint. Second-thumb cases press at an offset from the
        // second thumb unless the thumbs coincide, when the first position is also the second. The
        // within-0.05 case presses 0.04 right of the first thumb, which is still picked over both.
        if (c.mode == DoubleSliderView::dragBoth)
            position = 0.5f * (view.firstPosition.load() + view.secondPosition.load());
        else if (c.mode == DoubleSliderView::dragSecond && c.low != c.high)
            position = view.secondPosition.load() + c.pressAt;

        driver.press ({ xOfPosition (*crossover, position), y });
        // The press alone fixes the mode, and the release must reset it to dragNone.
        EXPECT_EQ (view.dragMode, c.mode);
        driver.release ({ xOfPosition (*crossover, position), y });
        EXPECT_EQ (view.dragMode, DoubleSliderView::dragNone);
    }
}

TEST_F (DoubleSliderTest, MovingBothKeepsTheDistanceUntilAnEndAndIsOneGestureEach)
{
    auto crossover = makeCrossover();
    ASSERT_NE (crossover, nullptr);
    auto& view = *crossover->view;
    processor.setPlainValue ("LowBandFrequency", 200.0f);
    processor.setPlainValue ("HighBandFrequency", 5000.0f);
    tick (*crossover);

    // The recorders attach after the setup values, so they count only the drag's gestures.
    GestureRecorder low (processor.hostParameter ("LowBandFrequency"));
    GestureRecorder high (processor.hostParameter ("HighBandFrequency"));
    UITest::EventDriver driver (*crossover);
    const float y = (float) view.getBounds().getCentreY();
    const float first = view.firstPosition.load(), second = view.secondPosition.load();
    const float middle = 0.5f * (first + second);

    // Move both left by 0.1 of the track.
    driver.drag ({ xOfPosition (*crossover, middle), y }, { xOfPosition (*crossover, middle - 0.1f), y });
    tick (*crossover);
    // Allows 1.5 pixels expressed as a track fraction: 400 pixels wide gives 0.00375.
    const float tolerance = 1.5f / (float) view.getWidth();
    EXPECT_NEAR (view.firstPosition.load(), first - 0.1f, tolerance);
    EXPECT_NEAR (view.secondPosition.load(), second - 0.1f, tolerance);
    // A single both-thumb drag must give each parameter exactly one begin and one end.
    EXPECT_EQ (low.begins, 1);
    EXPECT_EQ (low.ends, 1);
    EXPECT_EQ (high.begins, 1);
    EXPECT_EQ (high.ends, 1);

    // Far past the left end: the first stops at its minimum while the second keeps moving.
    const float nowMiddle = 0.5f * (view.firstPosition.load() + view.secondPosition.load());
    // Dragging 0.3 further left: the low frequency stops at 20 Hz while the second thumb still
    // moves the full 0.3.
    const float secondBefore = view.secondPosition.load();
    driver.drag ({ xOfPosition (*crossover, nowMiddle), y }, { xOfPosition (*crossover, nowMiddle - 0.3f), y });
    tick (*crossover);
    EXPECT_NEAR (processor.getPlainValue ("LowBandFrequency"), 20.0f, 0.01f);
    EXPECT_NEAR (view.secondPosition.load(), secondBefore - 0.3f, tolerance);
}

TEST_F (DoubleSliderTest, DraggingOneThumbPastTheEndSetsTheRangeLimit)
{
    auto crossover = makeCrossover();
    ASSERT_NE (crossover, nullptr);
    auto& view = *crossover->view;
    UITest::EventDriver driver (*crossover);
    const float y = (float) view.getBounds().getCentreY();

    // The drag ends 50 pixels past the container's right edge, beyond the track's end.
    driver.drag ({ xOfPosition (*crossover, view.secondPosition.load()), y },
                 { (float) crossover->getWidth() + 50.0f, y });
    EXPECT_NEAR (processor.getPlainValue ("HighBandFrequency"), 20000.0f, 1.0f);

    // A drag is one undo step.
    undo();
    // One undo returns the high frequency to its 2500 Hz default.
    EXPECT_NEAR (processor.getPlainValue ("HighBandFrequency"), 2500.0f, 1.0f);
}

TEST_F (DoubleSliderTest, SegmentColoursDimmingAndMissingColours)
{
    auto crossover = makeCrossover();
    ASSERT_NE (crossover, nullptr);
    auto& view = *crossover->view;

    EXPECT_EQ (view.getSegmentColour (0), bandColours[0]);
    crossover->setViewFlags ({ false, true, false });
    // Dimming sets only the alpha to 0x4c and leaves the other segments unchanged.
    EXPECT_EQ (view.getSegmentColour (1), bandColours[1].withAlpha ((juce::uint8) 0x4c));
    EXPECT_EQ (view.getSegmentColour (0), bandColours[0]);
    crossover->setViewFlags ({ true });   // short: the rest count as not dimmed
    EXPECT_EQ (view.getSegmentColour (0).getAlpha(), 0x4c);
    EXPECT_EQ (view.getSegmentColour (2), bandColours[2]);

    auto image = UITest::writeSnapshot (*crossover, "crossover_low_dimmed");
    const auto area = view.getBounds();
    // A 4 x 2 patch near the left end of the view, a quarter of its height below the centre,
    // inside the low segment.
    const auto lowSegment = juce::Rectangle<int> (area.getX() + 3, area.getCentreY() + area.getHeight() / 4, 4, 2);
    // The dimmed colour is accepted either blended over black or as the raw translucent colour.
    EXPECT_TRUE (UITest::anyNear (image, lowSegment, UITest::over (juce::Colours::black, bandColours[0].withAlpha ((juce::uint8) 0x4c)), 12)
                 || UITest::anyNear (image, lowSegment, bandColours[0].withAlpha ((juce::uint8) 0x4c), 12));

    // Fewer than three colours keep the defaults for the missing ones.
    auto twoColours = makeCrossover ({ juce::Colour (0xff112233), juce::Colour (0xff445566) });
    ASSERT_NE (twoColours, nullptr);
    // The view always holds three colours; the missing third takes the value checked below.
    EXPECT_EQ (twoColours->view->colours.size(), 3u);
    EXPECT_EQ (twoColours->view->colours[2], juce::Colour (0xffff6759));
}

TEST_F (DoubleSliderTest, RightClickOpensTheControlEditorForBothFrequencies)
{
    auto crossover = makeCrossover();
    ASSERT_NE (crossover, nullptr);
    const float before = processor.getPlainValue ("LowBandFrequency");
    UITest::EventDriver driver (*crossover);
    // Right-clicks the centre of the view.
    driver.rightClick (driver.centreOf (*crossover->view));

    // Exactly one request naming both frequencies, low first, and the click must leave the low
    // value unchanged.
    ASSERT_EQ (delegate.requests.size(), 1u);
    ASSERT_EQ (delegate.requests[0].size(), 2u);
    EXPECT_EQ (delegate.requests[0][0].label, "LOW BAND FREQUENCY");
    EXPECT_EQ (delegate.requests[0][1].label, "HIGH BAND FREQUENCY");
    EXPECT_EQ (processor.getPlainValue ("LowBandFrequency"), before);
}
