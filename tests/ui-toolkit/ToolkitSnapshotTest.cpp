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
        static constexpr juce::uint32 accent = 0xff00b8f8;
        static constexpr juce::uint32 white = 0xffffffff;

        static juce::Point<int> centreIn (const juce::Component& root, const juce::Component& child, float fx = 0.5f, float fy = 0.5f)
        {
            return pointIn (root, child, fx, fy).toInt();
        }

        static void expectProbes (const juce::Image& image, const std::vector<PixelProbe>& probes)
        {
            for (const auto& failure : UITest::checkProbes (image, probes))
                ADD_FAILURE() << failure;
        }
    };
}

TEST_F (ToolkitSnapshotTest, PlainPadIdleShowsOnlyItsOutlineAndDraggedShowsWashAndHandle)
{
    auto pad = buildAs<XYControlContainer<XYControlView>> (xyControlContainer, "LowBandInput", { "LowBandOutput" });
    auto& view = *pad->view;
    const auto area = view.getBounds();

    auto idle = UITest::writeSnapshot (*pad, "toolkit-xy-pad-idle");
    expectProbes (idle, { { "empty middle", area.getCentreX(), area.getCentreY(), juce::Colour (0x00000000) },
                          { "outline", area.getX(), area.getCentreY(), juce::Colour (white), 60 } });

    view.dragging = true;   // as while the mouse is held
    view.xPosition = 1.0f;
    view.yPosition = 0.0f;
    auto dragged = UITest::writeSnapshot (*pad, "toolkit-xy-pad-dragged");
    const auto handle = pad->getLocalPoint (&view, view.getHandleCentre()).toInt();
    // Full x: the wash is the accent at alpha 0.7 (y = 0 adds no white).
    expectProbes (dragged, { { "wash", area.getX() + 10, area.getY() + 10, juce::Colour (accent).withAlpha ((juce::uint8) 179), 10 },
                             { "handle centre", handle.x, handle.y, juce::Colour (accent), 10 } });
    view.dragging = false;
}

TEST_F (ToolkitSnapshotTest, MidiPadShowsItsHandleOverACrosshairAndTheHoldSwitch)
{
    auto pad = buildAs<XYMidiContainer> (xyMidiContainer, "LowBandInput", { "LowBandOutput", "SidechainListen" });
    auto& view = *pad->view;
    auto image = UITest::writeSnapshot (*pad, "toolkit-xy-midi");
    const auto centre = centreIn (*pad, view);
    const auto crosshair = centreIn (*pad, view, 0.1f, 0.5f);

    expectProbes (image, { { "handle centre", centre.x, centre.y, juce::Colour (accent), 10 },
                           { "crosshair", crosshair.x, crosshair.y, juce::Colour (white).withAlpha ((juce::uint8) 0x4c), 20 } });
    EXPECT_TRUE (UITest::anyNear (image, pad->holdContainer->getBounds(), juce::Colour (accent), 30));
}

TEST_F (ToolkitSnapshotTest, FilterDrawsItsResponseAndValueText)
{
    processor.setPlainValue ("SidechainLowPassFrequency", 1000.0f);
    auto filter = buildAs<FilterContainer> (filterContainer, "SidechainLowPassFrequency", { "SidechainLowPassResonance" },
                                            {}, {}, { 0, 0, 360, 220 });
    auto& view = *filter->view;
    auto image = UITest::writeSnapshot (*filter, "toolkit-filter");
    const auto area = view.getBounds();

    // The parameter keeps the nearest value its range can hold.
    EXPECT_EQ (view.valueLabel->getText(), "F: " + juce::String (juce::roundToInt (value ("SidechainLowPassFrequency"))) + "Hz / Q: -3.00dB");
    // The 0 dB line at half height is stroked white on the left; the right side is cut below it.
    EXPECT_TRUE (UITest::anyNear (image, { area.getX() + 20, area.getCentreY() - 2, 4, 5 }, juce::Colour (white), 40));
    EXPECT_TRUE (UITest::anyNear (image, { area.getX() + 20, area.getCentreY() + 10, 4, 10 }, juce::Colour (accent), 60));
    EXPECT_FALSE (UITest::anyNear (image, { area.getRight() - 30, area.getCentreY() - 5, 10, 10 }, juce::Colour (accent), 60));
}

