/*
 * Tests for the knob, fader, on/off and radio containers, each built through buildAs on the
 * fixture's processor. They check that each control follows its parameter, immediately or after a
 * tick. Mouse input through EventDriver must reach the host as exactly one begin/end gesture and
 * undo as one step. Further checks cover layout from the container margins, label rules,
 * published-output caching on knobs and the knob's decaying indicator.
 */
#include "ControlsTestSupport.h"

#include "ContainerType.h"
#include "KnobContainer.h"
#include "OnOffContainer.h"
#include "RadioContainer.h"
#include "SliderContainer.h"

using namespace ControlsTest;

namespace
{
    class SwitchAndSliderTest : public ControlsFixture {};
}

//==============================================================================
TEST_F (SwitchAndSliderTest, FaderAndKnobFollowTheParameterAndSetItFromADrag)
{
    // Each case pairs a container type with its parameter and the slider style it must create:
    // vertical linear for the fader, rotary for the knob.
    struct Case { int type; const char* id; juce::Slider::SliderStyle style; };
    const Case cases[] = { { sliderContainer, "InputGain", juce::Slider::LinearVertical },
                           { knobContainer, "Knee", juce::Slider::RotaryHorizontalVerticalDrag } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto container = buildAs<SliderContainer> (c.type, c.id, {}, {}, {}, "", { 0, 0, 100, 160 });
        ASSERT_NE (container, nullptr);
        auto& slider = container->getSlider();
        EXPECT_EQ (slider.getSliderStyle(), c.style);

        // Host to slider.
        auto* host = processor.hostParameter (c.id);
        const auto& range = host->getNormalisableRange();
        // The target is a quarter of the way through the parameter range. The tolerance is 0.1 %
        // of the span.
        const float target = range.start + 0.25f * (range.end - range.start);
        processor.setPlainValue (c.id, target);
        // No tick runs before this check, so the slider is expected to follow the host value
        // directly.
        EXPECT_NEAR (slider.getValue(), target, 1.0e-3 * (range.end - range.start));

        // A left drag moves it, as one host gesture; a right press does not.
        GestureRecorder gestures (host);
        UITest::EventDriver driver (*container);
        const auto centre = driver.centreOf (slider);
        // Dragging up 40 px must raise the value and produce exactly one begin/end pair.
        driver.drag (centre, centre.translated (0.0f, -40.0f));
        EXPECT_GT (processor.getPlainValue (c.id), target);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);

        const float afterDrag = processor.getPlainValue (c.id);
        // A right-button press followed by a release 40 px higher must leave the value untouched.
        driver.press (centre, juce::ModifierKeys::rightButtonModifier);
        driver.release (centre.translated (0.0f, -40.0f));
        EXPECT_EQ (processor.getPlainValue (c.id), afterDrag);
    }
}

TEST_F (SwitchAndSliderTest, FaderIsInsetByTheMarginsAKnobIsNot)
{
    auto fader = buildAs<SliderContainer> (sliderContainer, "InputGain", {}, {}, {}, "", { 0, 0, 100, 160 });
    auto knob = buildAs<KnobContainer> (knobContainer, "Knee", {}, {}, {}, "", { 0, 0, 100, 160 });
    ASSERT_TRUE (fader && knob);

    // The fader is narrowed by both margins and centred: x = (100 - w) / 2. The knob keeps the
    // full 100 px width and starts just below the title.
    const int w = (int) (100.0f - (fader->getLeftMargin() + fader->getRightMargin()));
    EXPECT_EQ (fader->getSlider().getWidth(), w);
    EXPECT_EQ (fader->getSlider().getX(), (100 - w) / 2);
    EXPECT_EQ (knob->getSlider().getX(), 0);
    EXPECT_EQ (knob->getSlider().getWidth(), 100);
    EXPECT_EQ (knob->getSlider().getY(), (int) knob->titleHeight);
}

TEST_F (SwitchAndSliderTest, ADragIsOneUndoStep)
{
    auto knob = buildAs<KnobContainer> (knobContainer, "Knee", {}, {}, {}, "", { 0, 0, 100, 160 });
    ASSERT_NE (knob, nullptr);
    const float before = processor.getPlainValue ("Knee");

    UITest::EventDriver driver (*knob);
    const auto centre = driver.centreOf (knob->getSlider());
    driver.drag (centre, centre.translated (0.0f, -50.0f), 12);
    // settle() runs before the value is read, so the drag has fully landed first.
    settle();
    const float afterDrag = processor.getPlainValue ("Knee");
    ASSERT_NE (afterDrag, before);

    // Undo must restore both the parameter and the slider; redo then returns the dragged value.
    undo();
    EXPECT_NEAR (processor.getPlainValue ("Knee"), before, 1.0e-4f);
    EXPECT_NEAR (knob->getSlider().getValue(), before, 1.0e-4);
    redo();
    EXPECT_NEAR (processor.getPlainValue ("Knee"), afterDrag, 1.0e-4f);
}

