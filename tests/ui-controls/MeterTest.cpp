/*
 * Tests for the peak meter. The static checks map published values to an unlit fraction and lay
 * out bar columns and rectangles, plain and inverted, with one or two bars. The container checks
 * drive processor.publish and then tick, using frameCount to count repaints. Published values
 * appear to be dBFS plus 100, so 80 is -20 dBFS.
 */
#include "ControlsTestSupport.h"

#include "ContainerType.h"
#include "PeakMeterContainer.h"

#include <cmath>
#include <limits>

using namespace ControlsTest;

namespace
{
    class MeterTest : public ControlsFixture
    {
    protected:
        std::unique_ptr<PeakMeterContainer> makeMeter (juce::Rectangle<int> size = { 0, 0, 50, 200 })
        {
            // The meter is bound to SidechainMeter with the title INPUT LEVEL, in a tall 50 by 200
            // default.
            return buildAs<PeakMeterContainer> (peakMeterContainer, "SidechainMeter", {}, {}, {}, "INPUT LEVEL", size);
        }
    };
}

TEST (PeakMeterView, LevelFractionOfPublishedValues)
{
    // The fraction falls linearly from 1 at 46.67 to 0 at 100, across 53.33 units, and is clamped
    // outside that span. 60 gives 40 / 53.33 = 0.75; 80 gives 0.375. A NaN is treated like full
    // scale.
    const std::pair<float, float> cases[] = {
        { 0.0f, 1.0f },      // before the first block: nothing published yet
        { 46.67f, 1.0f },
        { 60.0f, 0.75f },
        { 80.0f, 0.375f },   // -20 dBFS
        { 100.0f, 0.0f },    // 0 dBFS
        { 120.0f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (PeakMeterView::levelFraction (c.first), c.second, 1.0e-3f) << c.first;
}

TEST (PeakMeterView, BarsHangFromTheTopOrStandInvertedOnTheBottom)
{
    PeakMeterView view;
    view.setSize (50, 200);

    const auto columns = view.getBarColumns();
    ASSERT_EQ (columns.size(), 1u);
    // At width 50 the single column starts 10 px in and is 30 px wide. At width 51 the extra pixel
    // leaves the column unchanged.
    EXPECT_EQ (columns[0].getStart(), 10);
    EXPECT_EQ (columns[0].getLength(), 30);

    view.setSize (51, 200);
    EXPECT_EQ (view.getBarColumns()[0].getStart(), 10);
    EXPECT_EQ (view.getBarColumns()[0].getLength(), 30);

    // Published value, expected bar top and height (plain and inverted).
    struct Case { float published; float top, height, invertedTop, invertedHeight; };
    // The plain bar hangs from the top with height fraction * 200, which covers the unlit part.
    // The inverted bar starts there and fills to the bottom. For 80: 0.375 * 200 = 75, so the
    // inverted bar's top is 75 and its height is 125.
    const Case cases[] = {
        { 0.0f,   0.0f, 200.0f, 200.0f, 0.0f },     // silence: full from the top; an empty level meter
        { 80.0f,  0.0f,  75.0f,  75.0f, 125.0f },
        { 100.0f, 0.0f,   0.0f,   0.0f, 200.0f },   // 0 dBFS: a full level meter
        { std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f, 200.0f },
    };

    for (const auto& c : cases)
    {
        view.inverted = false;
        auto bar = view.getBarRectangle (c.published, 10, 30);
        EXPECT_FLOAT_EQ (bar.getY(), c.top) << c.published;
        EXPECT_FLOAT_EQ (bar.getHeight(), c.height) << c.published;

        view.inverted = true;
        bar = view.getBarRectangle (c.published, 10, 30);
        EXPECT_FLOAT_EQ (bar.getY(), c.invertedTop) << c.published;
        EXPECT_FLOAT_EQ (bar.getHeight(), c.invertedHeight) << c.published;
        // Whatever the level, the inverted bar always reaches the bottom edge.
        EXPECT_FLOAT_EQ (bar.getBottom(), 200.0f);
    }

    view.twoBars = true;
    const auto two = view.getBarColumns();
    ASSERT_EQ (two.size(), 2u);
    // Two bars split the width into equal columns that do not overlap.
    EXPECT_LE (two[0].getEnd(), two[1].getStart());
    EXPECT_EQ (two[0].getLength(), two[1].getLength());
}

TEST_F (MeterTest, RepaintsOnlyWhenThePublishedValueChanges)
{
    auto meter = makeMeter();
    ASSERT_NE (meter, nullptr);
    ASSERT_NE (meter->view->publishedValues, nullptr);
    EXPECT_TRUE (meter->hasOutput);

    const int index = processor.indexOf ("SidechainMeter");
    // The count is read as a baseline because building and the first tick may already have
    // painted.
    const int start = meter->view->frameCount;

    tick (*meter, 5);   // nothing published since the first tick
    EXPECT_EQ (meter->view->frameCount, start);

    processor.publish (index, { 80.0f, 80.0f });
    // Five ticks after one publish give exactly one repaint: only the first tick sees a new value.
    tick (*meter, 5);
    EXPECT_EQ (meter->view->frameCount, start + 1);

    processor.publish (index, { 60.0f, 80.0f });
    tick (*meter);
    EXPECT_EQ (meter->view->frameCount, start + 2);

    // A NaN repaints on every tick.
    processor.publish (index, { std::numeric_limits<float>::quiet_NaN(), 80.0f });
    tick (*meter, 3);
    // A NaN compares unequal even to itself, so each of the 3 ticks counts as a change.
    EXPECT_EQ (meter->view->frameCount, start + 5);
}

TEST_F (MeterTest, TwoBarsFollowBothChannels)
{
    auto meter = makeMeter ({ 0, 0, 60, 200 });
    ASSERT_NE (meter, nullptr);
    meter->view->twoBars = true;
    meter->view->inverted = true;

    const int index = processor.indexOf ("SidechainMeter");
    processor.publish (index, { 100.0f, 0.0f });   // left at 0 dBFS, right silent
    tick (*meter);
    const int frames = meter->view->frameCount;

    // A change in the second channel alone is enough to trigger a repaint.
    processor.publish (index, { 100.0f, 80.0f });  // only the second channel moves
    tick (*meter);
    EXPECT_EQ (meter->view->frameCount, frames + 1);

    const auto image = UITest::writeSnapshot (*meter, "sidechain_meter_two_bars");
    const auto area = meter->view->getBounds();
    const auto columns = meter->view->getBarColumns();
    const int leftX = area.getX() + columns[0].getStart() + columns[0].getLength() / 2;
    const int rightX = area.getX() + columns[1].getStart() + columns[1].getLength() / 2;
    const int nearTop = area.getY() + 3, nearBottom = area.getBottom() - 3;
    const auto accent = juce::Colour (0xff00b8f8);

    // Inverted at 100, the left bar is lit from top to bottom.
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (leftX, nearTop), accent, 12));     // full
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (leftX, nearBottom), accent, 12));
    // The right bar at 80 leaves its top 75 px unlit, so only the pixel near the bottom shows the
    // accent colour.
    EXPECT_FALSE (UITest::isNear (image.getPixelAt (rightX, nearTop), accent, 12));   // -20 dBFS: 5/8 high
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (rightX, nearBottom), accent, 12));
}
