/*
 * Tests for several small containers: bit-flag groups that map a float parameter onto toggle
 * buttons, an on/off grid with an odd last entry, the LED lamp in decay and plain modes, a simple
 * button that only reports to a delegate, and the frames around the oscilloscope and compressor
 * views. Each test builds through the fixture, drives mouse input with an event driver, advances
 * the containers with tick and reads parameter values back from the processor.
 */
#include "ToolkitTestSupport.h"

#include "BitFlagsContainer.h"
#include "BitFlagsGroupContainer.h"
#include "CompressorViewContainer.h"
#include "DesignScale.h"
#include "LEDContainer.h"
#include "MultiOscilloscopeContainer.h"
#include "OnOffGroupContainer.h"
#include "SimpleButtonContainer.h"

using namespace ToolkitTest;

namespace
{
    class SmallContainersTest : public ToolkitFixture
    {
    protected:
        // DryWet (0 .. 100, a float) holds six bits: a whole-number value in a float parameter.
        std::unique_ptr<BitFlagsGroupContainer> makeBitFlags()
        {
            // Six labels are given, but the number of buttons comes from the parameter's maximum.
            return buildAs<BitFlagsGroupContainer> (bitFlagsGroupContainer, "DryWet", {}, { "A", "B", "C", "D", "E", "F" });
        }

        // Counts the clicks a SimpleButtonContainer reports.
        class CountingDelegate : public SimpleButtonContainerDelegate
        {
        public:
            void simpleButtonClicked (SimpleButtonContainer*) override  { ++clicks; }
            int clicks = 0;
        };

        // Counts paints so a test can tell whether a tick caused a repaint.
        class PaintCountingLEDView : public LEDView
        {
        public:
            void paint (juce::Graphics& g) override  { ++paints; LEDView::paint (g); }
            int paints = 0;
        };
    };
}

TEST_F (SmallContainersTest, BitFlagsFollowAndWriteTheirBits)
{
    struct BitCase { float maximum; int buttons; };
    // The counts fit floor (log2 (maximum + 1)): a bit is offered only when all bits together fit
    // under the maximum, so 6 gives 2 (three bits need 7), 100 gives 6 and 0.5 gives none.
    for (const auto& c : { BitCase { 7.0f, 3 }, BitCase { 6.0f, 2 }, BitCase { 15.0f, 4 }, BitCase { 0.0f, 0 },
                           BitCase { 0.5f, 0 }, BitCase { 100.0f, 6 } })
        EXPECT_EQ (BitFlagsGroupContainer::bitCountFor (c.maximum), c.buttons) << c.maximum;

    // 4.6 counts as 5 for the buttons; a click works from 4.
    EXPECT_TRUE (BitFlagsContainer::hasBit (4.6f, 1));
    // The second argument is a mask: 4.6 rounds to 5 = 0b101, which has mask 1 set, while 4.4
    // rounds to 4 = 0b100.
    EXPECT_FALSE (BitFlagsContainer::hasBit (4.4f, 1));
    // Writing truncates first: 4.6 becomes 4, and 4 | 2 = 6; clearing mask 2 from 7 gives 5.
    EXPECT_EQ (BitFlagsContainer::withBit (4.6f, 2, true), 6);
    EXPECT_EQ (BitFlagsContainer::withBit (7.0f, 2, false), 5);

    processor.setPlainValue ("DryWet", 5.0f);
    auto group = makeBitFlags();
    ASSERT_EQ (group->buttons.size(), 6u);
    EXPECT_EQ (group->boundParameter, processor.hostParameter ("DryWet"));

    const auto isOn = [&] (size_t i) { return dynamic_cast<BitFlagsContainer&> (*group->buttons[i]).button->getToggleState(); };
    tick (*group);
    // 5 = 0b101 lights buttons 0 and 2; button 3 carries mask 8.
    EXPECT_TRUE (isOn (0));
    EXPECT_FALSE (isOn (1));
    EXPECT_TRUE (isOn (2));
    EXPECT_EQ (dynamic_cast<BitFlagsContainer&> (*group->buttons[3]).bitMask, 8);

    settle();
    processor.getState().undoManager->clearUndoHistory();
    UITest::EventDriver driver (*group);
    auto& second = dynamic_cast<BitFlagsContainer&> (*group->buttons[1]);
    driver.click (driver.centreOf (*second.button));
    // Setting mask 2 on 5 gives 7.
    EXPECT_FLOAT_EQ (value ("DryWet"), 7.0f);
    tick (*group);
    EXPECT_TRUE (isOn (1));

    settle();   // the value tree takes the first click before the second one's undo step begins
    driver.click (driver.centreOf (*dynamic_cast<BitFlagsContainer&> (*group->buttons[0]).button));
    // Clearing mask 1 from 7 gives 6.
    EXPECT_FLOAT_EQ (value ("DryWet"), 6.0f);

    // Undo reverts only the second click.
    undo();
    EXPECT_FLOAT_EQ (value ("DryWet"), 7.0f);
}

