/*
 * Tests for the double filter display, bound to the sidechain low-pass and high-pass parameters.
 * Each test follows the same order: set parameters on the fixture's processor, tick the container
 * so the view picks the new values up, then inspect the result. The checks cover the view's
 * computed geometry (handle centres, the response path, the frequency axis), rendered snapshots,
 * label text, mouse drags and the right-click request. drawnLevelAt turns the response path back
 * into dB, so the curve can be compared with expected filter levels.
 */
#include "ControlsTestSupport.h"

#include "ContainerType.h"
#include "DoubleFilterContainer.h"

#include <cmath>

using namespace ControlsTest;

namespace
{
    class FilterDisplayTest : public ControlsFixture
    {
    protected:
        // The 180 by 180 default gives the view room after the container's margins. Callers assert
        // the result is non-null before using it.
        std::unique_ptr<DoubleFilterContainer> makeFilter (juce::Rectangle<int> size = { 0, 0, 180, 180 })
        {
            // The design's order: low-pass frequency first, then the rest.
            return buildAs<DoubleFilterContainer> (doubleFilterContainer, "SidechainLowPassFrequency",
                                                   { "SidechainLowPassResonance", "SidechainLowPassState",
                                                     "SidechainHighPassFrequency", "SidechainHighPassResonance",
                                                     "SidechainHighPassState" },
                                                   {}, {}, "Filter", size);
        }

        // States are written as plain 1 or 0. Callers tick afterwards, because the view's enabled
        // flags and curve are checked only after a tick.
        void setFilters (bool lowPassOn, bool highPassOn)
        {
            processor.setPlainValue ("SidechainLowPassState", lowPassOn ? 1.0f : 0.0f);
            processor.setPlainValue ("SidechainHighPassState", highPassOn ? 1.0f : 0.0f);
        }
    };

    /** The level in dB the drawn response curve shows at a frequency: the height of the
        path's point in that frequency's pixel column (the path holds one point per column,
        then closes along the bottom), read back through the -24..+24 dB axis. */
    float drawnLevelAt (const DoubleFilterView& view, float hz)
    {
        // Curve points sit on whole pixel columns, so the frequency's x is rounded before it is
        // matched against the path.
        const auto column = (float) juce::roundToInt (view.frequencyToX (hz));
        const auto h = (float) view.getHeight();

        // Only lineTo points are matched, and the first one in the column wins. A point at y1 =
        // h/2 reads (h/2)*48/h - 24 = 0 dB; y1 = 0 reads +24 dB and y1 = h reads -24 dB.
        for (juce::Path::Iterator it (view.responsePath); it.next();)
            if (it.elementType == juce::Path::Iterator::lineTo && juce::approximatelyEqual (it.x1, column))
                return (h - it.y1) * 48.0f / h - 24.0f;

        // The failure is recorded without aborting the test. The 0 returned lets the calling
        // EXPECT run on.
        ADD_FAILURE() << "no curve point in column " << column;
        return 0.0f;
    }
}

TEST_F (FilterDisplayTest, FlatAtZeroDecibelsWithBothFiltersOff)
{
    auto filter = makeFilter();
    ASSERT_NE (filter, nullptr);
    setFilters (false, false);
    tick (*filter);
    auto& view = *filter->view;
    EXPECT_FALSE (view.isFilterEnabled (0));
    EXPECT_FALSE (view.isFilterEnabled (1));

    const auto image = UITest::writeSnapshot (*filter, "sidechain_filter_off");

    for (const float hz : { 20.0f, 200.0f, 2000.0f, 20000.0f })
    {
        // With both filters off, every sampled frequency from 20 Hz to 20 kHz must read 0 dB
        // almost exactly.
        EXPECT_NEAR (drawnLevelAt (view, hz), 0.0f, 1.0e-4f) << hz;

        // The white curve crosses the middle of the view (0 dB) in that column.
        const auto x = view.getX() + juce::roundToInt (view.frequencyToX (hz));
        // A 1-pixel-wide, 5-pixel-tall strip spans the middle row plus and minus 2 pixels. A
        // colour tolerance of 40 allows for antialiasing.
        EXPECT_TRUE (UITest::anyNear (image, { x, view.getY() + view.getHeight() / 2 - 2, 1, 5 }, juce::Colours::white, 40)) << hz;
    }

    // A disabled filter draws no handle, so both handle paths stay empty.
    EXPECT_TRUE (view.firstHandlePath.isEmpty());
    EXPECT_TRUE (view.secondHandlePath.isEmpty());
    // The curve's top is the middle of the view (0 dB).
    EXPECT_NEAR (view.responsePath.getBounds().getY(), 0.5f * (float) view.getHeight(), 1.0f);
}

