/*
 * Tests the wavetable and table-waveshaper views. It checks where the 3D stack places frames and
 * how many curves are drawn and where. It also checks when the source check clears cached paths,
 * how clicks, right clicks and drags map onto Position and Warp, how each container lays out its
 * children, and how the 3D toggle and published values reach the drawing. A local Table owns frame
 * samples and change flags and hands pointers to them to a window through source(). Windows only
 * read that data in updateFromSources(), so each test sets a source and a size and then calls it
 * before looking at the paths.
 */
#include "ViewTestSupport.h"

#include "TableWaveshaperViewContainer.h"
#include "WavetableViewContainer.h"

#include <atomic>
#include <cmath>

namespace
{
    using ViewTest::ParameterSpec;

    /** A table of frames, each a sine scaled by (frame + 1) / frames, and its change flags. */
    struct Table
    {
        // Fills frames consecutive blocks of 400 samples, each one sine cycle. Frame f peaks at (f
        // + 1) / frames, so with 10 frames the frames at indices 4 and 5 peak at 0.5 and 0.6,
        // which the mixed-peak check below relies on.
        explicit Table (int frames)
            : count (frames), samples ((size_t) frames * 400)
        {
            for (int f = 0; f < frames; ++f)
                for (size_t j = 0; j < 400; ++j)
                    samples[(size_t) f * 400 + j] = (float) (f + 1) / (float) frames
                                                    * std::sin ((float) j * juce::MathConstants<float>::twoPi / 400.0f);
        }

        // Returns pointers into this object, given in the order samples, count, changed, redraw,
        // so the Table must outlive any window using this source.
        TableSource source()  { return { samples.data(), &count, &changed, &redraw }; }

        int count;
        std::vector<float> samples;
        // changed starts true so the first updateFromSources() picks up the data; the source check
        // is expected to clear both flags afterwards.
        bool changed = true, redraw = false;
    };

    class WavetableFixture : public testing::Test
    {
    protected:
        // Position and Warp feed both containers; the boolean Symmetry parameter is used only by
        // the table waveshaper.
        WavetableFixture()
            : layout ({ { "Position", 0, 100, 0 }, { "Warp", -100, 100, 0 }, { "Symmetry", 0, 1, 0, ParameterSpec::boolean } })
        {
            layout.getProcessor().addSlot (0, 1);
            layout.getProcessor().addSlot (1, 1);
        }

        std::unique_ptr<WavetableViewContainer> makeWavetable()
        {
            auto c = std::make_unique<WavetableViewContainer> (layout.parameter ("Position"), layout.parameter ("Warp"), "Table");
            c->attachToState (layout.getState());
            // Every container gets the same 400 x 300 area, which LayoutTable subtracts margins
            // from when computing expected bounds.
            c->setBounds (0, 0, 400, 300);
            return c;
        }

        std::unique_ptr<TableWaveshaperViewContainer> makeTableWaveshaper()
        {
            auto c = std::make_unique<TableWaveshaperViewContainer> (layout.parameter ("Position"), layout.parameter ("Warp"),
                                                                     layout.parameter ("Symmetry"), "Shaper");
            c->attachToState (layout.getState());
            c->setBounds (0, 0, 400, 300);
            return c;
        }

        ViewTest::SmallLayout layout;
    };
}

TEST (WavetableWindow, StackPositionsForOneTwoSixFrames)
{
    // stackPositions spreads n frames evenly over 0..1: one frame sits at 0, and six frames step
    // by 1 / 5 = 0.2.
    EXPECT_EQ (WavetableWindow::stackPositions (1), std::vector<float> { 0.0f });
    EXPECT_EQ (WavetableWindow::stackPositions (2), (std::vector<float> { 0.0f, 1.0f }));

    const auto six = WavetableWindow::stackPositions (6);
    ASSERT_EQ (six.size(), 6u);
    for (size_t i = 0; i < six.size(); ++i)
        EXPECT_NEAR (six[i], 0.2f * (float) i, 1.0e-5f);

    // An odd count still gives exactly one position per frame.
    EXPECT_EQ (WavetableWindow::stackPositions (5).size(), 5u);
}