TEST_F (SmallContainersTest, BitFlagsAllOrNoneThroughASimpleButton)
{
    auto group = makeBitFlags();
    processor.setPlainValue ("DryWet", 100.0f);
    // From a nonzero value the all-or-none action clears to 0; from 0 it writes 100, the
    // parameter's maximum, not the six-bit total of 63.
    group->simpleButtonClicked (nullptr);
    EXPECT_FLOAT_EQ (value ("DryWet"), 0.0f);
    group->simpleButtonClicked (nullptr);
    EXPECT_FLOAT_EQ (value ("DryWet"), 100.0f);
}

TEST_F (SmallContainersTest, GroupsWithoutBitsBuildEmptyAndLayOutNothing)
{
    // SidechainListen is a boolean: maximum 1, one bit. A display entry gives no parameter at all.
    auto one = buildAs<BitFlagsGroupContainer> (bitFlagsGroupContainer, "SidechainListen", {}, {});
    EXPECT_EQ (one->buttons.size(), 1u);

    auto none = builder.build (processor.entry ("SidechainMeter"), "", bitFlagsGroupContainer, {}, {}, {});
    auto& empty = dynamic_cast<BitFlagsGroupContainer&> (*none);
    EXPECT_TRUE (empty.buttons.empty());
    empty.attachToState (processor.getState());
    empty.setBounds (0, 0, 100, 80);
    // With no buttons the layout yields no rectangles, and the tick still has to run without
    // error.
    EXPECT_TRUE (empty.computeEntryBounds().empty());
    tick (empty);
}

TEST_F (SmallContainersTest, OnOffGridSpansItsLastOddEntryAcrossTheRow)
{
    auto group = buildAs<OnOffGroupContainer> (onOffGroupContainer, "LowBandMute", { "MidBandMute", "HighBandMute" },
                                               { "LOW", "MID" }, {}, "", { 0, 0, 200, 120 });
    ASSERT_EQ (group->buttons.size(), 3u);
    const auto bounds = group->computeEntryBounds();
    ASSERT_EQ (bounds.size(), 3u);

    EXPECT_EQ (bounds[0].getY(), bounds[1].getY());
    EXPECT_GT (bounds[1].getX(), bounds[0].getRight() - 1);
    EXPECT_GT (bounds[2].getY(), bounds[0].getBottom() - 1);
    EXPECT_EQ (bounds[2].getX(), bounds[0].getX());
    // The spanning entry covers both columns plus the gap between them, hence the tolerance of two
    // margin units.
    EXPECT_NEAR (bounds[2].getWidth(), bounds[0].getWidth() * 2, 2 * DesignScale::getMarginUnit() + 1);
    EXPECT_EQ (group->buttons[2]->getBounds(), bounds[2]);

    // Each button is bound to its own parameter, without title or margins; the third has no label.
    auto& third = dynamic_cast<OnOffContainer&> (*group->buttons[2]);
    EXPECT_EQ (third.parameter, processor.entry ("HighBandMute"));
    EXPECT_FALSE (third.titleShown);
    EXPECT_EQ (third.button->getBounds(), third.getLocalBounds());
    // With two labels for three buttons, the third falls back to "ON".
    EXPECT_EQ (third.lookAndFeel.onText, "ON");
    EXPECT_EQ (dynamic_cast<OnOffContainer&> (*group->buttons[1]).lookAndFeel.onText, "MID");

    UITest::EventDriver driver (*group);
    driver.click (driver.centreOf (*third.button));
    EXPECT_FLOAT_EQ (value ("HighBandMute"), 1.0f);
    // The click writes only the third button's own parameter.
    EXPECT_FLOAT_EQ (value ("LowBandMute"), 0.0f);

    // A four-entry group gives every entry one cell.
    auto even = buildAs<OnOffGroupContainer> (onOffGroupContainer, "LowBandMute", { "MidBandMute", "HighBandMute", "LowBandSolo" });
    const auto evenBounds = even->computeEntryBounds();
    // Four entries fill two full rows, so the last cell is no wider than the first.
    EXPECT_EQ (evenBounds[3].getWidth(), evenBounds[0].getWidth());
}

