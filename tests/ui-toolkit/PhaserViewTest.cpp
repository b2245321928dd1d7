/*
 * Tests for the phaser view: its note-scaled frequency axis and grid lines, where notch bands are
 * placed and drawn, and how a horizontal drag sweeps the bound LowBandFrequency parameter as one
 * undoable host gesture.
 */
#include "ToolkitTestSupport.h"

#include "ParameterMapping.h"
#include "PhaserViewContainer.h"

#include <cmath>

using namespace ToolkitTest;

namespace
{
    class PhaserViewTest : public ToolkitFixture
    {
    protected:
        std::unique_ptr<PhaserViewContainer> makePhaser()
        {
            // Bound to LowBandFrequency alone and laid out at 400 x 120.
            return buildAs<PhaserViewContainer> (phaserViewContainer, "LowBandFrequency", { "LowBandFrequency" }, {}, {},
                                                 "", { 0, 0, 400, 120 });
        }
    };
}

TEST_F (PhaserViewTest, GridLinesSitOnTheNoteScale)
{
    auto phaser = makePhaser();
    const auto w = 400.0f;

    struct GridCase { float frequency, x; };
    // The axis spans 125 semitones from note 13 (17.3239 Hz): 440 Hz, note 69, sits at (69 - 13) /
    // 125 = 56/125 of the width, 880 Hz twelve steps further at 68/125; frequencies past either
    // end clamp to the edges.
    for (const auto& c : { GridCase { 440.0f, w * 56.0f / 125.0f }, GridCase { 17.3239f, 0.0f }, GridCase { 5.0f, 0.0f },
                           GridCase { 50000.0f, w }, GridCase { 880.0f, w * 68.0f / 125.0f } })
        EXPECT_NEAR (phaser->xForFrequency (c.frequency, w), c.x, 0.05f) << c.frequency;

    const std::vector<int> major { 100, 1000, 10000 };
    EXPECT_EQ (phaser->majorGridFrequencies, major);
    EXPECT_EQ (phaser->minorGridFrequencies.size(), 22u);

    for (int missing : { 70, 700, 7000 })
        EXPECT_EQ (std::count (phaser->minorGridFrequencies.begin(), phaser->minorGridFrequencies.end(), missing), 0);

    // Brighter major lines than minor ones, drawn inside the outline.
    auto image = UITest::writeSnapshot (*phaser, "toolkit-phaser");
    const int major1k = (int) phaser->xForFrequency (1000.0f, w);
    const int minor2k = (int) phaser->xForFrequency (2000.0f, w);
    // Row 35 lies in the upper half of the 120 px height.
    const auto alphaAt = [&] (int x) { return image.getPixelAt (x, 35).getAlpha(); };   // above the centre line
    EXPECT_GT (alphaAt (major1k), alphaAt (minor2k));
    EXPECT_GT (alphaAt (minor2k), 0);
    EXPECT_EQ (alphaAt ((int) phaser->xForFrequency (700.0f, w)), 0);
}

TEST_F (PhaserViewTest, NotchBandsSitAtTheirNotes)
{
    auto phaser = makePhaser();
    // Notch positions use the same note scale, 0.448 = 56/125 for note 69; the second argument,
    // -12, does not move note 81 from 68/125, and notes outside the range are not clamped.
    EXPECT_NEAR (phaser->notchPosition (69.0f, 0.0f), 0.448f, 1.0e-4f);
    EXPECT_NEAR (phaser->notchPosition (81.0f, -12.0f), 0.544f, 1.0e-4f);
    EXPECT_LT (phaser->notchPosition (10.0f, 0.0f), 0.0f);
    EXPECT_GT (phaser->notchPosition (140.0f, 0.0f), 1.0f);

    const float notes[] { 69.0f, 81.0f };
    const float gains[] { 0.0f, -6.0f };
    phaser->notchNotes = notes;
    phaser->notchGainsDb = gains;
    auto image = UITest::writeSnapshot (*phaser, "toolkit-phaser-notches");
    const int upper = (int) (0.448f * 400.0f), lower = (int) (0.544f * 400.0f);
    // Inside the pinched outline: upper band above the middle, lower band below it.
    EXPECT_GT (image.getPixelAt (upper, 35).getAlpha(), 200);
    EXPECT_LT (image.getPixelAt (upper, 85).getAlpha(), 200);
    EXPECT_GT (image.getPixelAt (lower, 85).getAlpha(), 200);
    EXPECT_LT (image.getPixelAt (lower, 35).getAlpha(), 200);
}

TEST_F (PhaserViewTest, DragSweepsTheFrequencyBySemitonesOfTheWidth)
{
    processor.setPlainValue ("LowBandFrequency", 200.0f);
    auto phaser = makePhaser();
    UITest::EventDriver driver (*phaser);
    // Settling and then clearing the undo history leave only the drag on the undo stack, so one
    // undo returns to the start value.
    settle();
    processor.getState().undoManager->clearUndoHistory();
    HostChangeCounter host (processor.hostParameter ("LowBandFrequency"));
    const auto start = value ("LowBandFrequency");

    // A tenth of the width: 12.7 semitones (an integer division would move nothing).
    driver.drag ({ 100.0f, 60.0f }, { 140.0f, 80.0f });
    // 12.7 semitones is a frequency ratio of 2^(12.7/12), about 2.08.
    EXPECT_NEAR (value ("LowBandFrequency") / start, std::pow (2.0f, 12.7f / 12.0f), 0.01f);
    // One begin and one end: the drag reaches the host as a single gesture.
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);

    undo();
    EXPECT_NEAR (value ("LowBandFrequency"), start, 0.01f);

    // The right button changes nothing and opens nothing.
    driver.drag ({ 100.0f, 60.0f }, { 300.0f, 60.0f }, 4, juce::ModifierKeys::rightButtonModifier);
    EXPECT_NEAR (value ("LowBandFrequency"), start, 0.01f);
    // No request reached the delegate, so nothing was asked to open.
    EXPECT_TRUE (delegate.requests.empty());
}