TEST_F (SwitchAndSliderTest, KnobPublishedValueRepaintsOnlyWhenItChanges)
{
    // Band attack publishes its effective time: the knob refreshes from it.
    auto knob = buildAs<KnobContainer> (knobContainer, "LowBandAttack");
    ASSERT_NE (knob, nullptr);
    ASSERT_TRUE (knob->hasOutput);
    ASSERT_NE (knob->outputValue, nullptr);

    const int index = processor.indexOf ("LowBandAttack");
    // Publishing 0.75 for the knob's own parameter turns the output display on and records it as
    // lastOutput.
    processor.publish (index, { 0.75f });
    tick (*knob);
    EXPECT_TRUE (knob->lookAndFeel.outputShown);
    EXPECT_FLOAT_EQ (knob->lookAndFeel.outputProportion, 0.75f);
    EXPECT_FLOAT_EQ (knob->lastOutput, 0.75f);

    // Unchanged: the cached paths survive the tick.
    knob->lookAndFeel.valuePath.addRectangle (0.0f, 0.0f, 1.0f, 1.0f);
    tick (*knob, 3);
    EXPECT_FALSE (knob->lookAndFeel.valuePath.isEmpty());

    processor.publish (index, { 0.5f });
    tick (*knob);
    EXPECT_TRUE (knob->lookAndFeel.valuePath.isEmpty());
}

TEST_F (SwitchAndSliderTest, KnobIndicatorFlashesAndDecays)
{
    // The decay is not a fixed factor: 1 drops to 0.96, but 0.96 drops to about 0.8899 rather than
    // 0.9216. A level of 0.05 snaps straight to 0.
    EXPECT_NEAR (KnobContainer::decayIndicator (1.0f, 0.0f), 0.96f, 1.0e-6f);
    EXPECT_NEAR (KnobContainer::decayIndicator (0.96f, 0.0f), 0.8899, 1.0e-3f);
    EXPECT_FLOAT_EQ (KnobContainer::decayIndicator (0.05f, 0.0f), 0.0f);

    // A display entry with one published value stands in for the indicator source; the
    // knob's own parameter publishes too (a knob refreshes only then).
    auto knob = buildAs<KnobContainer> (knobContainer, "LowBandAttack", { "LowBandCompressorView" });
    ASSERT_NE (knob, nullptr);
    ASSERT_NE (knob->displayValue, nullptr);

    // The display value is consumed on the tick that reads it. The indicator jumps to 1 and then
    // decays on the ticks that follow.
    processor.publish (processor.indexOf ("LowBandCompressorView"), { 1.0f });
    tick (*knob);
    EXPECT_FLOAT_EQ (knob->indicatorLevel, 1.0f);
    EXPECT_FLOAT_EQ (*knob->displayValue, 0.0f);   // consumed
    tick (*knob);
    EXPECT_NEAR (knob->indicatorLevel, 0.96f, 1.0e-6f);

    // Twenty more ticks are enough for the decay and the snap to zero to reach exactly 0.
    for (int i = 0; i < 20; ++i)
        tick (*knob);

    EXPECT_FLOAT_EQ (knob->indicatorLevel, 0.0f);
}

//==============================================================================
TEST_F (SwitchAndSliderTest, OnOffFollowsTheParameterAtTheHalfThreshold)
{
    // 0.5 and -0.5 count as on, while 0.49 and 0 count as off.
    EXPECT_TRUE (OnOffContainer::isOnValue (0.5f));
    EXPECT_FALSE (OnOffContainer::isOnValue (0.49f));
    EXPECT_TRUE (OnOffContainer::isOnValue (-0.5f));
    EXPECT_FALSE (OnOffContainer::isOnValue (0.0f));

    auto onOff = buildAs<OnOffContainer> (onOffContainer, "LimiterOnOff", {}, { "ON", "OFF" });
    ASSERT_NE (onOff, nullptr);

    const float start = processor.getPlainValue ("LimiterOnOff");

    // The values alternate between the opposite of the start value and the start value itself, so
    // each set is a real change.
    for (const float value : { 1.0f - start, start, 1.0f - start })
    {
        processor.setPlainValue ("LimiterOnOff", value);
        // Setting the parameter alone does not update the button; only the tick does.
        EXPECT_NE (onOff->button->getToggleState(), value != 0.0f) << "shown only on the next tick";
        tick (*onOff);
        EXPECT_EQ (onOff->button->getToggleState(), value != 0.0f);
    }
}

