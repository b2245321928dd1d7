/*
 * Drives XY pad containers with synthetic mouse events through UITest::EventDriver and HeldMouse.
 * The tests then check the view's 0..1 positions, the parameters' plain values, host gesture
 * counts, undo history and the delegate's context-menu requests. Every pad controls LowBandInput
 * on x and LowBandOutput on y. The midi pad can take SidechainListen as its hold switch. Some
 * tests change parameters from the processor side, or from another thread, to show that the view
 * applies them only on its next tick.
 */
#include "ToolkitTestSupport.h"

#include "DesignScale.h"
#include "XYControlView.h"
#include "XYMidiContainer.h"

#include <thread>

using namespace ToolkitTest;

namespace
{
    using PlainPad = XYControlContainer<XYControlView>;

    class XYPadTest : public ToolkitFixture
    {
    protected:
        std::unique_ptr<PlainPad> makePlainPad()
        {
            return buildAs<PlainPad> (xyControlContainer, "LowBandInput", { "LowBandOutput" });
        }

        // withHold decides whether SidechainListen is passed, and so whether the pad gets a hold
        // switch at all.
        std::unique_ptr<XYMidiContainer> makeMidiPad (bool withHold = true)
        {
            return buildAs<XYMidiContainer> (xyMidiContainer, "LowBandInput",
                                             withHold ? std::vector<std::string> { "LowBandOutput", "SidechainListen" }
                                                      : std::vector<std::string> { "LowBandOutput" });
        }
    };
}

TEST_F (XYPadTest, DragSetsBothParametersAndClampsOutsideThePad)
{
    // One drag from the pad's centre to an end point, with the positions the view should report
    // afterwards.
    struct DragCase
    {
        const char* name;
        float fx, fy;            // end of the drag, as fractions of the pad (outside beyond 0..1)
        // y is flipped against the screen: fy 0.25 (near the top) gives a y position of 0.75.
        // Points beyond the pad clamp to 0 or 1.
        float expectedX, expectedY;   // positions 0..1
    };

    const DragCase cases[] = {
        { "inside",              0.25f, 0.25f, 0.25f, 0.75f },
        { "top-right corner",    1.0f,  0.0f,  1.0f,  1.0f },
        { "far beyond top-right", 1.8f, -0.6f, 1.0f,  1.0f },
        { "far beyond bottom-left", -0.5f, 1.7f, 0.0f, 0.0f },
    };

    auto pad = makePlainPad();
    auto& view = *pad->view;
    view.hold = true;   // keep the end of the drag to read it back
    UITest::EventDriver driver (*pad);
    // Maps a 0..1 position onto a parameter's plain range. With −24..24, position 0.25 gives −24 +
    // 0.25 × 48 = −12.
    const auto range = [this] (const char* id, float position) { return minimumOf (id) + position * (maximumOf (id) - minimumOf (id)); };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every drag starts at the centre, so each case is independent of the previous end point,
        // since hold keeps it.
        driver.drag (pointIn (*pad, view, 0.5f, 0.5f), pointIn (*pad, view, c.fx, c.fy));
        EXPECT_NEAR (view.xPosition.load(), c.expectedX, 0.01f);
        EXPECT_NEAR (view.yPosition.load(), c.expectedY, 0.01f);
        // A tolerance of 0.3 plain units allows for the parameter storing the nearest value its
        // range can hold.
        EXPECT_NEAR (value ("LowBandInput"), range ("LowBandInput", c.expectedX), 0.3f);
        EXPECT_NEAR (value ("LowBandOutput"), range ("LowBandOutput", c.expectedY), 0.3f);
    }
}