TEST_F (SmallContainersTest, LampDecaysAfterAPulseAndClearsTheSlot)
{
    auto led = buildAs<LEDContainer> (ledContainer, "SidechainMeter");
    auto& view = *led->view;
    ASSERT_NE (view.source, nullptr);
    // In decay mode the lamp takes each published pulse and fades it over the following ticks.
    view.decayMode = true;

    processor.publish (processor.indexOf ("SidechainMeter"), { 1.0f });
    // Level after each tick: the pulse at full strength, falling to 0 by the fourth tick and
    // staying there.
    const float expected[] = { 1.0f, 0.88f, 0.5198f, 0.0f, 0.0f };

    for (auto level : expected)
    {
        tick (*led);
        EXPECT_NEAR (view.level, level, 1.0e-3f);
        EXPECT_FLOAT_EQ (view.source[0], 0.0f);   // each pulse shows once
    }

    // Level 0 still shows a dim lamp at 0x66; negative levels give full transparency.
    EXPECT_EQ (LEDView::alphaForLevel (0.0f), 0x66);
    EXPECT_EQ (LEDView::alphaForLevel (1.0f), 0xff);
    EXPECT_EQ (LEDView::alphaForLevel (-3.0f), 0);
}

TEST_F (SmallContainersTest, LampInPlainModeRepaintsOnlyForChanges)
{
    auto led = buildAs<LEDContainer> (ledContainer, "SidechainMeter");
    auto counting = std::make_unique<PaintCountingLEDView>();
    // The counting view shares the original's source slot, then replaces it as the container's
    // view and is laid out by resized.
    counting->source = led->view->source;
    led->addAndMakeVisible (*counting);
    led->view = std::move (counting);
    led->resized();
    auto& view = dynamic_cast<PaintCountingLEDView&> (*led->view);

    UITest::EventDriver driver (*led);
    // Pending paints run first, so the count starts from a settled state.
    UITest::pumpMessages (100);
    const int before = view.paints;

    processor.publish (processor.indexOf ("SidechainMeter"), { 0.5f });
    tick (*led);
    UITest::pumpMessages (100);
    const int afterChange = view.paints;
    EXPECT_GT (afterChange, before);
    EXPECT_FLOAT_EQ (view.level, 0.5f);
    EXPECT_FLOAT_EQ (view.source[0], 0.5f);   // plain mode leaves the slot alone

    tick (*led, 3);
    UITest::pumpMessages (100);
    // Three ticks with no new value cause no repaint.
    EXPECT_EQ (view.paints, afterChange);
}

TEST_F (SmallContainersTest, LampOnAnIndexWithoutValuesStaysDark)
{
    // Knee publishes nothing.
    auto built = builder.build (processor.entry ("Knee"), "", ledContainer, {}, {}, {});
    auto& led = dynamic_cast<LEDContainer&> (*built);
    led.attachToState (processor.getState());
    // With no published values the lamp gets no source and its level stays 0.
    EXPECT_EQ (led.view->source, nullptr);
    tick (led, 2);
    EXPECT_FLOAT_EQ (led.view->level, 0.0f);
}

TEST_F (SmallContainersTest, SimpleButtonReportsClicksOnlyToADelegate)
{
    auto button = buildAs<SimpleButtonContainer> (simpleButtonContainer, "SidechainListen", {}, {}, {}, "", { 0, 0, 120, 40 });
    EXPECT_FALSE (button->titleShown);
    EXPECT_FALSE (button->hasOutput);

    UITest::EventDriver driver (*button);
    // With no delegate the click is dropped.
    driver.click (driver.centreOf (*button->button));   // no delegate: nothing happens

    CountingDelegate counting;
    button->buttonDelegate = &counting;
    driver.click (driver.centreOf (*button->button));
    EXPECT_EQ (counting.clicks, 1);
    // The click reaches the delegate but leaves SidechainListen untouched.
    EXPECT_FLOAT_EQ (value ("SidechainListen"), 0.0f);
}

TEST_F (SmallContainersTest, FramesPlaceTheirViews)
{
    auto scope = buildAs<MultiOscilloscopeContainer> (multiOscilloscopeContainer, "MultibandCompressorView");
    const auto m = DesignScale::getMarginUnit();
    EXPECT_FALSE (scope->getTitleLabel().isVisible());
    // In the default 240 x 200 frame the oscilloscope view is inset by one margin unit at the
    // sides and two at top and bottom.
    EXPECT_EQ (scope->view->getBounds(), juce::Rectangle<int> ((int) m, (int) (2 * m), (int) (240 - 2 * m), (int) (200 - 4 * m)));

    auto compressor = buildAs<CompressorViewContainer> (compressorViewContainer, "LowBandCompressorView",
                                                        { "LowBandAboveThreshold", "LowBandBelowThreshold" });
    EXPECT_EQ (compressor->view->firstParameter, processor.hostParameter ("LowBandAboveThreshold"));
    EXPECT_EQ (compressor->view->secondParameter, processor.hostParameter ("LowBandBelowThreshold"));
    // The band view publishes one value, fewer than the five the window reads: no pointers.
    EXPECT_EQ (compressor->view->thresholdValue, nullptr);
    // The compressor view fills the content area, and the tick runs with the threshold pointers
    // null.
    EXPECT_EQ (compressor->view->getBounds(), compressor->getContentBounds().toType<int>());
    tick (*compressor);
}