TEST_F (SwitchAndSliderTest, OnOffClickIsOneGestureAndOneUndoStep)
{
    // Both labels are "M", so the button text is the same in either state.
    auto onOff = buildAs<OnOffContainer> (onOffContainer, "LowBandMute", {}, { "M", "M" });
    ASSERT_NE (onOff, nullptr);
    EXPECT_EQ (onOff->lookAndFeel.onText, "M");
    EXPECT_EQ (onOff->lookAndFeel.offText, "M");

    const float before = processor.getPlainValue ("LowBandMute");
    GestureRecorder gestures (processor.hostParameter ("LowBandMute"));
    UITest::EventDriver driver (*onOff);
    driver.click (driver.centreOf (*onOff->button));
    EXPECT_NE (processor.getPlainValue ("LowBandMute"), before);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    tick (*onOff);
    EXPECT_EQ (onOff->button->getToggleState(), processor.getPlainValue ("LowBandMute") != 0.0f);

    // After undo, the button shows the restored value only after the next tick.
    undo();
    EXPECT_EQ (processor.getPlainValue ("LowBandMute"), before);
    tick (*onOff);
    EXPECT_EQ (onOff->button->getToggleState(), before != 0.0f);
}

TEST_F (SwitchAndSliderTest, OnOffLabelsAndCompactForm)
{
    struct Case { std::vector<std::string> labels; const char* on; const char* off; };
    // No labels give ON and OFF. Two labels give on and off text, one label is used for both
    // states, and three labels fall back to ON and OFF.
    const Case cases[] = { { {}, "ON", "OFF" }, { { "x15", "x2" }, "x15", "x2" }, { { "Low" }, "Low", "Low" },
                           { { "a", "b", "c" }, "ON", "OFF" } };

    for (const auto& c : cases)
    {
        auto onOff = buildAs<OnOffContainer> (onOffContainer, "SidechainListen", {}, c.labels);
        ASSERT_NE (onOff, nullptr);
        EXPECT_EQ (onOff->lookAndFeel.onText, c.on);
        EXPECT_EQ (onOff->lookAndFeel.offText, c.off);
    }

    auto compact = buildAs<OnOffContainer> (onOffContainer, "LowBandCompressorState");
    // The compact form drops the title and its height, shows a power glyph instead of text, and
    // places the button at the top margin.
    compact->setCompact();
    EXPECT_FALSE (compact->titleShown);
    EXPECT_EQ (compact->titleHeight, 0.0f);
    EXPECT_FALSE (compact->getTitleLabel().isVisible());
    EXPECT_TRUE (compact->lookAndFeel.powerIcon && compact->lookAndFeel.drawGlyph);
    EXPECT_TRUE (compact->lookAndFeel.onText.isEmpty() && compact->lookAndFeel.offText.isEmpty());
    EXPECT_EQ (compact->button->getY(), (int) compact->getTopMargin());
}

//==============================================================================
TEST_F (SwitchAndSliderTest, RadioButtonsFromLabelsOrFromTheParameterTexts)
{
    auto lookAhead = buildAs<RadioContainer> (radioContainer, "LookAhead", {}, { "0ms", "2ms", "5ms" });
    ASSERT_NE (lookAhead, nullptr);
    ASSERT_EQ (lookAhead->getNumButtons(), 3);
    EXPECT_EQ (lookAhead->buttons[1]->getButtonText(), "2ms");

    // Without labels, the button texts come from the parameter's own text for the values 0 to 2.
    auto selector = buildAs<RadioContainer> (radioContainer, "BandSelector");
    ASSERT_NE (selector, nullptr);
    auto* parameter = processor.parameter ("BandSelector");
    ASSERT_EQ (selector->getNumButtons(), 3);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (selector->buttons[(size_t) i]->getButtonText(), juce::String (parameter->valueToTextCallback (i)));
}