TEST_F (XYPadTest, PlainPadReturnsToTheMinimumsOnReleaseUnlessHeld)
{
    auto pad = makePlainPad();
    auto& view = *pad->view;
    UITest::EventDriver driver (*pad);

    HeldMouse mouse (driver);
    // The press and the move happen before release, so the values can be read mid-drag: x 0.75
    // gives −24 + 0.75 × 48 = 12.
    mouse.press (pointIn (*pad, view, 0.8f, 0.2f));
    mouse.moveTo (pointIn (*pad, view, 0.75f, 0.25f));
    EXPECT_NEAR (value ("LowBandInput"), 12.0f, 0.5f);
    EXPECT_TRUE (view.dragging);
    mouse.release (pointIn (*pad, view, 0.75f, 0.25f));
    // Without hold, releasing sends both parameters to their minimums and the x position to 0.
    EXPECT_FLOAT_EQ (value ("LowBandInput"), minimumOf ("LowBandInput"));
    EXPECT_FLOAT_EQ (value ("LowBandOutput"), minimumOf ("LowBandOutput"));
    EXPECT_FLOAT_EQ (view.xPosition.load(), 0.0f);
    EXPECT_FALSE (view.dragging);

    view.hold = true;
    // With hold on, the drag's end point stays. The top-left fraction 0.25 flips to y 0.75, which
    // is also 12.
    driver.drag (pointIn (*pad, view, 0.5f, 0.5f), pointIn (*pad, view, 0.75f, 0.25f));
    EXPECT_NEAR (value ("LowBandInput"), 12.0f, 0.5f);
    EXPECT_NEAR (value ("LowBandOutput"), 12.0f, 0.5f);
}

TEST_F (XYPadTest, EachDragIsOneUndoStepAndOneGesturePerParameter)
{
    auto pad = makePlainPad();
    auto& view = *pad->view;
    view.hold = true;
    // settle and clearing the history leave only the drag as an undoable step.
    settle();
    processor.getState().undoManager->clearUndoHistory();
    // Counts the host-side gesture begins and ends and the value changes of each parameter.
    HostChangeCounter x (processor.hostParameter ("LowBandInput"));
    HostChangeCounter y (processor.hostParameter ("LowBandOutput"));

    UITest::EventDriver driver (*pad);
    driver.drag (pointIn (*pad, view, 0.1f, 0.9f), pointIn (*pad, view, 0.9f, 0.1f), 10);
    EXPECT_EQ (x.begins, 1);
    EXPECT_EQ (x.ends, 1);
    EXPECT_EQ (y.begins, 1);
    EXPECT_EQ (y.ends, 1);
    // More than two value changes inside a single gesture show the intermediate positions reach
    // the host during the drag.
    EXPECT_GT (x.valueChanges, 2);
    // The drag ends at x 0.9, which maps to −24 + 0.9 × 48 = 19.2, above 15.
    EXPECT_GT (value ("LowBandInput"), 15.0f);

    // One undo returns both parameters to their starting value of 0, and no further step remains.
    undo();
    EXPECT_FLOAT_EQ (value ("LowBandInput"), 0.0f);
    EXPECT_FLOAT_EQ (value ("LowBandOutput"), 0.0f);
    EXPECT_FALSE (processor.getState().undoManager->canUndo());
}

TEST_F (XYPadTest, RightClicksReachTheContainerAndNeverMoveThePad)
{
    auto pad = makePlainPad();
    UITest::EventDriver driver (*pad);

    driver.rightClick (pointIn (*pad, *pad->view, 0.9f, 0.1f));
    // A point in the container's own title area, outside the pad view.
    driver.rightClick ({ 2.0f, 2.0f });   // the container's own title area

    // Both clicks, on the view and on the title, must reach the delegate as menu requests.
    ASSERT_EQ (delegate.requests.size(), 2u);

    for (const auto& request : delegate.requests)
    {
        ASSERT_EQ (request.size(), 2u);
        // Labels are the parameter identifiers split into words and uppercased.
        EXPECT_EQ (request[0].label, "LOW BAND INPUT");
        EXPECT_EQ (request[0].parameter, processor.parameter ("LowBandInput"));
        EXPECT_EQ (request[1].label, "LOW BAND OUTPUT");
    }

    // Right clicks must not write the parameter, which is still at its default of 0.
    EXPECT_FLOAT_EQ (value ("LowBandInput"), 0.0f);
}