TEST (WavetableWindow, ThreeDCurveCountsAndTheirPlaces)
{
    struct Case { int frames; size_t maxFrames; int curves; };
    // Each case is table frames, the window's maxFrames cap and the expected curve count, which is
    // min(frames, maxFrames): for example, 10 frames capped at 5 draw 5.
    const Case cases[] = { { 1, 6, 1 }, { 2, 6, 2 }, { 6, 6, 6 }, { 10, 6, 6 }, { 10, 5, 5 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.frames) + " frames");
        Table table (c.frames);
        WavetableWindow window;
        window.maxFrames = c.maxFrames;
        window.source = table.source();
        window.setSize (400, 200);
        window.updateFromSources();

        EXPECT_EQ (window.drawnFrames, (size_t) c.curves);
        UITest::writeSnapshot (window, "toolkit-wavetable-" + juce::String (c.frames) + "-of-" + juce::String ((int) c.maxFrames));
        // framesPath holds one sub-path per drawn frame, while currentPath is always a single
        // curve.
        EXPECT_EQ (ViewTest::countSubPaths (window.framesPath), c.curves);
        EXPECT_EQ (ViewTest::countSubPaths (window.currentPath), 1);
    }

    // One frame: depth 0.5, so its centre line sits at (D * 0.5 + 1) / (D + 2) = 0.5 of the height.
    Table one (1);
    WavetableWindow window;
    window.source = one.source();
    window.setSize (400, 200);
    window.updateFromSources();
    juce::Path curve;
    window.addFrameCurve (curve, 0.0f);
    EXPECT_NEAR (curve.getPointAlongPath (0.0f).y, 100.0f, 1.0e-3f);

    // Ten frames at position 0.5: halfway between frames 4 and 5 (indices), amplitude mixed.
    Table ten (10);
    window.source = ten.source();
    ten.changed = true;
    window.updateFromSources();
    juce::Path middle;
    window.addFrameCurve (middle, 0.5f);
    // d is the 6 frames drawn out of 10 and m the position; base = (6 * 0.5 + 1) / (6 + 2) = 0.5
    // is the centre line as a fraction of the height.
    const auto d = 6.0f, m = 0.5f;
    const auto base = (d * m + 1.0f) / (d + 2.0f);
    const auto v = 0.55f;    // (0.5 + 0.6) / 2 at the sine's peak (sample 100)
    juce::Path::Iterator it (middle);
    juce::Point<float> peak;
    // The curve has one path element per sample across a 400-pixel width, so element 100 lands at
    // x = 100, a quarter of the way along the cycle, where the sine peaks.
    for (int j = 0; it.next(); ++j)
        if (j == 100)
            peak = { it.x1, it.y1 };
    EXPECT_NEAR (peak.x, 100.0f, 1.0e-3f);
    // The peak rises above the centre line by v * 0.38 / d: (0.5 - 0.55 * 0.38 / 6) * 200 is about
    // 93.03 pixels.
    EXPECT_NEAR (peak.y, (base - v * 0.38f / d) * 200.0f, 1.0e-2f);
}