TEST_F (ToolkitSnapshotTest, StasisShowsButtonAndSpiralIdle)
{
    processor.setPlainValue ("LimiterOnOff", 0.0f);
    auto stasis = buildAs<StasisXYControlContainer> (stasisXYControlContainer, "LowBandInput",
                                                     { "LowBandOutput", "LimiterOnOff" }, {}, {}, { 0, 0, 300, 200 });
    auto& view = *stasis->view;
    auto image = UITest::writeSnapshot (*stasis, "toolkit-stasis-idle");
    const auto centre = centreIn (*stasis, view);
    const auto h = (float) view.getHeight();
    const auto spiral = stasis->getLocalPoint (&view, juce::Point<float> ((float) (view.getWidth() - view.getHeight()) / 2.0f + 10.0f * h / 100.0f,
                                                                         50.2f * h / 100.0f)).toInt();

    EXPECT_TRUE (view.timeLabel->getText().isEmpty());
    expectProbes (image, { { "centre button", centre.x, centre.y, juce::Colour (white), 10 },
                           { "spiral at 9 o'clock", spiral.x, spiral.y, juce::Colour (accent), 20 } });

    processor.setPlainValue ("LimiterOnOff", 1.0f);
    view.yPosition = 1.0f;
    tick (*stasis);
    UITest::writeSnapshot (*stasis, "toolkit-stasis-engaged");
    EXPECT_EQ (view.timeLabel->getText(), "2000ms");
}

TEST_F (ToolkitSnapshotTest, DropdownShowsTheChosenTextBetweenItsArrows)
{
    auto list = buildAs<DropdownListContainer> (dropdownListContainer, "SidechainMode", {}, {}, {}, { 0, 0, 220, 70 });
    auto image = UITest::writeSnapshot (*list, "toolkit-dropdown");

    EXPECT_EQ (list->valueLabel->getText(), "Off");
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
    processor.setPlainValue ("DryWet", 5.0f);
    auto bits = buildAs<BitFlagsGroupContainer> (bitFlagsGroupContainer, "DryWet", {}, { "A", "B", "C", "D", "E", "F" });
    tick (*bits);
    auto bitsImage = UITest::writeSnapshot (*bits, "toolkit-bit-flags");
    // Bits 0 and 2 on (filled in the accent colour), bit 1 off.
    EXPECT_GT (UITest::fractionNear (bitsImage, bits->buttons[0]->getBounds(), juce::Colour (accent), 20), 0.3f);
    EXPECT_LT (UITest::fractionNear (bitsImage, bits->buttons[1]->getBounds(), juce::Colour (accent), 20), 0.1f);
    EXPECT_GT (UITest::fractionNear (bitsImage, bits->buttons[2]->getBounds(), juce::Colour (accent), 20), 0.3f);

    auto group = buildAs<OnOffGroupContainer> (onOffGroupContainer, "LowBandMute", { "MidBandMute", "HighBandMute" },
                                               { "LOW", "MID", "HIGH" });
    UITest::writeSnapshot (*group, "toolkit-on-off-group");

    auto button = buildAs<SimpleButtonContainer> (simpleButtonContainer, "SidechainListen", {}, {}, {}, { 0, 0, 160, 50 });
    button->setName ("all");
    UITest::writeSnapshot (*button, "toolkit-simple-button");

    auto led = buildAs<LEDContainer> (ledContainer, "SidechainMeter", {}, {}, {}, { 0, 0, 80, 80 });
    processor.publish (processor.indexOf ("SidechainMeter"), { 1.0f });
    tick (*led);
    auto lit = UITest::writeSnapshot (*led, "toolkit-led-lit");
    const auto lamp = led->view->getBounds().getCentre();
    expectProbes (lit, { { "lamp at full level", lamp.x, lamp.y, juce::Colour (accent), 10 } });

    processor.publish (processor.indexOf ("SidechainMeter"), { 0.0f });
    tick (*led);
    auto resting = UITest::writeSnapshot (*led, "toolkit-led-resting");
    expectProbes (resting, { { "lamp at rest", lamp.x, lamp.y, juce::Colour (accent).withAlpha ((juce::uint8) 0x66), 10 } });

    auto scope = buildAs<MultiOscilloscopeContainer> (multiOscilloscopeContainer, "MultibandCompressorView");
    UITest::writeSnapshot (*scope, "toolkit-multi-oscilloscope");
}

#include "CompressorViewContainer.h"

TEST_F (ToolkitSnapshotTest, CompressorViewFrameHoldsItsWindow)
{
    auto compressor = buildAs<CompressorViewContainer> (compressorViewContainer, "LowBandCompressorView",
                                                        { "LowBandAboveThreshold", "LowBandBelowThreshold" });
    compressor->setAccentColour (juce::Colour (0xffff6759));
    auto image = UITest::writeSnapshot (*compressor, "toolkit-compressor-view");
    EXPECT_EQ (compressor->view->colour, juce::Colour (0xffff6759));
    EXPECT_FALSE (compressor->view->getBounds().isEmpty());
    EXPECT_EQ (image.getWidth(), compressor->getWidth());
}
