/*
 * Checks the curve and step sequencer containers against a small parameter layout by driving mouse
 * events and reading plain host values back. Each fixture builds a SmallLayout and gives the first
 * engine parameter to the container as its own and the rest as its further parameters. It then
 * attaches the container to the layout's value-tree state and sets fixed bounds. Tests either
 * change host values with set() and call refresh() to pull them into the views, or drive clicks
 * and drags and read plain() afterwards. Snapshot tests write images and probe pixel colours in
 * given rectangles.
 */
#include "ViewTestSupport.h"

#include "CurveSequencerContainer.h"
#include "StepSequencerContainer.h"

namespace
{
    using ViewTest::ParameterSpec;

    // Levels come first, 16 floats in 0..1 with default 0.5, then optionally 16 integer shapes in
    // 0..4 with default 0. With shapes the list has 32 entries, so the container gets Level0 as
    // its own parameter and 31 further ones.
    std::vector<ParameterSpec> curveSpecs (bool withShapes)
    {
        std::vector<ParameterSpec> specs;
        for (int i = 0; i < 16; ++i)
            specs.push_back ({ "Level" + std::to_string (i), 0, 1, 0.5f });
        if (withShapes)
            for (int i = 0; i < 16; ++i)
                specs.push_back ({ "Shape" + std::to_string (i), 0, 4, 0, ParameterSpec::integer });
        return specs;
    }

    class CurveSequencerFixture : public testing::Test
    {
    protected:
        // Every spec after the first goes to the container in spec order. refresh() runs once
        // after the bounds are set, before any test reads the grid or the steps through at().
        explicit CurveSequencerFixture (bool withShapes = true)
            : layout (curveSpecs (withShapes))
        {
            auto all = layout.parameters();
            container = std::make_unique<CurveSequencerContainer> (all[0], std::vector<Parameter*> (all.begin() + 1, all.end()),
                                                                   "Curve");
            container->attachToState (layout.getState());
            container->setBounds (0, 0, 480, 260);
            container->refresh();
        }

        /** A point of the grid in the container's coordinates: step i, at a fraction of the grid height. */
        juce::Point<float> at (int step, float fy) const
        {
            // x is the centre of column step among 16 equal columns: a grid 400 wide at x 40 gives
            // 40 + 2.5 × 25 = 102.5 for step 2. y is fy of the way down the grid, so 0.94 falls
            // inside the footer strip at the bottom.
            const auto& g = *container->grid;
            return { (float) g.getX() + ((float) step + 0.5f) * (float) g.getWidth() / 16.0f,
                     (float) g.getY() + fy * (float) g.getHeight() };
        }

        ViewTest::SmallLayout layout;
        std::unique_ptr<CurveSequencerContainer> container;
    };

    class StepSequencerFixture : public testing::Test
    {
    protected:
        // Seventeen specs in -10..10 with default -10. Step0 becomes the container's own parameter
        // and Step1..Step16 its further ones, so steps[i] is bound to Step i. No refresh runs
        // here, so tests that read view state refresh themselves.
        StepSequencerFixture()
            : layout ([]
              {
                  std::vector<ParameterSpec> specs;
                  for (int i = 0; i < 17; ++i)
                      specs.push_back ({ "Step" + std::to_string (i), -10, 10, -10 });
                  return specs;
              }())
        {
            auto all = layout.parameters();
            container = std::make_unique<StepSequencerContainer> (all[0], std::vector<Parameter*> (all.begin() + 1, all.end()),
                                                                  "Steps");
            container->attachToState (layout.getState());
            container->setBounds (0, 0, 480, 200);
        }

        ViewTest::SmallLayout layout;
        std::unique_ptr<StepSequencerContainer> container;
    };
}

//==============================================================================
TEST_F (CurveSequencerFixture, FooterClicksCycleTheShapeAndReturnAfterFive)
{
    // Each footer click on step 2 moves Shape2 one place along 1, 2, 3, 4 and then back to 0. The
    // footer's shape field is compared only after refresh() has pulled the host value in.
    UITest::EventDriver driver (*container);
    const int expected[] = { 1, 2, 3, 4, 0 };

    for (int shape : expected)
    {
        driver.click (at (2, 0.94f));
        EXPECT_FLOAT_EQ (layout.plain ("Shape2"), (float) shape);
        container->refresh();
        EXPECT_EQ (container->steps[2]->footer->shape, shape);
    }

    EXPECT_FLOAT_EQ (layout.plain ("Level2"), 0.5f);   // footer clicks leave the level alone
}