TEST (WavetableWindow, SourceCheckClearingRules)
{
    // Each case changes one source and lists which cached paths must be emptied and whether a
    // repaint is reported. A new first output empties only currentPath, while a table change, a
    // new second output or a redraw request empties both.
    struct Case { const char* what; bool tableChanged, firstChanged, secondChanged, redraw;
                  bool framesCleared, currentCleared, repainted; };
    const Case cases[] = {
        { "nothing",          false, false, false, false, false, false, false },
        { "table changed",    true,  false, false, false, true,  true,  true  },
        { "first output",     false, true,  false, false, false, true,  true  },
        { "second output",    false, false, true,  false, true,  true,  true  },
        { "redraw request",   false, false, false, true,  true,  true,  true  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Table table (4);
        std::atomic<float> first { 0.0f }, second { 0.0f };
        TableWaveshaperWindow window;
        window.source = table.source();
        window.firstOutput = &first;
        window.secondOutput = &second;
        window.setSize (300, 200);
        // 3D mode makes framesPath get built, and both paths are asserted non-empty first, so
        // emptiness afterwards can only mean they were cleared.
        window.setMode3D (true);
        window.updateFromSources();
        UITest::writeSnapshot (window, "toolkit-table-source-check");
        ASSERT_FALSE (window.framesPath.isEmpty());
        ASSERT_FALSE (window.currentPath.isEmpty());

        table.changed = c.tableChanged;
        table.redraw = c.redraw;
        // Both outputs start at 0, so storing any other value counts as a change.
        if (c.firstChanged)  first = 0.5f;
        if (c.secondChanged) second = 0.25f;

        EXPECT_EQ (window.updateFromSources(), c.repainted);
        EXPECT_EQ (window.framesPath.isEmpty(), c.framesCleared);
        EXPECT_EQ (window.currentPath.isEmpty(), c.currentCleared);
        // Whatever the case, the check consumes both of the table's flags.
        EXPECT_FALSE (table.changed);
        EXPECT_FALSE (table.redraw);
    }

    // Without any source the check does nothing and painting draws no curve.
    WavetableWindow bare;
    bare.setSize (100, 100);
    EXPECT_FALSE (bare.updateFromSources());
    UITest::writeSnapshot (bare, "toolkit-wavetable-no-source");
    EXPECT_TRUE (bare.framesPath.isEmpty());
}

TEST_F (WavetableFixture, ClicksAtTheEdgesSetBothParameters)
{
    auto container = makeWavetable();
    auto& window = *container->window;
    UITest::EventDriver driver (*container);
    const auto o = window.getPosition().toFloat();
    const auto w = (float) window.getWidth(), h = (float) window.getHeight();

    struct Case { float fx, fy; float position, warp; };
    // x maps to Warp from -100 at the left to 100 at the right, and y maps to Position from 100 at
    // the top down to 0 at the bottom, so the centre gives 50 and 0.
    const Case cases[] = { { 0.0f, 0.0f, 100.0f, -100.0f }, { 1.0f, 1.0f, 0.0f, 100.0f }, { 0.5f, 0.5f, 50.0f, 0.0f } };

    for (const auto& c : cases)
    {
        // The last pixel row/column is one pixel short of the far edge.
        const juce::Point<float> at (o.x + juce::jmin (c.fx * w, w - 1.0f), o.y + juce::jmin (c.fy * h, h - 1.0f));
        driver.click (at);
        // The tolerance is one pixel's worth of each range, 100 / h for Position and 200 / w for
        // Warp, plus a small margin.
        EXPECT_NEAR (layout.plain ("Position"), c.position, 100.0f / h + 1.0e-3f);
        EXPECT_NEAR (layout.plain ("Warp"), c.warp, 200.0f / w + 1.0e-3f);
    }

    // A right click on the window changes nothing and opens nothing.
    ViewTest::RecordingDelegate recorder;
    container->delegate = &recorder;
    layout.set ("Position", 40.0f);
    driver.rightClick ({ o.x + 5.0f, o.y + 5.0f });
    EXPECT_FLOAT_EQ (layout.plain ("Position"), 40.0f);
    EXPECT_TRUE (recorder.requests.empty());

    // On the container's own area: both parameters, in order.
    driver.rightClick ({ (float) container->getWidth() - 1.0f, 1.0f });
    // A single request carries both parameters, rather than one request per parameter.
    ASSERT_EQ (recorder.requests.size(), 1u);
    ASSERT_EQ (recorder.requests[0].size(), 2u);
    EXPECT_EQ (recorder.requests[0][0].parameter, layout.parameter ("Position"));
    EXPECT_EQ (recorder.requests[0][1].parameter, layout.parameter ("Warp"));
}

TEST_F (WavetableFixture, LayoutTable)
{
    auto wavetable = makeWavetable();
    auto shaper = makeTableWaveshaper();

    // c1 and c2 are the fractions of the inner width given to the vertical-slider column and the
    // horizontal-slider row; the two containers use different fractions.
    struct Case { UIContainer* container; juce::Component *window, *vertical, *horizontal, *toggle; float c1, c2; };
    const Case cases[] = {
        { wavetable.get(), wavetable->window.get(), wavetable->verticalSlider.get(), wavetable->horizontalSlider.get(),
          wavetable->toggle3D.get(), 0.11f, 0.09f },
        { shaper.get(), shaper->window.get(), shaper->verticalSlider.get(), shaper->horizontalSlider.get(),
          shaper->toggle3D.get(), 0.06f, 0.05f },
    };

    for (const auto& c : cases)
    {
        const auto l = c.container->getLeftMargin(), t = c.container->getTopMargin();
        const auto w = 400.0f - l - c.container->getRightMargin();
        const auto h = 300.0f - t - c.container->getBottomMargin();
        // From inner size w by h: the window takes w - a by h - b, the vertical slider sits to its
        // right, the horizontal slider sits below it shifted down by the left margin, and the
        // toggle fills the remaining corner.
        const auto a = w * c.c1, b = w * c.c2;

        EXPECT_EQ (c.window->getBounds(), juce::Rectangle<int> ((int) l, (int) t, (int) (w - a), (int) (h - b)));
        EXPECT_EQ (c.vertical->getBounds(), juce::Rectangle<int> ((int) (w + l - a), (int) t, (int) a, (int) (h - b)));
        EXPECT_EQ (c.horizontal->getBounds(), juce::Rectangle<int> ((int) l, (int) (t + h - b + l), (int) (w - a), (int) b));
        EXPECT_EQ (c.toggle->getBounds(), juce::Rectangle<int> ((int) ((w + l - a) + 0.5f * l), (int) (t + h - b + l),
                                                                (int) (a - l), (int) b));
    }

    const auto w = 400.0f - shaper->getLeftMargin() - shaper->getRightMargin();
    const auto h = 300.0f - shaper->getTopMargin() - shaper->getBottomMargin();
    // The symmetry switch is placed from fractions of the inner width and height alone, with no
    // margin offset.
    EXPECT_EQ (shaper->symmetrySwitch->getBounds(),
               juce::Rectangle<int> ((int) (0.04f * h), (int) (0.05f * h), (int) (0.08f * w), (int) (0.12f * h)));
    EXPECT_FALSE (wavetable->titleShown);
    EXPECT_EQ (wavetable->horizontalSlider->getSlider().getSliderStyle(), juce::Slider::LinearHorizontal);
}

TEST_F (WavetableFixture, ModeToggleWorksWithoutSources)
{
    auto wavetable = makeWavetable();
    auto shaper = makeTableWaveshaper();
    // The wavetable view starts in 3D and the table waveshaper in 2D.
    EXPECT_TRUE (wavetable->window->is3D);
    EXPECT_FALSE (shaper->window->is3D);

    UITest::EventDriver driver (*shaper);
    driver.click (driver.centreOf (*shaper->toggle3D));
    EXPECT_TRUE (shaper->toggle3D->getToggleState());
    EXPECT_TRUE (shaper->window->is3D);
    // refresh() is called with no source set, in the newly chosen mode.
    shaper->refresh();

    bool sink = true;
    // modeSink receives the new toggle state as soon as the toggle is set with a synchronous
    // notification.
    wavetable->modeSink = &sink;
    wavetable->toggle3D->setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (sink);
    EXPECT_FALSE (wavetable->window->is3D);
    wavetable->refresh();
}

TEST_F (WavetableFixture, PublishedValuesDriveTheDrawingOnTheTick)
{
    Table table (10);
    auto container = makeWavetable();
    ASSERT_NE (container->window->firstOutput, nullptr);
    container->window->source = table.source();
    container->setAccentColour (juce::Colour (0xffff6759));
    container->refresh();
    // 10 table frames are drawn as 6.
    EXPECT_EQ (container->window->drawnFrames, 6u);

    // The published value only reaches the window on the next refresh(), which stores it as
    // lastFirstValue.
    layout.getProcessor().publish (0, { 0.5f });
    container->refresh();
    EXPECT_FLOAT_EQ (container->window->lastFirstValue, 0.5f);

    auto image = UITest::writeSnapshot (*container, "toolkit-wavetable-view");
    EXPECT_TRUE (UITest::anyNear (image, container->window->getBounds(), juce::Colour (0xffff6759), 30));
    EXPECT_TRUE (UITest::anyNear (image, container->window->getBounds().reduced (4), juce::Colours::white, 30));

    Table shaperTable (3);
    auto shaper = makeTableWaveshaper();
    shaper->window->source = shaperTable.source();
    shaper->refresh();
    auto shaperImage = UITest::writeSnapshot (*shaper, "toolkit-table-waveshaper-view");
    const auto wb = shaper->window->getBounds();
    // The 2D grid's centre line (grey) runs through the window's middle.
    EXPECT_TRUE (ViewTest::anyNearIgnoringAlpha (shaperImage, { wb.getX() + 5, wb.getCentreY() - 2, 10, 4 }, juce::Colour (0xff808080)));
}

TEST_F (WavetableFixture, OneDragIsOneUndoStep)
{
    auto container = makeWavetable();
    auto& window = *container->window;
    UITest::EventDriver driver (*container);
    auto& undo = *layout.getState().undoManager;
    const auto o = window.getPosition().toFloat();

    driver.click ({ o.x + 10.0f, o.y + 10.0f });
    // Messages are pumped so parameter updates land before values are read; the click and the drag
    // are meant to be separate undo steps.
    UITest::pumpMessages (300);
    const auto position = layout.plain ("Position"), warp = layout.plain ("Warp");

    driver.drag ({ o.x + 20.0f, o.y + 20.0f }, { o.x + 120.0f, o.y + 90.0f }, 8);
    UITest::pumpMessages (300);
    EXPECT_NE (layout.plain ("Position"), position);

    // One undo must restore both parameters to their values after the click, which shows the
    // eight-step drag was recorded as one transaction.
    undo.undo();
    UITest::pumpMessages (300);
    EXPECT_NEAR (layout.plain ("Position"), position, 1.0e-3f);
    EXPECT_NEAR (layout.plain ("Warp"), warp, 1.0e-3f);
}

TEST (WavetableWindow, NeverReadsPastTheFramesTheOwnerReports)
{
    // The owner's table holds one frame but has not raised its flag yet: the window's
    // own count (2) is not trusted past the frame count the owner publishes.
    Table one (1);
    one.changed = false;
    WavetableWindow window;
    window.source = one.source();
    window.setSize (400, 200);

    juce::Path curve;
    window.addFrameCurve (curve, 1.0f);
    juce::Path::Iterator it (curve);
    juce::Point<float> peak;
    for (int j = 0; it.next(); ++j)
        if (j == 100)
            peak = { it.x1, it.y1 };

    const auto d = 2.0f;   // drawnFrames is still 2 until the flag is seen
    // With d = 2 and position 1, the centre is (2 * 0.5 + 1) / 4 = 0.5, and the only frame's
    // amplitude 1.0 lifts the peak by 0.38 / 2 = 0.19, giving 0.31 * 200 = 62 pixels.
    EXPECT_NEAR (peak.y, ((d * 0.5f + 1.0f) / (d + 2.0f) - 1.0f * 0.38f / d) * 200.0f, 1.0e-2f);
}
