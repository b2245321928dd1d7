/*
 * Drives the control editor overlay directly, without a plugin editor, inside a 1120 by 450
 * window: layout for one or two rows, a pixel snapshot, typed text going through parsing,
 * clamping, one host gesture and one undo step, clicks that close it or keep it open, the OK and
 * default buttons, and an entry with its own display range. Each test opens the overlay with
 * openControlEditor or open, then acts through the event driver or the row's own methods and reads
 * the host parameter's plain value back. A closing group calls the static number parsing,
 * formatting and unit helpers of ControlEditorParameter on their own.
 */
#include "HeaderTestSupport.h"
#include "HostParameter.h"

#include "ControlEditorOverlay.h"
#include "Parameter.h"

#include <gtest/gtest.h>

namespace
{
    /** Counts the host gestures of one parameter. */
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        // Registers itself on construction and unregisters on destruction, so the counter must not
        // outlive the parameter it watches; a counter made inside a loop body counts that pass
        // only.
        explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
        ~GestureCounter() override { parameter.removeListener (this); }

        void parameterValueChanged (int, float) override { ++changes; }
        // The conditional picks which counter to increment by reference: a starting gesture bumps
        // begins, an ending one bumps ends.
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

        juce::AudioProcessorParameter& parameter;
        // Every value change the host parameter reports is counted in changes, including ones that
        // do not come from a gesture.
        int begins = 0, ends = 0, changes = 0;
    };

    class ControlEditorTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The overlay fills the whole window but starts hidden, so each test sees
            // openControlEditor be the thing that makes it visible.
            UITest::setDesignScale (500.0f, 500.0f);
            window.setSize (1120, 450);
            window.addAndMakeVisible (overlay);
            overlay.setBounds (window.getLocalBounds());
            overlay.setVisible (false);
        }

        ControlEditorEntry entry (const std::string& id, const juce::String& label = "LABEL")
        {
            // Pairs the label with the fixture's parameter of that identifier.
            return ControlEditorEntry (label, fixture.parameter (id));
        }

        float plain (const std::string& id)
        {
            // Reads the value in the parameter's own units (for example dB), not the normalised 0
            // to 1 value.
            return HostParameter::getPlainValue (fixture.hostParameter (id));
        }

        /** Opens the editor for the entries, replaces the first row's text and presses Return. */
        void typeAndReturn (UITest::EventDriver& driver, const juce::String& text)
        {
            // A failed ASSERT inside this void helper only returns from the helper, so the calling
            // test goes on and reports its own expectations.
            ASSERT_TRUE (overlay.isVisible());
            auto& field = *overlay.rows.front()->valueEditor;
            ASSERT_TRUE (field.hasKeyboardFocus (false));
            // Clearing first makes the typed text the whole field content, so the result depends
            // on nothing left from the opening value.
            field.clear();
            driver.typeText (text);
            driver.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
            UITest::pumpMessages (20);   // a text field reports Return through a posted message
        }

        UITest::ProcessorFixture fixture;
        juce::Component window;
        ControlEditorOverlay overlay;
    };
}