TEST_F (CurveSequencerFixture, DragFromAFooterCopiesTheShape)
{
    // Shape0 starts at 3. A drag from footer 0 to footer 3 copies that shape onto steps 1..3 and
    // leaves step 4 alone.
    layout.set ("Shape0", 3.0f);
    container->refresh();

    UITest::EventDriver driver (*container);
    driver.drag (at (0, 0.94f), at (3, 0.94f), 12);

    for (int i : { 1, 2, 3 })
        EXPECT_FLOAT_EQ (layout.plain ("Shape" + std::to_string (i)), 3.0f) << "step " << i;

    EXPECT_FLOAT_EQ (layout.plain ("Shape0"), 3.0f);     // released elsewhere: not cycled
    EXPECT_FLOAT_EQ (layout.plain ("Shape4"), 0.0f);
}

TEST_F (CurveSequencerFixture, LevelDragsAboveAndBelowTheGridGiveOneAndZero)
{
    UITest::EventDriver driver (*container);
    const auto grid = container->grid->getBounds().toFloat();

    // Releasing 40 px above the grid clamps the level to 1, and 40 px below clamps it to 0,
    // whatever the pixel height.
    driver.drag (at (5, 0.5f), { at (5, 0.0f).x, grid.getY() - 40.0f }, 6);
    EXPECT_FLOAT_EQ (layout.plain ("Level5"), 1.0f);

    driver.drag (at (6, 0.5f), { at (6, 0.0f).x, grid.getBottom() + 40.0f }, 6);
    EXPECT_FLOAT_EQ (layout.plain ("Level6"), 0.0f);
    EXPECT_FLOAT_EQ (layout.plain ("Shape6"), 0.0f);     // began in the level area: no shape edit

    // A drag across the level area draws every step it passes.
    driver.drag (at (8, 0.44f), at (11, 0.44f), 12);
    // With footers the level area is the top 0.88 of the grid, so fy 0.44 maps to 1 - 0.44 / 0.88
    // = 0.5.
    for (int i = 8; i <= 11; ++i)
        EXPECT_NEAR (layout.plain ("Level" + std::to_string (i)), 0.5f, 0.02f) << "step " << i;
}

TEST_F (CurveSequencerFixture, OneDragIsOneUndoStep)
{
    UITest::EventDriver driver (*container);
    // The top rows give a level of about 1 - 0.1 / 0.88 ≈ 0.886 for each of steps 1..4. Messages
    // are pumped so pending work settles before the undo.
    driver.drag (at (1, 0.1f), at (4, 0.1f), 10);
    UITest::pumpMessages (300);
    // A single undo must bring all four levels back to the default 0.5, which shows the whole drag
    // was recorded as one transaction.
    EXPECT_GT (layout.plain ("Level3"), 0.8f);

    layout.getState().undoManager->undo();
    UITest::pumpMessages (300);
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR (layout.plain ("Level" + std::to_string (i)), 0.5f, 1.0e-4f) << "step " << i;
}

TEST (CurveSequencerGrid, SnapTable)
{
    // The cases fix lines at 0, 1/4, 1/3, 2/3, 3/4 and 1, and a drawn level goes to the nearest of
    // them. For example, 0.7 is 0.033 from 2/3 but 0.05 from 3/4, while 0.29 is 0.04 from 1/4 but
    // 0.043 from 1/3.
    CurveSequencerGrid grid;
    struct Case { float drawn, snapped; };
    const Case cases[] = { { 0.7f, 0.6666667f }, { 0.62f, 0.6666667f }, { 0.0f, 0.0f }, { 1.0f, 1.0f },
                           { 0.8f, 0.75f }, { 0.29f, 0.25f }, { 0.3f, 0.33333334f }, { 0.125f, 0.25f } };   // a tie goes to the earlier line

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (grid.snapLevel (c.drawn), c.snapped) << "drawn " << c.drawn;

    // A view of the upper half spreads 1 .. 1/2 over the level area.
    grid.visibleRange = 0.5f;
    // With visibleRange 0.5 over a height of 100, lines[3] lands exactly on the lower edge and
    // lines[4] falls past it.
    EXPECT_FLOAT_EQ (grid.lineY (grid.lines[3], 100.0f), 100.0f);
    EXPECT_GT (grid.lineY (grid.lines[4], 100.0f), 100.0f);
}