TEST_F (FilterDisplayTest, LowPassHandleSitsAtItsFrequencyAndResonance)
{
    auto filter = makeFilter();
    ASSERT_NE (filter, nullptr);
    auto& view = *filter->view;
    setFilters (true, false);
    // Only the low-pass filter is on, so the curve is shaped by its frequency and resonance alone.
    processor.setPlainValue ("SidechainLowPassFrequency", 1000.0f);
    processor.setPlainValue ("SidechainLowPassResonance", 6.0f);
    tick (*filter);

    const float w = (float) view.getWidth(), h = (float) view.getHeight();
    // The value is read back because the stored frequency may differ slightly from 1000 Hz. The
    // expected positions below are built from what was stored.
    const float frequency = processor.getPlainValue ("SidechainLowPassFrequency");   // quantised by the host
    const float resonance = processor.getPlainValue ("SidechainLowPassResonance");
    EXPECT_NEAR (frequency, 1000.0f, 3.0f);
    // The axis covers 11 octaves starting at 12 Hz: 12 Hz maps to x = 0 and 12 * 2^11 = 24576 Hz
    // maps to x = w. For 1000 Hz, log2(83.3) is about 6.38, so the handle sits at about 0.58 w.
    const float expectedX = (float) (std::log2 ((double) frequency / 12.0) * w / 11.0);
    // Resonance maps onto the -24..+24 dB height. For 6 dB, y = h - h * 30/48 = 0.375 h.
    const float expectedY = h - h / 48.0f * (resonance + 24.0f);

    const auto centre = view.getHandleCentre (0);
    EXPECT_NEAR (centre.x, expectedX, 0.01f);
    EXPECT_NEAR (centre.y, expectedY, 0.01f);
    // The stored handle coordinates are the truncated integer forms of the exact centre.
    EXPECT_EQ (view.firstHandleX.load(), (int) expectedX);
    EXPECT_EQ (view.firstHandleY.load(), (int) expectedY);

    const auto image = UITest::writeSnapshot (*filter, "sidechain_filter_low_pass");
    EXPECT_FALSE (view.firstHandlePath.isEmpty());
    EXPECT_TRUE (view.secondHandlePath.isEmpty());
    EXPECT_NEAR (view.firstHandlePath.getBounds().getCentreX(), expectedX, 0.01f);

    // The drawn curve: flat well below the corner, raised by the resonance at it, falling well above it.
    EXPECT_NEAR (drawnLevelAt (view, 50.0f), 0.0f, 0.1f);
    EXPECT_NEAR (drawnLevelAt (view, frequency), resonance, 0.5f);
    // 8 kHz is three octaves above the corner, deep in the low-pass slope.
    EXPECT_LT (drawnLevelAt (view, 8000.0f), -20.0f);

    // In the picture: white at 0 dB in the 50 Hz column, nothing white there at 8 kHz.
    const auto columnOf = [&] (float hz) { return view.getX() + juce::roundToInt (view.frequencyToX (hz)); };
    const auto middle = view.getY() + view.getHeight() / 2;
    EXPECT_TRUE (UITest::anyNear (image, { columnOf (50.0f), middle - 2, 1, 5 }, juce::Colours::white, 40));
    // At 8 kHz the curve lies far below the middle row, so no white pixel may appear there.
    EXPECT_FALSE (UITest::anyNear (image, { columnOf (8000.0f), middle - 2, 1, 5 }, juce::Colours::white, 40));

    // The label must match the static formatter fed the same frequency and resonance.
    EXPECT_EQ (view.firstValueLabel->getText(), DoubleFilterView::formatValueLabel (frequency, resonance));
}

TEST_F (FilterDisplayTest, AxisUsesFloatingPointDivision)
{
    // With fewer than 11 columns, integer division of the width by 11 would be 0. The asserts
    // below make sure the view really is that narrow.
    auto filter = makeFilter ({ 0, 0, 14, 60 });   // a view narrower than 11 px after the margins
    ASSERT_NE (filter, nullptr);
    auto& view = *filter->view;
    ASSERT_LT (view.getWidth(), 11);
    ASSERT_GT (view.getWidth(), 0);

    // Every column a different frequency: no staircase, no division by zero.
    for (int i = 1; i < view.getWidth(); ++i)
        EXPECT_GT (view.frequencyOfColumn (i), view.frequencyOfColumn (i - 1));

    // The right edge, column w, must land exactly on the axis top of 12 * 2^11 = 24576 Hz.
    EXPECT_NEAR (view.frequencyOfColumn (view.getWidth()), 12.0 * std::pow (2.0, 11.0), 1.0e-6);
    UITest::writeSnapshot (*filter, "sidechain_filter_narrow");
}