TEST_F (SwitchAndSliderTest, RadioFollowsTheParameterAndIgnoresValuesOutOfRange)
{
    auto radio = buildAs<RadioContainer> (radioContainer, "LookAhead", {}, { "0ms", "2ms", "5ms" });
    ASSERT_NE (radio, nullptr);

    processor.setPlainValue ("LookAhead", 2.0f);
    tick (*radio);
    EXPECT_TRUE (radio->buttons[2]->getToggleState());
    EXPECT_FALSE (radio->buttons[0]->getToggleState());

    for (const float outOfRange : { 7.0f, -1.0f })
    {
        // Out-of-range values are passed straight to parameterChanged, bypassing the processor.
        // The selection must stay on button 2.
        radio->parameterChanged ("LookAhead", outOfRange);
        tick (*radio);
        EXPECT_TRUE (radio->buttons[2]->getToggleState()) << outOfRange;
    }
}

TEST_F (SwitchAndSliderTest, RadioClickSetsTheValueAsOneGestureAndUndoStep)
{
    auto radio = buildAs<RadioContainer> (radioContainer, "LookAhead", {}, { "0ms", "2ms", "5ms" }, {}, "Look Ahead",
                                          { 0, 0, 90, 120 });
    ASSERT_NE (radio, nullptr);
    const float before = processor.getPlainValue ("LookAhead");
    // The starting value must differ from 1, so the click on button 1 is a visible change.
    ASSERT_NE (before, 1.0f);

    GestureRecorder gestures (processor.hostParameter ("LookAhead"));
    UITest::EventDriver driver (*radio);
    driver.click (driver.centreOf (*radio->buttons[1]));
    EXPECT_EQ (processor.getPlainValue ("LookAhead"), 1.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    tick (*radio);
    EXPECT_TRUE (radio->buttons[1]->getToggleState());

    // The selected button again: the same value, nothing changes.
    const int changes = gestures.valueChanges;
    // Clicking the already selected button must not send a new value to the host.
    driver.click (driver.centreOf (*radio->buttons[1]));
    EXPECT_EQ (gestures.valueChanges, changes);

    undo();
    EXPECT_EQ (processor.getPlainValue ("LookAhead"), before);
}

TEST_F (SwitchAndSliderTest, RadioLayoutsAndOwnLookAndFeels)
{
    auto radio = buildAs<RadioContainer> (radioContainer, "SidechainMode", {}, {}, {}, "", { 0, 0, 150, 90 });
    ASSERT_NE (radio, nullptr);
    const int n = radio->getNumButtons();
    ASSERT_EQ (n, 3);

    // A column: full inner width, stacked.
    EXPECT_EQ (radio->buttons[0]->getWidth(), (int) (150.0f - radio->getLeftMargin() - radio->getRightMargin()));
    EXPECT_LT (radio->buttons[0]->getBottom(), radio->buttons[1]->getY() + 1);

    // Setting horizontal only takes effect after resized() lays the buttons out again, now in one
    // row.
    radio->horizontal = true;
    radio->resized();
    EXPECT_EQ (radio->buttons[0]->getY(), radio->buttons[2]->getY());
    EXPECT_LT (radio->buttons[0]->getRight(), radio->buttons[1]->getX() + 1);

    // Per-button look-and-feels: owned, detached before they go.
    auto* own = radio->addButtonLookAndFeel (1);
    ASSERT_NE (own, nullptr);
    EXPECT_EQ (&radio->buttons[1]->getLookAndFeel(), own);
    EXPECT_EQ (radio->addButtonLookAndFeel (5), nullptr);
    // Clearing puts the shared container look-and-feel back on every button.
    radio->clearButtonLookAndFeels();
    EXPECT_EQ (&radio->buttons[1]->getLookAndFeel(), &radio->lookAndFeel);
    radio->addButtonLookAndFeel (2);
    radio.reset();   // deleting with an own look-and-feel installed must not leave a dangling one
}

TEST_F (SwitchAndSliderTest, RadioWithOneValueAndNormalisedValues)
{
    auto* parameter = processor.parameter ("LookAhead");
    // The container is built directly from the parameter, with an empty title and a single label.
    RadioContainer single (parameter, "", { "only" });
    single.normalisedValues = true;
    // With normalised values, button i is worth i / (n - 1). With one button that value is 0, and
    // any incoming value selects it.
    EXPECT_EQ (single.valueOfButton (0), 0.0f);
    single.parameterChanged ("LookAhead", 1.0f);
    EXPECT_EQ (single.selectedIndex.load(), 0);

    RadioContainer three (parameter, "", { "a", "b", "c" });
    three.normalisedValues = true;
    // With three buttons the values are 0, 0.5 and 1, so an incoming 1.0 selects index 2.
    EXPECT_EQ (three.valueOfButton (1), 0.5f);
    three.parameterChanged ("LookAhead", 1.0f);
    EXPECT_EQ (three.selectedIndex.load(), 2);
}