TEST_F (CurveSequencerFixture, PlayheadFollowsTheSource)
{
    // The source holds a fractional step position and a level. 3.25 means step 3, a quarter of the
    // way through, so steps[3] gets playPosition 0.25 and playLevel 0.5.
    float source[2] = { 3.25f, 0.5f };
    container->playheadSource = source;
    container->refresh();

    EXPECT_FLOAT_EQ (container->steps[3]->playPosition, 0.25f);
    EXPECT_FLOAT_EQ (container->steps[3]->playLevel, 0.5f);

    // At 4.0 the playhead passes to step 4 at position 0, and step 3 goes back to -1. A source of
    // 16, past the last step, leaves playingStep on step 4.
    source[0] = 4.0f;
    container->refresh();
    EXPECT_FLOAT_EQ (container->steps[3]->playPosition, -1.0f);
    EXPECT_FLOAT_EQ (container->steps[4]->playPosition, 0.0f);
    EXPECT_EQ (container->playingStep, container->steps[4].get());

    source[0] = 16.0f;          // outside the steps: nothing changes
    container->refresh();
    EXPECT_EQ (container->playingStep, container->steps[4].get());
}

TEST_F (CurveSequencerFixture, NextLevelsWrapAndRampFromFullStartsAtOne)
{
    // The next value of the last step wraps round to step 0, so steps[15] reads Level0 = 0.2 once
    // Shape15 is 1.
    layout.set ("Level0", 0.2f);
    layout.set ("Shape15", 1.0f);
    container->refresh();
    EXPECT_FLOAT_EQ (container->steps[15]->nextValue, 0.2f);

    // Once Shape0 is 3, steps[15]'s next value becomes 1 instead of Level0's 0.2, and the second
    // of its end levels is 1 as well.
    layout.set ("Shape0", 3.0f);
    container->refresh();
    EXPECT_FLOAT_EQ (container->steps[15]->nextValue, 1.0f);
    EXPECT_FLOAT_EQ (container->steps[15]->getEndLevels().second, 1.0f);
}

TEST_F (CurveSequencerFixture, RightClicksPickLevelOrShapeInGridCoordinates)
{
    ViewTest::RecordingDelegate recorder;
    container->delegate = &recorder;
    UITest::EventDriver driver (*container);

    // A right click at fy 0.3 falls in the level area and one at 0.95 in the footer, so the
    // delegate gets exactly two requests, naming Level7 and then Shape9.
    driver.rightClick (at (7, 0.3f));
    driver.rightClick (at (9, 0.95f));
    ASSERT_EQ (recorder.requests.size(), 2u);
    EXPECT_EQ (recorder.requests[0][0].parameter, layout.parameter ("Level7"));
    EXPECT_EQ (recorder.requests[1][0].parameter, layout.parameter ("Shape9"));
}