TEST_F (FilterDisplayTest, LabelsAndValueTexts)
{
    // Frequency is shown in whole hertz and level with one decimal. 0.04 dB rounds to 0.0.
    EXPECT_EQ (DoubleFilterView::formatValueLabel (12000.0f, -3.0f), "12000 Hz\n-3.0 dB");
    EXPECT_EQ (DoubleFilterView::formatValueLabel (21000.0f, 0.04f), "21000 Hz\n0.0 dB");
}

TEST_F (FilterDisplayTest, DragMovesTheNearerHandleAsOneGesture)
{
    auto filter = makeFilter();
    ASSERT_NE (filter, nullptr);
    auto& view = *filter->view;
    setFilters (true, true);
    processor.setPlainValue ("SidechainLowPassFrequency", 5000.0f);
    // The handles are far apart (5 kHz against 100 Hz), so a press on the low-pass centre is
    // unambiguously nearer that handle.
    processor.setPlainValue ("SidechainHighPassFrequency", 100.0f);
    tick (*filter);

    GestureRecorder lowPass (processor.hostParameter ("SidechainLowPassFrequency"));
    GestureRecorder highPass (processor.hostParameter ("SidechainHighPassFrequency"));
    UITest::EventDriver driver (*filter);
    const auto origin = view.getBounds().getPosition().toFloat();
    // Handle centres are relative to the view; adding the view's position gives the container
    // coordinates the driver expects.
    const auto lowPassHandle = origin + view.getHandleCentre (0);

    // Drag the low-pass handle to the left edge and above the top.
    driver.drag (lowPassHandle, { origin.x - 20.0f, origin.y - 20.0f });
    EXPECT_NEAR (processor.getPlainValue ("SidechainLowPassFrequency"), 20.0f, 0.01f);
    EXPECT_NEAR (processor.getPlainValue ("SidechainLowPassResonance"), 24.0f, 0.01f);
    EXPECT_NEAR (processor.getPlainValue ("SidechainHighPassFrequency"), 100.0f, 0.01f);
    // One begin and one end for the whole drag means it reached the host as one gesture. The
    // high-pass parameter received none.
    EXPECT_EQ (lowPass.begins, 1);
    EXPECT_EQ (lowPass.ends, 1);
    EXPECT_EQ (highPass.begins, 0);

    // Both off: a press moves nothing.
    setFilters (false, false);
    tick (*filter);
    const float before = processor.getPlainValue ("SidechainHighPassFrequency");
    // The press at (50, 50) lands inside the view, but with no filter enabled there is no handle
    // to grab.
    driver.drag (origin + juce::Point<float> (50.0f, 50.0f), origin + juce::Point<float> (90.0f, 20.0f));
    EXPECT_EQ (processor.getPlainValue ("SidechainHighPassFrequency"), before);
    // The dragging flag must not stay set after the release.
    EXPECT_FALSE (view.dragging);
}

TEST_F (FilterDisplayTest, SwitchesRightClickAndLayout)
{
    auto filter = makeFilter();
    ASSERT_NE (filter, nullptr);
    auto& view = *filter->view;
    ASSERT_NE (view.firstSwitch, nullptr);
    ASSERT_NE (view.secondSwitch, nullptr);
    // The first switch belongs to the low-pass filter and the second to the high-pass, which sets
    // the order of the layout check below.
    EXPECT_EQ (view.firstSwitch->lookAndFeel.onText, "LP");
    EXPECT_EQ (view.secondSwitch->lookAndFeel.onText, "HP");
    EXPECT_FALSE (view.firstSwitch->titleShown);

    // High-pass controls top left, low-pass top right.
    EXPECT_LT (view.secondSwitch->getX(), view.getWidth() / 2);
    EXPECT_GT (view.firstSwitch->getX(), view.getWidth() / 2);

    // The switch toggles its state parameter.
    const float before = processor.getPlainValue ("SidechainLowPassState");
    UITest::EventDriver driver (*filter);
    driver.click (driver.centreOf (*view.firstSwitch->button));
    EXPECT_NE (processor.getPlainValue ("SidechainLowPassState"), before);
    tick (*filter);
    // The enabled flag the view reports follows the state parameter only once the tick has run.
    EXPECT_EQ (view.isFilterEnabled (0), processor.getPlainValue ("SidechainLowPassState") != 0.0f);

    driver.rightClick (driver.centreOf (view));
    // delegate.requests records each right-click request. The last one must list two entries,
    // high-pass frequency first, with labels in upper case and spaces between the words.
    ASSERT_FALSE (delegate.requests.empty());
    ASSERT_EQ (delegate.requests.back().size(), 2u);
    EXPECT_EQ (delegate.requests.back()[0].label, "SIDECHAIN HIGH PASS FREQUENCY");
    EXPECT_EQ (delegate.requests.back()[1].label, "SIDECHAIN LOW PASS FREQUENCY");
}