TEST_F (XYPadTest, HostChangesMoveTheHandleOnTheNextTickAndTheHandleStaysInside)
{
    auto pad = makePlainPad();
    auto& view = *pad->view;
    EXPECT_FLOAT_EQ (view.xPosition.load(), 0.5f);   // 0 dB in -24 .. 24

    // The view's positions follow at once. y at −24 gives position 0, which is drawn at the
    // bottom, as the handle check below shows.
    processor.setPlainValue ("LowBandInput", 24.0f);
    processor.setPlainValue ("LowBandOutput", -24.0f);
    EXPECT_FLOAT_EQ (view.xPosition.load(), 1.0f);
    // dirty marks a change waiting for repaint; the tick clears it.
    EXPECT_TRUE (view.dirty.load());
    tick (*pad);
    EXPECT_FALSE (view.dirty.load());

    // At the corners the handle's centre stays a radius inside the edges; it grows under the mouse.
    const auto r = 0.5f * view.getHandleDiameter();
    // The handle's radius is 6 line thicknesses, so it sits at most a radius from each edge. Under
    // the mouse the diameter is 14 thicknesses, a radius of 7.
    EXPECT_FLOAT_EQ (r, 6.0f * getLineThickness());
    EXPECT_FLOAT_EQ (view.getHandleCentre().x, (float) view.getWidth() - r);
    EXPECT_FLOAT_EQ (view.getHandleCentre().y, (float) view.getHeight() - r);
    view.mouseOver = true;
    EXPECT_FLOAT_EQ (view.getHandleDiameter(), 14.0f * getLineThickness());
}