TEST_F (CurveSequencerFixture, SnapshotShowsHandlesColoursAndFooters)
{
    layout.set ("Level4", 0.75f);
    layout.set ("Shape5", 4.0f);
    container->refresh();
    // The two static colour helpers are checked on their own first, so the pixel probes below rely
    // on known values.
    EXPECT_EQ (CurveSequencerContainer::darkerStepColour (juce::Colour (0xff00b8f8)), juce::Colour (0xff008dbe));
    EXPECT_EQ (CurveSequencerStep::handleColourFor (juce::Colour (0xff00b8f8)), juce::Colour (0xb23ac8f9));

    container->setAccentColour (juce::Colour (0xff00b8f8));
    auto image = UITest::writeSnapshot (*container, "toolkit-curve-sequencer");

    const auto& step = *container->steps[4];
    // Step 4's handle sits at the step's centre x and (1 - 0.75) of the value area's height down.
    // The probe accepts the handle colour either with its alpha or, with alpha ignored, at a wider
    // tolerance.
    const auto centre = juce::Point<int> (step.getX() + step.getWidth() / 2,
                                          step.getY() + (int) ((1.0f - 0.75f) * step.valueArea.getHeight()));
    EXPECT_TRUE (UITest::anyNear (image, juce::Rectangle<int> (centre.x - 1, centre.y - 1, 3, 3),
                                  juce::Colour (0xb23ac8f9), 40)
                 || ViewTest::anyNearIgnoringAlpha (image, juce::Rectangle<int> (centre.x - 1, centre.y - 1, 3, 3),
                                                    juce::Colour (0xff3ac8f9), 100, 40));

    // Footers of height 0.12 of the grid; odd steps darker.
    EXPECT_EQ (step.footer->getHeight(), (int) (0.12f * (float) step.getHeight()));
    // Footer bounds are relative to their step, so the step position is added to move them into
    // container coordinates. reduced(1) keeps the probe off the edge pixels.
    const auto footer = step.footer->getBoundsInParent() + step.getPosition();
    EXPECT_TRUE (UITest::anyNear (image, footer.reduced (1), juce::Colour (0xff00b8f8), 10));
    // Step 5 is odd, so its footer is expected in the colour that darkerStepColour gives for the
    // accent.
    const auto& odd = *container->steps[5];
    const auto oddFooter = odd.footer->getBoundsInParent() + odd.getPosition();
    EXPECT_TRUE (UITest::anyNear (image, oddFooter.reduced (1), juce::Colour (0xff008dbe), 10));

    // The inactive snapshot is only written, not probed.
    container->setInactive (true);
    UITest::writeSnapshot (*container, "toolkit-curve-sequencer-inactive");
}

TEST (CurveSequencerContainer, WithoutThirtyTwoParametersThereAreNoFooters)
{
    // With only 16 levels there are no shapes, so valueAreaRatio is 1 and footers have zero
    // height. Right clicks and clicks at the very bottom of the grid therefore land in Level0's
    // area; a click 1 px above the bottom sets it below 0.05.
    ViewTest::SmallLayout layout (curveSpecs (false));
    auto all = layout.parameters();
    CurveSequencerContainer container (all[0], std::vector<Parameter*> (all.begin() + 1, all.end()), "Curve");
    container.attachToState (layout.getState());
    container.setBounds (0, 0, 480, 260);
    container.refresh();

    EXPECT_FLOAT_EQ (container.valueAreaRatio, 1.0f);
    EXPECT_EQ (container.steps[0]->footer->getHeight(), 0);

    ViewTest::RecordingDelegate recorder;
    container.delegate = &recorder;
    UITest::EventDriver driver (container);
    const auto g = container.grid->getBounds().toFloat();
    driver.rightClick ({ g.getX() + 5.0f, g.getBottom() - 2.0f });
    ASSERT_EQ (recorder.requests.size(), 1u);
    EXPECT_EQ (recorder.requests[0][0].parameter, layout.parameter ("Level0"));

    driver.click ({ g.getX() + 5.0f, g.getBottom() - 1.0f });
    EXPECT_LT (layout.plain ("Level0"), 0.05f);
}

//==============================================================================
TEST_F (StepSequencerFixture, ClicksToggleBetweenMinimumAndMaximum)
{
    // From the default -10 a click gives the maximum 10, and a second click returns to -10.
    UITest::EventDriver driver (*container);
    auto& step = *container->steps[2];
    const auto centre = driver.centreOf (step);

    driver.click (centre);
    EXPECT_FLOAT_EQ (layout.plain ("Step2"), 10.0f);
    driver.click (centre);
    EXPECT_FLOAT_EQ (layout.plain ("Step2"), -10.0f);

    // The 0.4 px move is below the click threshold, so it acts as a click: starting from 3, it
    // gives -10.
    layout.set ("Step2", 3.0f);
    // A drag of less than 0.5 % of the height counts as a click.
    driver.drag (centre, centre + juce::Point<float> (0.0f, 0.4f), 2);
    EXPECT_FLOAT_EQ (layout.plain ("Step2"), -10.0f);

    // A real drag sets the value from the pointer height; above the step gives the maximum.
    driver.drag (centre, centre - juce::Point<float> (0.0f, 400.0f), 6);
    EXPECT_FLOAT_EQ (layout.plain ("Step2"), 10.0f);
}

