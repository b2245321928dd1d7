// The GUI test support itself: events go through the peer, snapshots land under
// the build tree, and the stand-in processor publishes what a test gives it.

#include "UITestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // A minimal form with a text editor above a slider, used to drive real mouse and key events
    // through the EventDriver.
    struct Form : public juce::Component
    {
        Form()
        {
            addAndMakeVisible (editor);
            addAndMakeVisible (slider);
            slider.setRange (0.0, 100.0);
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            // No text box, so the slider track takes the whole 280 x 30 area and a drag from its
            // centre moves the thumb.
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            setSize (300, 100);
        }

        void resized() override
        {
            editor.setBounds (10, 10, 280, 30);
            slider.setBounds (10, 60, 280, 30);
        }

        juce::TextEditor editor;
        juce::Slider slider;
    };
}

TEST (TestSupport, MouseAndKeysTakeJucesEventPath)
{
    Form form;
    UITest::EventDriver driver (form);

    // The click must give the editor keyboard focus, or the typed keys below would go nowhere.
    driver.click (driver.centreOf (form.editor));
    EXPECT_TRUE (form.editor.hasKeyboardFocus (true));
    driver.typeText ("12.5");
    EXPECT_EQ (form.editor.getText(), "12.5");
    driver.pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
    // Backspace removes only the last character.
    EXPECT_EQ (form.editor.getText(), "12.");

    const auto centre = driver.centreOf (form.slider);
    // The slider starts at the bottom of its 0 to 100 range, so a 60 px drag to the right must
    // raise the value above 0.
    driver.drag (centre, centre + juce::Point<float> (60.0f, 0.0f));
    EXPECT_GT (form.slider.getValue(), 0.0);
}

TEST (TestSupport, SnapshotsLandUnderTheBuildTree)
{
    Form form;
    // The snapshot is written as a PNG named after the key, and the rendered image is returned at
    // the form's width.
    const auto image = UITest::writeSnapshot (form, "test-support-form");
    EXPECT_EQ (image.getWidth(), 300);
    EXPECT_TRUE (UITest::getSnapshotFolder().getChildFile ("test-support-form.png").existsAsFile());
    EXPECT_TRUE (UITest::getSnapshotFolder().getFullPathName().endsWith ("snapshots"));
}

TEST (TestSupport, ProbesReportWhatDiffers)
{
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    image.clear (image.getBounds(), juce::Colours::black);
    // A red block 4 wide and 2 high at (2, 3), covering x 2 to 5 and y 3 to 4, on black.
    image.clear ({ 2, 3, 4, 2 }, juce::Colours::red);

    EXPECT_TRUE (UITest::checkProbes (image, { { "red", 3, 3, juce::Colours::red } }).empty());
    // The probe at (0, 0) is black, so it fails, and the message names the probe.
    const auto failures = UITest::checkProbes (image, { { "not red", 0, 0, juce::Colours::red } });
    ASSERT_EQ (failures.size(), 1u);
    EXPECT_NE (failures[0].find ("not red"), std::string::npos);

    EXPECT_EQ (UITest::boundsOfColour (image, image.getBounds(), juce::Colours::red), juce::Rectangle<int> (2, 3, 4, 2));
    // The region x 2 to 9, y 3 to 4 holds 16 pixels, and 4 x 2 = 8 of them are red, giving 0.5.
    EXPECT_FLOAT_EQ (UITest::fractionNear (image, { 2, 3, 8, 2 }, juce::Colours::red), 0.5f);
}

TEST (TestSupport, StandInProcessorPublishesThroughTheState)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "Switch", 1 }, "Switch", false));
    UITest::FakeOutputProcessor processor (std::move (layout));

    // Before anything is published, slot 3 holds no values.
    EXPECT_FALSE (OutputSlotSource::find (processor.getState(), 3).hasValues());
    processor.publish (3, { 0.25f, 0.5f });

    const auto slot = OutputSlotSource::find (processor.getState(), 3);
    ASSERT_TRUE (slot.hasValues());
    EXPECT_EQ (slot.count, 2);
    EXPECT_FLOAT_EQ (slot.values[1], 0.5f);
    // Publishing also sets the slot's changed flag, so a reader can tell there are new values.
    EXPECT_TRUE (*slot.changed);
    // The parameter from the layout passed in is still reachable through the processor's state.
    EXPECT_NE (processor.getState().getParameter ("Switch"), nullptr);
}
