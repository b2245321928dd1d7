/*
 * Tests the XY pad container through a view that only records what reaches it. makePad builds the
 * container over AttackFactor and ReleaseFactor, hands it the fixture's delegate and gives it
 * fixed 160 x 160 bounds. attachToState must come before any parameter traffic. After it, the
 * tests check four things: that the container fills in the view's pointers, forwards only its own
 * two parameters, and repaints only on a tick. The right-click request must list the x row before
 * the y row, and destroying a pad that was never attached must not reach for a state.
 */
#include "ControlsTestSupport.h"

#include "ParameterRangeBinding.h"
#include "UIView.h"
#include "XYControlContainer.h"

#include <atomic>

using namespace ControlsTest;

namespace
{
    // The smallest pad view the template can hold: it records what reaches it.
    class RecordingPadView : public UIView
    {
    public:
        // Turns a plain value into a pad position through the range binding whose identifier
        // matches. Setting AttackFactor to its range's end gives an xPosition of 1.0, as the first
        // test checks.
        void parameterValueChanged (const juce::String& identifier, float value)
        {
            if (identifier == juce::String (xRange->identifier))
                xPosition = xRange->toPosition (value);
            else if (identifier == juce::String (yRange->identifier))
                yPosition = yRange->toPosition (value);

            // Counts every call, matched or not, so an unchanged count after an unrelated
            // parameter moves shows that the container filtered the change before calling.
            ++changes;
        }

        void updateFromParameters()
        {
            ++updates;
        }

        // exchange(false) reads and clears the flag in one step, so one change gives one repaint
        // however many ticks follow: two ticks after one change leave repaints at 1.
        void refresh()
        {
            if (dirty.exchange (false))
                ++repaints;
        }

        // Left null here and filled in by the container; the first test reads xStateParameter and
        // state after attachToState to see what was handed over.
        Parameter* xParameter = nullptr;
        Parameter* yParameter = nullptr;
        std::unique_ptr<ParameterRangeBinding> xRange, yRange;
        juce::RangedAudioParameter* xStateParameter = nullptr;
        juce::RangedAudioParameter* yStateParameter = nullptr;
        juce::AudioProcessorValueTreeState* state = nullptr;
        const std::atomic<float>* xOutput = nullptr;
        const std::atomic<float>* yOutput = nullptr;
        std::atomic<bool> dirty { false };
        std::atomic<float> xPosition { 0.0f }, yPosition { 0.0f };
        int changes = 0, updates = 0, repaints = 0;
    };

    using PadContainer = XYControlContainer<RecordingPadView>;

    class XYControlContainerTest : public ControlsFixture
    {
    protected:
        // Every test starts from a pad with a delegate set, so right-click requests land in
        // delegate.requests.
        std::unique_ptr<PadContainer> makePad()
        {
            auto pad = std::make_unique<PadContainer> (processor.parameter ("AttackFactor"), processor.parameter ("ReleaseFactor"), "Pad");
            pad->delegate = &delegate;
            pad->setBounds (0, 0, 160, 160);
            return pad;
        }
    };
}

TEST_F (XYControlContainerTest, ForwardsChangesOfItsTwoParametersOnly)
{
    auto pad = makePad();
    pad->attachToState (processor.getState());
    auto& view = *pad->view;
    EXPECT_EQ (view.updates, 1);
    EXPECT_EQ (view.xStateParameter, processor.hostParameter ("AttackFactor"));
    EXPECT_EQ (view.state, &processor.getState());
    EXPECT_TRUE (pad->hasOutput);

    const auto& range = processor.hostParameter ("AttackFactor")->getNormalisableRange();
    // range.end is the top of the host parameter's range, so the x position must come out at
    // exactly 1.0.
    processor.setPlainValue ("AttackFactor", range.end);
    EXPECT_FLOAT_EQ (view.xPosition.load(), 1.0f);
    // The parameter change alone only updates positions; painting waits for the container's tick.
    EXPECT_EQ (view.repaints, 0);   // only on the tick
    tick (*pad);
    EXPECT_EQ (view.repaints, 1);
    tick (*pad);
    EXPECT_EQ (view.repaints, 1);

    // Taken after the AttackFactor change so that only the unrelated Knee change is measured.
    const int changes = view.changes;
    processor.setPlainValue ("Knee", 3.0f);   // unrelated
    EXPECT_EQ (view.changes, changes);

    pad->setAccentColour (juce::Colours::red);
    EXPECT_EQ (view.colour, juce::Colours::red);
    pad->setInactive (true);
    EXPECT_TRUE (view.inactive);
    // The view is laid out over the container's content area, converted from float to int bounds.
    EXPECT_EQ (view.getBounds(), pad->getContentBounds().toType<int>());
}

TEST_F (XYControlContainerTest, RightClickOpensBothRowsXFirst)
{
    auto pad = makePad();
    pad->attachToState (processor.getState());
    UITest::EventDriver driver (*pad);
    // Clicks the view's centre so that the pad, not the container's margin, receives the event.
    driver.rightClick (driver.centreOf (*pad->view));
    ASSERT_EQ (delegate.requests.size(), 1u);
    ASSERT_EQ (delegate.requests[0].size(), 2u);
    EXPECT_EQ (delegate.requests[0][0].label, "ATTACK FACTOR");
    EXPECT_EQ (delegate.requests[0][1].label, "RELEASE FACTOR");
}

TEST_F (XYControlContainerTest, NeverAttachedRemovesNoListener)
{
    auto pad = makePad();
    pad.reset();   // must not touch a state it never had
    SUCCEED();
}