TEST_F (StepSequencerFixture, SeventeenthStepIsHiddenButAttached)
{
    // Seventeen parameters give 17 steps, and only the first 16 are visible. steps[16] still has a
    // state parameter and raises its changed flag on a host change, which refresh() clears.
    ASSERT_EQ (container->steps.size(), 17u);
    EXPECT_TRUE (container->steps[15]->isVisible());
    EXPECT_FALSE (container->steps[16]->isVisible());
    EXPECT_NE (container->steps[16]->stateParameter, nullptr);

    layout.set ("Step16", 5.0f);
    EXPECT_TRUE (container->steps[16]->changed.load());
    container->refresh();
    EXPECT_FALSE (container->steps[16]->changed.load());
}

TEST_F (StepSequencerFixture, HighlightDecaysOverElevenTicks)
{
    auto& step = *container->steps[0];
    // Each refresh is one tick. Alpha starts at 0.8 and falls by 0.08 per tick (0.8, 0.72, …
    // 0.08), reaching 0 on the eleventh tick, when highlighting stops and the count is back to 0.
    step.startHighlight();

    std::vector<float> alphas;
    for (int tick = 0; tick < 12; ++tick)
    {
        container->refresh();
        alphas.push_back (step.highlightAlpha);
    }

    EXPECT_NEAR (alphas[0], 0.8f, 1.0e-6f);
    EXPECT_NEAR (alphas[1], 0.72f, 1.0e-6f);
    EXPECT_NEAR (alphas[9], 0.08f, 1.0e-6f);
    EXPECT_NEAR (alphas[10], 0.0f, 1.0e-6f);
    EXPECT_FALSE (step.highlighting);
    EXPECT_EQ (step.highlightCount, 0);
}

TEST_F (StepSequencerFixture, BarsKeepTheirColourAndRightClickOpensTheStep)
{
    // Step1 at the maximum fills its bar. While inactive, the bar is expected in a fixed colour at
    // reduced alpha and never in the accent colour just set.
    layout.set ("Step1", 10.0f);
    container->setAccentColour (juce::Colour (0xffff0000));
    container->setInactive (true);
    container->refresh();

    auto image = UITest::writeSnapshot (*container, "toolkit-step-sequencer");
    const auto bar = container->steps[1]->getBounds();
    EXPECT_TRUE (UITest::anyNear (image, bar.reduced (4), juce::Colour (0x6600b8f8), 12));
    EXPECT_FALSE (UITest::anyNear (image, bar, juce::Colour (0xffff0000), 30));

    ViewTest::RecordingDelegate recorder;
    container->delegate = &recorder;
    // A right click hands Step4 to the delegate and leaves its value at the default -10, where a
    // left click would have toggled it.
    container->refresh();
    UITest::EventDriver driver (*container);
    driver.rightClick (driver.centreOf (*container->steps[4]));
    ASSERT_EQ (recorder.requests.size(), 1u);
    EXPECT_EQ (recorder.requests[0][0].parameter, layout.parameter ("Step4"));
    EXPECT_FLOAT_EQ (layout.plain ("Step4"), -10.0f);
}

TEST_F (StepSequencerFixture, EachClickIsOneUndoStep)
{
    UITest::EventDriver driver (*container);
    const auto centre = driver.centreOf (*container->steps[3]);

    // Two clicks go -10 → 10 → -10 with messages pumped between them. One undo returns only to 10,
    // so each click is recorded as its own transaction.
    driver.click (centre);
    UITest::pumpMessages (300);
    driver.click (centre);
    UITest::pumpMessages (300);
    EXPECT_FLOAT_EQ (layout.plain ("Step3"), -10.0f);

    layout.getState().undoManager->undo();
    UITest::pumpMessages (300);
    EXPECT_FLOAT_EQ (layout.plain ("Step3"), 10.0f);
}