TEST_F (XYPadTest, MidiPadSpringsBackToTheCentreUnlessHoldIsOn)
{
    auto pad = makeMidiPad();
    auto& view = *pad->view;
    UITest::EventDriver driver (*pad);
    // Without hold, a release springs the midi pad back to the centre, where both parameters read
    // 0 dB.
    ASSERT_FALSE (view.hold.load());   // SidechainListen is off by default

    driver.drag (pointIn (*pad, view, 0.5f, 0.5f), pointIn (*pad, view, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ (value ("LowBandInput"), 0.0f);
    EXPECT_FLOAT_EQ (value ("LowBandOutput"), 0.0f);

    processor.setPlainValue ("SidechainListen", 1.0f);
    EXPECT_TRUE (view.hold.load());
    driver.drag (pointIn (*pad, view, 0.5f, 0.5f), pointIn (*pad, view, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ (value ("LowBandInput"), 24.0f);
    EXPECT_FLOAT_EQ (value ("LowBandOutput"), 24.0f);

    // HOLD switched off by the user: the pad returns to the centre at once, in the switch's undo step.
    processor.setPlainValue ("SidechainListen", 1.0f);
    tick (*pad);
    settle();
    processor.getState().undoManager->clearUndoHistory();
    // Switching hold off re-centres the pad in the same undo step, so a single undo restores both
    // the switch and the corner position.
    driver.click (driver.centreOf (*pad->holdContainer->button));
    EXPECT_FLOAT_EQ (value ("SidechainListen"), 0.0f);
    EXPECT_FLOAT_EQ (value ("LowBandInput"), 0.0f);
    EXPECT_FLOAT_EQ (value ("LowBandOutput"), 0.0f);

    undo();
    EXPECT_FLOAT_EQ (value ("SidechainListen"), 1.0f);
    EXPECT_FLOAT_EQ (value ("LowBandInput"), 24.0f);
}

TEST_F (XYPadTest, HoldSwitchedOffByTheHostReCentresThePadAtTheNextTick)
{
    // Hold is on before the pad is built, so the drag to the corner below is kept.
    processor.setPlainValue ("SidechainListen", 1.0f);
    auto pad = makeMidiPad();
    auto& view = *pad->view;
    UITest::EventDriver driver (*pad);
    driver.drag (pointIn (*pad, view, 0.5f, 0.5f), pointIn (*pad, view, 1.0f, 0.0f));
    ASSERT_FLOAT_EQ (value ("LowBandInput"), 24.0f);
    tick (*pad);

    // From another thread, as host automation arrives: the listener only takes note.
    std::thread host ([this] { processor.setPlainValue ("SidechainListen", 0.0f); });
    host.join();
    EXPECT_FALSE (view.hold.load());
    EXPECT_FLOAT_EQ (value ("LowBandInput"), 24.0f);
    EXPECT_FLOAT_EQ (view.xPosition.load(), 1.0f);

    // This tick applies the pending re-centre, writing 0 to both parameters.
    tick (*pad);
    EXPECT_FLOAT_EQ (value ("LowBandInput"), 0.0f);
    EXPECT_FLOAT_EQ (value ("LowBandOutput"), 0.0f);
    const auto image = UITest::writeSnapshot (*pad, "toolkit-xy-midi-hold-off-by-host");
    const auto centre = pointIn (*pad, view, 0.5f, 0.5f).toInt();
    // A point 8 pixels in from the view's top-right corner, where the handle sat before.
    const auto corner = pad->getLocalPoint (&view, juce::Point<int> (view.getWidth() - 8, 8));
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (centre.x, centre.y), view.colour, 10)) << "the handle is back in the middle";
    EXPECT_FALSE (UITest::isNear (image.getPixelAt (corner.x, corner.y), view.colour, 40)) << "and no longer in the corner";

    // HOLD off and on again between two ticks: the pad stays where it was let go.
    processor.setPlainValue ("SidechainListen", 1.0f);
    driver.drag (pointIn (*pad, view, 0.5f, 0.5f), pointIn (*pad, view, 1.0f, 0.0f));
    processor.setPlainValue ("SidechainListen", 0.0f);
    processor.setPlainValue ("SidechainListen", 1.0f);
    tick (*pad);
    EXPECT_FLOAT_EQ (value ("LowBandInput"), 24.0f);
}

TEST_F (XYPadTest, OpeningTheMidiPadWritesNoParameter)
{
    processor.setPlainValue ("LowBandInput", 7.0f);
    HostChangeCounter x (processor.hostParameter ("LowBandInput"));
    HostChangeCounter y (processor.hostParameter ("LowBandOutput"));

    auto pad = makeMidiPad();
    // Three ticks after opening must still send no value change to the host, leaving the preset
    // value of 7.
    tick (*pad, 3);

    EXPECT_EQ (x.valueChanges + y.valueChanges, 0);
    EXPECT_FLOAT_EQ (value ("LowBandInput"), 7.0f);
}

TEST_F (XYPadTest, MidiPadWithoutHoldParameterKeepsWhereItIsReleased)
{
    // Without a hold parameter the pad has no spring-back, so a release keeps the corner values.
    auto pad = makeMidiPad (false);
    auto& view = *pad->view;
    UITest::EventDriver driver (*pad);
    driver.drag (pointIn (*pad, view, 0.5f, 0.5f), pointIn (*pad, view, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ (value ("LowBandInput"), 24.0f);
    EXPECT_FLOAT_EQ (value ("LowBandOutput"), 24.0f);
}

TEST_F (XYPadTest, HoldSwitchSitsUntitledOverTheBottomRightCorner)
{
    auto pad = makeMidiPad();
    const auto content = pad->getContentBounds();
    const auto bounds = pad->holdContainer->getBounds();

    EXPECT_FALSE (pad->holdContainer->titleShown);
    // The switch takes 10% of the content width and 15% of its height, truncated to whole pixels.
    EXPECT_EQ (bounds.getWidth(), (int) (0.1f * content.getWidth()));
    EXPECT_EQ (bounds.getHeight(), (int) (0.15f * content.getHeight()));
    // Its right and bottom edges line up with the content's within 2 pixels.
    EXPECT_NEAR ((float) bounds.getRight(), content.getRight(), 2.0f);
    EXPECT_NEAR ((float) bounds.getBottom(), content.getBottom(), 2.0f);

    // A right click on the switch lists the pad's two parameters only.
    UITest::EventDriver driver (*pad);
    // A right click on the hold switch is answered with the pad's menu, not one for
    // SidechainListen.
    driver.rightClick (driver.centreOf (*pad->holdContainer));
    ASSERT_EQ (delegate.requests.size(), 1u);
    ASSERT_EQ (delegate.requests[0].size(), 2u);
    EXPECT_EQ (delegate.requests[0][1].label, "LOW BAND OUTPUT");
}