TEST_F (ControlEditorTest, HasNoPanelBeforeTheFirstRequest)
{
    // Even with bounds set, the panel rectangle stays empty until an editor has been requested,
    // and no row is shown.
    overlay.setBounds (0, 0, 1000, 400);
    EXPECT_TRUE (overlay.contentBounds.isEmpty());

    for (auto& row : overlay.rows)
        EXPECT_FALSE (row->isVisible());

    // Both an empty entry list and an entry whose parameter is null are refused, and a refused
    // request leaves the overlay hidden.
    EXPECT_FALSE (overlay.openControlEditor (fixture.getState(), {}));
    EXPECT_FALSE (overlay.openControlEditor (fixture.getState(), { ControlEditorEntry ("VIEW", nullptr) }));
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (ControlEditorTest, OneOrTwoRowsShareTheMiddleOfThePage)
{
    ASSERT_TRUE (overlay.openControlEditor (fixture.getState(), { entry ("OutputGain", "OUTPUT") }));
    // One row takes a fifth of the width, centred: 0.2 x 1120 = 224 wide at x = (1120 - 224) / 2 =
    // 448; 136 tall at y = (450 - 136) / 2 = 157.
    EXPECT_EQ (overlay.contentBounds, juce::Rectangle<int> (448, 157, 224, 136));
    EXPECT_EQ (overlay.rows[0]->getBounds(), overlay.contentBounds);
    EXPECT_FALSE (overlay.rows[1]->isVisible());
    EXPECT_EQ (overlay.rows[0]->nameLabel->getText(), "OUTPUT");
    EXPECT_EQ (overlay.rows[0]->unitLabel->getText(), "dB");

    // The crossover: two rows side by side.
    ASSERT_TRUE (overlay.openControlEditor (fixture.getState(), { entry ("LowBandFrequency", "LOW"), entry ("HighBandFrequency", "HIGH") }));
    // Two rows widen the panel to 672, starting at 224, and split it into two 336-wide halves at
    // 224 and 560.
    EXPECT_EQ (overlay.contentBounds, juce::Rectangle<int> (224, 157, 672, 136));
    EXPECT_EQ (overlay.rows[0]->getBounds(), juce::Rectangle<int> (224, 157, 336, 136));
    EXPECT_EQ (overlay.rows[1]->getBounds(), juce::Rectangle<int> (560, 157, 336, 136));
    EXPECT_TRUE (overlay.rows[1]->isVisible());
    // The field starts with the current plain value, shown exactly as formatValue would write it.
    EXPECT_EQ (overlay.rows[0]->valueEditor->getText(), ControlEditorParameter::formatValue (plain ("LowBandFrequency")));
    EXPECT_EQ (overlay.rows[1]->valueEditor->getText(), ControlEditorParameter::formatValue (plain ("HighBandFrequency")));
    EXPECT_EQ (overlay.rows[1]->unitLabel->getText(), "Hz");

    // Row layout: thirds of the row height.
    auto& row = *overlay.rows[0];
    // The name label takes the top third (136 / 3, about 45); the value field, unit and OK sit 4
    // pixels into the middle third (y 49, height 37) and the default button 4 pixels into the
    // bottom third (y 94).
    EXPECT_EQ (row.nameLabel->getBounds(), juce::Rectangle<int> (0, 0, 336, 45));
    EXPECT_EQ (row.valueEditor->getBounds(), juce::Rectangle<int> (4, 49, 164, 37));
    EXPECT_EQ (row.unitLabel->getBounds(), juce::Rectangle<int> (172, 49, 52, 37));
    EXPECT_EQ (row.okButton->getBounds(), juce::Rectangle<int> (228, 49, 104, 37));
    EXPECT_EQ (row.defaultButton->getBounds(), juce::Rectangle<int> (4, 94, 328, 37));
}

TEST_F (ControlEditorTest, SnapshotShowsThePanelAndItsRow)
{
    ASSERT_TRUE (overlay.openControlEditor (fixture.getState(), { entry ("OutputGain", "OUTPUT") }));
    // Renders the overlay to an image and also writes it as a snapshot named control-editor.
    const auto image = UITest::writeSnapshot (overlay, "control-editor");
    const auto& panel = overlay.contentBounds;
    const auto& row = *overlay.rows.front();

    // Each probe names a check, a point in overlay coordinates, the colour expected there and a
    // final allowance; rows lie in panel coordinates, so the panel's position is added to the
    // field's position.
    const std::vector<UITest::PixelProbe> probes {
        { "outside the panel is transparent", 100, 100, juce::Colour (0x00000000), 2 },
        { "panel", panel.getX() + 2, panel.getBottom() - 3, juce::Colour (0xff003d52), 8 },
        { "value field", panel.getX() + row.valueEditor->getX() + row.valueEditor->getWidth() - 4,
          panel.getY() + row.valueEditor->getBottom() - 6, juce::Colour (0xff252525), 12 },
    };

    // checkProbes returns one message per failing probe, each turned into a non-fatal failure so
    // every probe is reported.
    for (const auto& failure : UITest::checkProbes (image, probes))
        ADD_FAILURE() << failure;

    // The OK button's bounds are moved into overlay coordinates before searching them for a pixel
    // near the outline colour.
    const auto ok = row.okButton->getBounds() + panel.getPosition();
    EXPECT_TRUE (UITest::anyNear (image, ok, juce::Colour (0xff00b8f8), 30)) << "the OK outline";
    EXPECT_TRUE (UITest::anyNear (image, row.nameLabel->getBounds() + panel.getPosition(), juce::Colours::white, 40));
}

TEST_F (ControlEditorTest, TypedValueIsClampedAndIsOneUndoStepAndOneGesture)
{
    UITest::EventDriver driver (window);
    auto& undo = fixture.getProcessor().getUndoManager();
    auto* output = fixture.hostParameter ("OutputGain");
    const auto maximum = output->getNormalisableRange().end;

    // An earlier edit in a transaction of its own.
    undo.beginNewTransaction();
    // Made in its own transaction first, so that the later undo has an earlier state to return to
    // and the typed value is a separate step.
    fixture.setPlainValue ("OutputGain", -2.0f);
    ASSERT_TRUE (HeaderTest::pumpUntil ([&] { return undo.canUndo(); }));

    struct Case { const char* typed; float expected; };
    // Leading spaces and a trailing unit are ignored, exponent notation is accepted, and values
    // past the range end clamp to it; the 1e1 case expects the smaller of 10 and the range end.
    const Case cases[] = { { "  -3.5", -3.5f }, { "4 dB", 4.0f }, { "1e1", juce::jmin (10.0f, maximum) }, { "100000", maximum } };

    for (const auto& c : cases)
    {
        // Captured per case, because each pass starts from the value the previous pass left.
        const auto before = plain ("OutputGain");
        GestureCounter gestures (*output);

        ASSERT_TRUE (overlay.openControlEditor (fixture.getState(), { entry ("OutputGain") }));
        typeAndReturn (driver, c.typed);

        EXPECT_FLOAT_EQ (plain ("OutputGain"), c.expected) << c.typed;
        EXPECT_FALSE (overlay.isVisible()) << c.typed;
        // A typed commit is wrapped in exactly one begin and one end gesture.
        EXPECT_EQ (gestures.begins, 1) << c.typed;
        EXPECT_EQ (gestures.ends, 1) << c.typed;

        // The value tree records the change from its own timer.
        EXPECT_TRUE (HeaderTest::pumpUntil ([&] { return undo.getNumActionsInCurrentTransaction() > 0; })) << c.typed;

        // Undo takes back the typed value only.
        undo.undo();
        // Undo restores the value from before this case only, and redo brings the typed value
        // back.
        EXPECT_FLOAT_EQ (plain ("OutputGain"), before) << c.typed;
        undo.redo();
        EXPECT_FLOAT_EQ (plain ("OutputGain"), c.expected) << c.typed;
    }
}

TEST_F (ControlEditorTest, TextWithoutANumberChangesNothingAndStaysOpen)
{
    UITest::EventDriver driver (window);
    fixture.setPlainValue ("OutputGain", -6.0f);
    GestureCounter gestures (*fixture.hostParameter ("OutputGain"));

    // None of these holds a leading number: an empty field, a lone sign or point, a unit first, or
    // an exponent with no mantissa.
    for (auto* typed : { "abc", "", "-", ".", "dB 3", "e5" })
    {
        ASSERT_TRUE (overlay.openControlEditor (fixture.getState(), { entry ("OutputGain") }));
        typeAndReturn (driver, typed);
        EXPECT_FLOAT_EQ (plain ("OutputGain"), -6.0f) << typed;
        // An invalid entry keeps the editor open, so the user can retry.
        EXPECT_TRUE (overlay.isVisible()) << typed;
    }

    // Checked after all six attempts: not one of them started a gesture or changed the value.
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_EQ (gestures.changes, 0);
}

TEST_F (ControlEditorTest, ClickOutsideClosesWithoutAChangeAndInsideKeepsItOpen)
{
    UITest::EventDriver driver (window);
    fixture.setPlainValue ("OutputGain", -6.0f);
    ASSERT_TRUE (overlay.openControlEditor (fixture.getState(), { entry ("OutputGain") }));
    // Text is put in the field but never committed.
    overlay.rows.front()->valueEditor->setText ("3");

    // Two pixels inside the panel's bottom right corner counts as inside and keeps the editor
    // open.
    driver.click (overlay.contentBounds.getBottomRight().toFloat() - juce::Point<float> (2.0f, 2.0f));
    EXPECT_TRUE (overlay.isVisible());

    driver.click ({ 20.0f, 20.0f });
    // A click outside closes the editor and drops the uncommitted text, leaving the earlier value.
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FLOAT_EQ (plain ("OutputGain"), -6.0f);
}

TEST_F (ControlEditorTest, DefaultButtonAndAnUnchangedValue)
{
    UITest::EventDriver driver (window);
    auto* output = fixture.hostParameter ("OutputGain");
    fixture.setPlainValue ("OutputGain", -6.0f);

    {
        GestureCounter gestures (*output);
        ASSERT_TRUE (overlay.openControlEditor (fixture.getState(), { entry ("OutputGain") }));
        // OK with the text it opened with closes the editor.
        overlay.rows.front()->okButton->triggerClick();
        // Lets any posted messages run before checking that nothing was sent.
        UITest::pumpMessages (20);
        EXPECT_FALSE (overlay.isVisible());
        EXPECT_EQ (gestures.changes, 0) << "the value it already has is not sent";
    }

    ASSERT_TRUE (overlay.openControlEditor (fixture.getState(), { entry ("OutputGain") }));
    driver.click (driver.centreOf (*overlay.rows.front()->defaultButton));
    EXPECT_FALSE (overlay.isVisible());
    // The default button sets the parameter to its default plain value and closes the editor.
    EXPECT_FLOAT_EQ (plain ("OutputGain"), fixture.parameter ("OutputGain")->defaultValue);
}

TEST_F (ControlEditorTest, CustomRangeShowsAndWritesThroughTheRange)
{
    juce::AudioParameterFloat position (juce::ParameterID ("Position", 1), "Position", 0.0f, 1.0f, 0.25f);
    // This entry reads the parameter's unit, has an empty unit of its own, shows the range 20 to
    // 80 and holds 0.5 as its default, applied to the separate float parameter below.
    ControlEditorEntry custom ("POSITION", fixture.parameter ("OutputGain"), 0.5f, juce::String(), 20.0f, 80.0f, nullptr, nullptr);

    overlay.open ({ { &position, custom } }, nullptr);
    auto& row = *overlay.rows.front();
    // The float's value of 0.25 is shown through the range: 20 + 0.25 x (80 - 20) = 35.
    EXPECT_EQ (row.valueEditor->getText(), "35");
    EXPECT_EQ (row.unitLabel->getText(), "dB") << "an empty unit falls back to the parameter's";

    row.valueEditor->setText ("50");
    row.commitText();
    // Typed 50 maps back through the range: (50 - 20) / 60 = 0.5.
    EXPECT_FLOAT_EQ (position.get(), 0.5f);

    overlay.open ({ { &position, custom } }, nullptr);
    row.valueEditor->setText ("200");
    row.commitText();
    // 200 is past the range end of 80 and clamps to the parameter's top value, 1.0.
    EXPECT_FLOAT_EQ (position.get(), 1.0f);

    overlay.open ({ { &position, custom } }, nullptr);
    row.resetToDefault();
    // resetToDefault writes the entry's own 0.5 default, not the float's default of 0.25.
    EXPECT_FLOAT_EQ (position.get(), 0.5f);
}

TEST (ControlEditorParameterTest, ReadsNumbersAndFormatsValues)
{
    // Parsing takes the longest leading number and ignores what follows: a trailing bare e is
    // dropped, 1.5e-2x reads 0.015 and 0x10 reads just the leading 0; nan and inf are rejected
    // like text.
    const std::pair<const char*, std::optional<double>> typed[] = {
        { "250 Hz", 250.0 }, { "   -3.5", -3.5 }, { "+2", 2.0 }, { ".5", 0.5 }, { "1e3", 1000.0 }, { "2e", 2.0 },
        { "1.5e-2x", 0.015 }, { "abc", std::nullopt }, { "", std::nullopt }, { "-", std::nullopt },
        { "nan", std::nullopt }, { "inf", std::nullopt }, { "0x10", 0.0 },
    };

    for (const auto& [text, expected] : typed)
    {
        const auto parsed = ControlEditorParameter::parseNumber (text);
        // Whether a number was found is asserted first, so the value is only dereferenced when
        // both sides have one.
        ASSERT_EQ (parsed.has_value(), expected.has_value()) << text;

        if (expected.has_value())
        {
            EXPECT_DOUBLE_EQ (*parsed, *expected) << text;
        }
    }

    // Values are written with six significant digits, whole numbers without a decimal point, and
    // exponent form once six digits are not enough.
    const std::pair<float, const char*> shown[] = {
        { -12.0f, "-12" }, { 0.5f, "0.5" }, { 2500.0f, "2500" }, { 1.0f / 3.0f, "0.333333" }, { 12345678.0f, "1.23457e+07" },
    };

    for (const auto& [value, text] : shown)
        EXPECT_EQ (ControlEditorParameter::formatValue (value), text);

    // Each tuple gives a type number, flags and the unit expected; type 7 reads ms with no flags
    // but Hz with the 0x10 bit set.
    const std::tuple<int, int, const char*> units[] = {
        { 0, 0, "" }, { 2, 0, "" }, { 3, 0, "%" }, { 4, 0, "s" }, { 5, 0, "ms" }, { 7, 0, "ms" }, { 7, 0x10, "Hz" },
        { 8, 0, "Hz" }, { 9, 0, "st" }, { 10, 0, "dB" }, { 12, 0, "" }, { 13, 0, "" },
    };

    for (const auto& [type, flags, unit] : units)
        EXPECT_EQ (ControlEditorParameter::getUnitForType (type, flags), unit) << type;

    // Type 6 gives a degree sign, written as its UTF-8 bytes.
    EXPECT_EQ (ControlEditorParameter::getUnitForType (6, 0), juce::String::fromUTF8 ("\xc2\xb0"));
}
