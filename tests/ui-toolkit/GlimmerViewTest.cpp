#include "ToolkitTestSupport.h"

#include "GlimmerViewContainer.h"

using namespace ToolkitTest;

namespace
{
    class GlimmerViewTest : public ToolkitFixture
    {
    protected:
        // The multiband view publishes six values: enough for the four the display reads.
        std::unique_ptr<GlimmerViewContainer> makeGlimmer()
        {
            return buildAs<GlimmerViewContainer> (glimmerViewContainer, "MultibandCompressorView", {}, {}, {}, "", { 0, 0, 400, 200 });
        }

        int index() const  { return processor.indexOf ("MultibandCompressorView"); }
    };
}

TEST_F (GlimmerViewTest, ReadoutsShowNoteDeviationAndFrequency)
{
    struct TextCase { float frequency; const char* text; };
    for (const auto& c : { TextCase { 440.0f, "A4\n-0.00\n440.0Hz" }, TextCase { 440.5f, "A4\n+0.02\n440.5Hz" },
                           TextCase { 261.63f, "C4\n+0.00\n261.6Hz" }, TextCase { 0.0f, "C-126\n0.00\n0.0Hz" },
                           TextCase { 430.0f, "A4\n-0.40\n430.0Hz" }, TextCase { 8.175799f, "C-1\n0.00\n8.2Hz" } })
        EXPECT_EQ (GlimmerViewContainer::frequencyText (c.frequency), c.text) << c.frequency;

    // The borrowed slot holds the band meters' silence (-120 dB) until a block runs: start from zeros.
    processor.publish (index(), { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f });
    auto glimmer = makeGlimmer();
    EXPECT_EQ (glimmer->leftLabel->getText(), "");
    processor.publish (index(), { 0.0f, 0.0f, 440.0f, 261.63f });
    tick (*glimmer);
    EXPECT_EQ (glimmer->leftLabel->getText(), "A4\n-0.00\n440.0Hz");   // a hair below A4 keeps its sign
    EXPECT_EQ (glimmer->rightLabel->getText(), "C4\n+0.00\n261.6Hz");

    // An unchanged frequency leaves its label alone.
    glimmer->leftLabel->setText ("kept", juce::dontSendNotification);
    tick (*glimmer);
    EXPECT_EQ (glimmer->leftLabel->getText(), "kept");
    processor.publish (index(), { 0.0f, 0.0f, 440.5f, 261.63f });
    tick (*glimmer);
    EXPECT_EQ (glimmer->leftLabel->getText(), "A4\n+0.02\n440.5Hz");
}

TEST_F (GlimmerViewTest, WingsSpanFromTheQuartersToTheCentreLine)
{
    auto glimmer = makeGlimmer();
    const auto w = 400;

    struct SpanCase { float upper, lower; int wing, start, end; };
    const SpanCase cases[] = {
        { 0.0f, 0.0f, 0, w / 4, w / 2 - 1 }, { 0.0f, 0.0f, 1, w / 2, 3 * w / 4 },
        { 0.0f, 0.0f, 2, w / 4, w / 2 - 1 }, { 0.0f, 0.0f, 3, w / 2, 3 * w / 4 },
        { 1.0f, 1.0f, 0, w / 2 - 1, w / 2 }, { 1.0f, 1.0f, 1, w / 2, w / 2 },
        { 0.5f, 1.5f, 0, 150, 199 }, { 0.5f, 1.5f, 3, 150, 200 },
    };

    for (const auto& c : cases)
    {
        processor.publish (index(), { c.upper, c.lower, 0.0f, 0.0f });
        tick (*glimmer);
        const auto& wing = *glimmer->wings[(size_t) c.wing];
        EXPECT_EQ (wing.getX(), c.start) << c.upper << " wing " << c.wing;
        EXPECT_EQ (wing.getRight(), c.end) << c.upper << " wing " << c.wing;
        EXPECT_EQ (wing.getHeight(), 200);
    }

    // Full colour at 0, darker by 1 / (2 - cos 1) at 1; a negative value shows as 0.
    GlimmerWing upper (1);
    EXPECT_EQ (upper.getFillColour(), juce::Colour (0xff00b8f8));
    upper.value = 1.0f;
    EXPECT_EQ (upper.getFillColour(), juce::Colour ((juce::uint8) 0, (juce::uint8) (184 * 0.68507f), (juce::uint8) (248 * 0.68507f), (juce::uint8) 255));
    upper.value = -2.0f;
    EXPECT_EQ (upper.getFillColour(), juce::Colour (0xff00b8f8));

    // Left wings are mirrored: attached at their right edge, pointing left.
    GlimmerWing left (0), right (1);
    const auto leftBounds = left.createOutline (100.0f, 100.0f).getBounds();
    const auto rightBounds = right.createOutline (100.0f, 100.0f).getBounds();
    EXPECT_NEAR (leftBounds.getRight(), 100.0f - 1.5f, 0.1f);
    EXPECT_NEAR (rightBounds.getX(), 1.5f, 0.1f);
}

TEST_F (GlimmerViewTest, EntriesWithoutFourValuesShowNothing)
{
    // The band view publishes one value only.
    auto built = builder.build (processor.entry ("LowBandCompressorView"), "", glimmerViewContainer, {}, {}, {});
    auto& glimmer = dynamic_cast<GlimmerViewContainer&> (*built);
    glimmer.attachToState (processor.getState());
    EXPECT_EQ (glimmer.outputValues, nullptr);
    tick (glimmer, 2);
    EXPECT_EQ (glimmer.leftLabel->getText(), "");

    // Without a parent the readouts take the container's own height.
    glimmer.setBounds (0, 0, 400, 100);
    EXPECT_EQ (glimmer.leftLabel->getHeight(), 18);

    auto shown = makeGlimmer();
    processor.publish (index(), { 0.3f, 0.8f, 440.0f, 880.0f });
    tick (*shown);
    auto image = UITest::writeSnapshot (*shown, "toolkit-glimmer");
    EXPECT_TRUE (UITest::anyNear (image, shown->wings[1]->getBounds(), juce::Colour (0xff00b8f8), 60));
}
