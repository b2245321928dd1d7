/*
 * Tests the sample-editing view through four kinds of check. First, the zoom-and-pan frame's
 * maths, driven directly through a subclass that records each reported visible range. Second, how
 * SampleWaveform reduces samples to 800 minimum/maximum points, forward, reversed, interpolated
 * and zoomed. Third, the fixture's SampleViewContainer bound to eight parameters: values apply
 * only at refresh, plus slot conversions, loop-region visibility, cursor drags, right-click
 * routing, file drops and the chooser's wildcard. Fourth, a pixel snapshot. The fixture builds the
 * container unattached, and each test calls attach() only once it wants the state connected.
 */
#include "ViewTestSupport.h"

#include "SampleViewContainer.h"

#include <cmath>

namespace
{
    using ViewTest::ParameterSpec;

    // The container receives the first eight entries, so their order is the slot order: 0 Reverse,
    // 1 Gain, 2 Start, 3 End, 4 LoopStart, 5 LoopMode, 6 LoopOn, 7 Crossfade. "View" is never
    // passed.
    std::vector<ParameterSpec> sampleSpecs()
    {
        return { { "Reverse", 0, 1, 0, ParameterSpec::boolean },
                 { "Gain", -24, 24, 0 },
                 { "Start", 0, 100, 0 },
                 { "End", 0, 100, 100 },
                 { "LoopStart", 0, 100, 50 },
                 { "LoopMode", 0, 2, 0, ParameterSpec::integer },
                 { "LoopOn", 0, 1, 0, ParameterSpec::integer },
                 { "Crossfade", 0, 100, 0 },
                 { "View", 0, 1, 0 } };
    }

    /** A zoom frame that records the visible ranges it reports. */
    class RecordingZoomView : public ZoomAndPanView
    {
    public:
        // The frame zooms by moving and resizing content. Inner ignores clicks so that presses
        // reach the frame, and the 400 by 200 size is what the pixel expectations below assume.
        RecordingZoomView()
        {
            content = &inner;
            inner.setInterceptsMouseClicks (false, false);
            addAndMakeVisible (inner);
            setSize (400, 200);
        }

        // Keeps only the latest report. The -1 start values show that no report has come yet.
        void visibleRangeChanged (float start, float end, float anchor) override
        {
            lastStart = start;
            lastEnd = end;
            lastAnchor = anchor;
        }

        /** One step from a press at (fx, fy) to (tx, ty), all fractions of the view. */
        void step (float fx, float fy, float tx, float ty)
        {
            // Sets the press and current positions directly and applies them, without going
            // through mouse events.
            downX = fx; downY = fy; currentX = tx; currentY = ty;
            applyZoomAndPan();
        }

        juce::Component inner;
        float lastStart = -1, lastEnd = -1, lastAnchor = -1;
    };

    class SampleViewFixture : public testing::Test
    {
    protected:
        SampleViewFixture()
            : layout (sampleSpecs())
        {
            auto all = layout.parameters();
            container = std::make_unique<SampleViewContainer> (nullptr, std::vector<Parameter*> (all.begin(), all.begin() + 8),
                                                               "Sample");
            container->setBounds (0, 0, 420, 220);
        }

        void attach()
        {
            container->attachToState (layout.getState());
        }

        SampleView& view()           { return *container->sampleView; }
        SampleControlView& control() { return *view().window->controlView; }

        ViewTest::SmallLayout layout;
        std::unique_ptr<SampleViewContainer> container;
    };
}

//==============================================================================
TEST (ZoomAndPanView, ZoomTwoAroundTheCentreShowsTheMiddleHalf)
{
    RecordingZoomView view;

    // A drag down by a third of the height at sensitivity 3 doubles the zoom.
    view.step (0.5f, 0.0f, 0.5f, 1.0f / 3.0f);

    // The expected numbers fit start = -offsetX / zoomX and end = start + 1 / zoomX, with offsetX
    // in view widths. Here zoom is 2 and offset is -0.5, giving a range of 0.25 to 0.75.
    EXPECT_NEAR (view.zoomX, 2.0f, 1.0e-5f);
    EXPECT_NEAR (view.lastStart, 0.25f, 1.0e-5f);
    EXPECT_NEAR (view.lastEnd, 0.75f, 1.0e-5f);
    EXPECT_NEAR (view.lastAnchor, 0.5f, 1.0e-5f);
    // Content at zoom 2 is 800 wide, and an offset of -0.5 × 400 places it at x = -200.
    EXPECT_EQ (view.inner.getBounds(), juce::Rectangle<int> (-200, 0, 800, 200));
}

TEST (ZoomAndPanView, ZoomStaysWithinOneAndTenAndTheContentCoversTheView)
{
    struct Case { const char* what; float fromY, toY, fromX, toX; float zoom; float offset; };
    // First row: zoom clamps at 10, and offset -4.5 keeps the anchor 0.5 centred, giving a range
    // of 0.45 to 0.55. At zoom 1 the content fills the view exactly, so an upward drag cannot zoom
    // out and a sideways drag cannot pan.
    const Case cases[] = {
        { "far down zooms in to the limit",      0.0f, 5.0f,  0.5f, 0.5f, 10.0f, -4.5f },
        { "up at zoom 1 stays at 1",             0.5f, 0.0f,  0.5f, 0.5f,  1.0f,  0.0f },
        { "horizontal at zoom 1 does not move",  0.5f, 0.5f,  0.2f, 0.9f,  1.0f,  0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordingZoomView view;
        view.step (c.fromX, c.fromY, c.toX, c.toY);
        EXPECT_NEAR (view.zoomX, c.zoom, 1.0e-4f);
        EXPECT_NEAR (view.offsetX, c.offset, 1.0e-4f);
        EXPECT_GE (view.lastStart, 0.0f);
        EXPECT_LE (view.lastEnd, 1.0f + 1.0e-5f);
    }

    // Zoomed in, a pan far right or left stops with the content on the view's edge.
    RecordingZoomView view;
    view.step (0.5f, 0.0f, 0.5f, 1.0f / 3.0f);
    // At zoom 2, offsetX may range only from -1 to 0. A pan far right stops at 0 (range from 0),
    // and a pan far left stops at -1 (range 0.5 to 1).
    view.step (0.5f, 0.5f, 5.0f, 0.5f);
    EXPECT_NEAR (view.offsetX, 0.0f, 1.0e-5f);
    view.step (0.5f, 0.5f, -5.0f, 0.5f);
    EXPECT_NEAR (view.offsetX, -1.0f, 1.0e-5f);
    EXPECT_NEAR (view.lastEnd, 1.0f, 1.0e-5f);
}

TEST (ZoomAndPanView, OnlyTheLeftButtonZoomsThroughTheEventPath)
{
    RecordingZoomView view;
    UITest::EventDriver driver (view);

    // Drags of 140 pixels down with the right or middle button leave zoom at exactly 1.
    driver.drag ({ 200, 10 }, { 200, 150 }, 6, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FLOAT_EQ (view.zoomX, 1.0f);

    driver.drag ({ 200, 10 }, { 200, 150 }, 6, juce::ModifierKeys::middleButtonModifier);
    EXPECT_FLOAT_EQ (view.zoomX, 1.0f);

    // A left drag of 30 pixels down must zoom in, but no further than the limit of 10.
    driver.drag ({ 200, 10 }, { 200, 40 }, 6);
    EXPECT_GT (view.zoomX, 1.0f);
    EXPECT_LE (view.zoomX, 10.0f);
}

//==============================================================================
TEST (SampleWaveform, PeaksOverEightHundredPointsInBothModes)
{
    // A ramp 0, 1, 2 ... makes every window's minimum its first sample and maximum its last.
    std::vector<float> ramp (8000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i;

    SampleWaveform lane;
    lane.samples = ramp.data();
    lane.sampleCount = ramp.size();
    // 8000 samples over 800 points is 10 per point, so point i covers samples 10i to 10i + 9. That
    // is why interpolation stays off.
    lane.updatePeaks();

    ASSERT_FALSE (lane.interpolated);          // 10 samples per point
    for (size_t i : { (size_t) 0, (size_t) 1, (size_t) 400, (size_t) 799 })
    {
        EXPECT_FLOAT_EQ (lane.minima[i], (float) (i * 10));
        EXPECT_FLOAT_EQ (lane.maxima[i], (float) (i * 10 + 9));
    }

    // Reversed, the windows run backwards and stay inside the data.
    lane.reversed = true;
    // Reversed, point 0 covers the last window, samples 7990 to 7999.
    lane.updatePeaks();
    EXPECT_FLOAT_EQ (lane.maxima[0], 7999.0f);
    EXPECT_FLOAT_EQ (lane.minima[0], 7990.0f);
    EXPECT_FLOAT_EQ (lane.minima[799], 10.0f);     // position 8000 - 7990

    // 1000 visible samples: 1.25 per point, interpolated at the positions.
    lane.reversed = false;
    lane.sampleCount = 1000;
    // With 1000 samples, point i sits at sample position i × 1.25: 3 gives 3.75, 799 gives 998.75.
    // Because the ramp's value equals its index, the maxima equal those positions.
    lane.updatePeaks();
    ASSERT_TRUE (lane.interpolated);
    EXPECT_FLOAT_EQ (lane.maxima[0], 0.0f);
    EXPECT_FLOAT_EQ (lane.maxima[3], 3.75f);
    EXPECT_FLOAT_EQ (lane.maxima[799], 998.75f);

    // A zoomed range: the second half over 800 points (5 per point).
    lane.sampleCount = 8000;
    lane.visibleStart = 0.5f;
    // visibleStart 0.5 leaves samples 4000 to 7999, which is 4000 over 800 points, or 5 per point,
    // so interpolation is off again.
    lane.updatePeaks();
    EXPECT_FALSE (lane.interpolated);
    EXPECT_FLOAT_EQ (lane.minima[0], 4000.0f);
    EXPECT_FLOAT_EQ (lane.maxima[799], 7999.0f);
}

TEST (SampleWaveform, WithoutDataTheLaneIsAFlatLine)
{
    SampleWaveform lane;
    lane.updatePeaks();
    // With no samples, all 800 maxima are zero.
    EXPECT_EQ (lane.maxima, std::vector<float> (800, 0.0f));

    lane.setSize (200, 40);
    auto image = UITest::writeSnapshot (lane, "toolkit-sample-lane-empty");
    // On a 40-pixel-high lane, either of two colours is accepted within rows 19 to 21 around the
    // middle. The top 10 rows must be free of the grey.
    EXPECT_TRUE (UITest::anyNear (image, { 0, 19, 200, 3 }, juce::Colour (0xff00b8f8), 40)
                 || UITest::anyNear (image, { 0, 19, 200, 3 }, juce::Colour (0xffeee2df), 40));
    EXPECT_FALSE (UITest::anyNear (image, { 0, 0, 200, 10 }, juce::Colour (0xff555555), 10));
}

//==============================================================================
TEST_F (SampleViewFixture, AttachingShowsTheCurrentValuesAndChangesWaitForTheTick)
{
    layout.set ("Start", 20.0f);    // before attaching: nobody listens yet
    // Attaching reads the current values at once: Start 20 gives 0.2, End's default 100 gives 1.0,
    // and LoopStart's default 50 gives 0.5.
    attach();
    EXPECT_NEAR (control().getCursor (0).position, 0.2f, 1.0e-5f);
    EXPECT_NEAR (control().getCursor (1).position, 1.0f, 1.0e-5f);
    EXPECT_NEAR (control().getCursor (2).position, 0.5f, 1.0e-5f);

    // Two changes between ticks: only the last shows, and only at the tick.
    layout.set ("Start", 10.0f);
    layout.set ("Start", 30.0f);
    layout.set ("Gain", -6.0f);
    // No refresh has run yet, so the cursor still shows the value read at attach.
    EXPECT_NEAR (control().getCursor (0).position, 0.2f, 1.0e-5f);

    container->refresh();
    EXPECT_NEAR (control().getCursor (0).position, 0.3f, 1.0e-5f);
    EXPECT_NEAR (view().window->lanes[0]->highlightStart, 0.3f, 1.0e-5f);
    // Gain -6 dB becomes 10^(-6/20) ≈ 0.501187 as a linear factor on the lane.
    EXPECT_NEAR (view().window->lanes[1]->gain, 0.501187f, 1.0e-4f);
    EXPECT_FALSE (view().window->lanes[0]->repaintPending);
}

TEST_F (SampleViewFixture, SlotConversions)
{
    struct Case { int slot; float plain; float stored; };
    // Worked conversions by slot. Slots 0, 5 and 6 round: 0.4 gives 0, 0.5 gives 1, 1.5 gives 2,
    // 0.49 gives 0. Slot 1 turns decibels into a linear gain. Slots 2 and 7 divide a percentage by
    // 100.
    const Case cases[] = { { 0, 0.4f, 0.0f }, { 0, 0.5f, 1.0f }, { 1, 0.0f, 1.0f }, { 1, -6.0f, 0.501187f },
                           { 2, 25.0f, 0.25f }, { 5, 1.5f, 2.0f }, { 6, 0.49f, 0.0f }, { 7, 100.0f, 1.0f } };

    for (const auto& c : cases)
        EXPECT_NEAR (SampleViewContainer::convertForSlot (c.slot, c.plain), c.stored, 1.0e-4f) << "slot " << c.slot;
}

TEST_F (SampleViewFixture, LoopRegionTable)
{
    attach();
    // Crossfade 50 is expected to show as 0.5, but only while LoopMode is 0, whatever LoopOn is.
    layout.set ("Crossfade", 50.0f);

    struct Case { int loopOn, mode; bool region; float crossfade; };
    // The region and the loop-start cursor (cursor 2) show only with LoopOn 1 and LoopMode 0 or 1.
    // Mode 2 hides them even with the loop on.
    const Case cases[] = { { 0, 0, false, 0.5f }, { 0, 1, false, 0.0f }, { 0, 2, false, 0.0f },
                           { 1, 0, true, 0.5f },  { 1, 1, true, 0.0f },  { 1, 2, false, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("loop on ") + juce::String (c.loopOn) + " mode " + juce::String (c.mode));
        layout.set ("LoopOn", (float) c.loopOn);
        layout.set ("LoopMode", (float) c.mode);
        // The changes take effect only at refresh, so each row refreshes before checking.
        container->refresh();

        EXPECT_EQ (control().loopRegionVisible, c.region);
        EXPECT_EQ (control().getCursor (2).isVisible(), c.region);
        EXPECT_NEAR (control().crossfade, c.crossfade, 1.0e-5f);
    }
}

TEST_F (SampleViewFixture, CursorDragsSetTheirParametersWithinZeroToHundred)
{
    // Before attaching, a cursor move has nowhere to go and changes nothing.
    container->sampleStartChanged (0.5f);
    EXPECT_FLOAT_EQ (layout.plain ("Start"), 0.0f);

    attach();
    container->setBounds (0, 0, 420, 220);
    UITest::EventDriver driver (*container);

    auto& start = control().getCursor (0);
    const auto from = driver.centreOf (start);
    // Dragging far beyond the right edge clamps Start at 100, which puts the cursor at position 1.
    driver.drag (from, { 2000.0f, from.y }, 6);
    EXPECT_FLOAT_EQ (layout.plain ("Start"), 100.0f);
    EXPECT_FLOAT_EQ (start.position, 1.0f);

    // Refreshes between drags, since parameter changes show on the control only at refresh.
    container->refresh();
    auto& end = control().getCursor (1);
    const auto endFrom = driver.centreOf (end);
    // Dragging far beyond the left edge clamps End at 0.
    driver.drag (endFrom, { -500.0f, endFrom.y }, 6);
    EXPECT_FLOAT_EQ (layout.plain ("End"), 0.0f);

    // The end cursor's right edge sits on its position, the start cursor's left edge on its own.
    container->refresh();
    // With End at 0, the end cursor's right edge is at x 0. With Start at 100, the start cursor's
    // left edge is at the control's full width.
    EXPECT_EQ (end.getRight(), 0);
    EXPECT_EQ (start.getX(), control().getWidth());
}

TEST_F (SampleViewFixture, RightClicksOpenTheControlEditorOnlyOutsideTheView)
{
    ViewTest::RecordingDelegate recorder;
    attach();
    container->delegate = &recorder;
    container->parameter = layout.parameter ("Gain");
    UITest::EventDriver driver (*container);

    // A right-click inside the sample view must not ask the delegate for anything.
    driver.rightClick (driver.centreOf (view()));
    EXPECT_TRUE (recorder.requests.empty());

    // A point at (1, 1) lies in the container outside the view and yields exactly one request,
    // holding one entry, presumably the Gain parameter set above.
    driver.rightClick ({ 1.0f, 1.0f });
    ASSERT_EQ (recorder.requests.size(), 1u);
    EXPECT_EQ (recorder.requests[0].size(), 1u);
}

TEST_F (SampleViewFixture, FileDragsAreDeclinedWithoutAHandler)
{
    auto file = juce::File::createTempFile (".wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 44100, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> buffer (1, 100);
        buffer.clear();
        writer->writeFromAudioSampleBuffer (buffer, 0, 100);
    }

    const juce::StringArray files { file.getFullPathName() };
    // Without a handler, the view shows no interest, ignores the drop and does not stay in the
    // drag-over state.
    EXPECT_FALSE (view().isInterestedInFileDrag (files));
    view().filesDropped (files, 10, 10);
    EXPECT_FALSE (view().dragOver);

    struct Handler : SampleFileDropHandler
    {
        // Accepts only a reader of exactly 100 samples and counts how often it was asked.
        bool canLoad (juce::AudioFormatReader* r) override  { ++asked; return r != nullptr && r->lengthInSamples == 100; }
        void load (juce::AudioFormatReader* r) override     { loadedLength = r->lengthInSamples; }
        int asked = 0;
        juce::int64 loadedLength = 0;
    } handler;

    view().fileDropHandler = &handler;
    EXPECT_TRUE (view().isInterestedInFileDrag (files));
    // A name with a .txt extension is declined, even though a handler is set.
    EXPECT_FALSE (view().isInterestedInFileDrag ({ file.withFileExtension ("txt").getFullPathName() }));
    view().filesDropped (files, 10, 10);
    // The drop reaches load with the file's 100 samples.
    EXPECT_EQ (handler.loadedLength, 100);

    file.deleteFile();
}

TEST_F (SampleViewFixture, ChooserPatternsComeFromTheReadableFormats)
{
    const auto wildcard = SampleView::buildFormatWildcard (view().formatManager);
    // The expected patterns are comma-separated with no trailing comma. The chooser's result is
    // still an empty file, since nothing was chosen.
    EXPECT_TRUE (wildcard.startsWith ("*.wav,*.bwf,*.aiff,*.aif")) << wildcard;
    EXPECT_FALSE (wildcard.endsWith (","));
    EXPECT_EQ (container->fileChooser->getResult(), juce::File());

    juce::AudioFormatManager empty;
    // A manager with no formats gives an empty wildcard.
    EXPECT_EQ (SampleView::buildFormatWildcard (empty), juce::String());
}

TEST_F (SampleViewFixture, Snapshot)
{
    // A sine over two channels, start at 10 %, end at 80 %, loop from 40 % with a crossfade.
    std::vector<float> sine (4000);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.8f * std::sin ((float) i * 0.02f) * (1.0f - (float) i / 4000.0f);

    attach();
    for (auto& lane : view().window->lanes)
    {
        lane->samples = sine.data();
        lane->sampleCount = sine.size();
        lane->updatePeaks();
        // Marks the path to be rebuilt from the new peaks.
        lane->pathDirty = true;
    }

    layout.set ("Start", 10.0f);
    layout.set ("End", 80.0f);
    layout.set ("LoopStart", 40.0f);
    layout.set ("LoopOn", 1.0f);
    layout.set ("Crossfade", 40.0f);
    // The refresh brings Start 10, End 80, LoopStart 40, loop on and Crossfade 40 to the control
    // before the snapshot.
    container->refresh();

    auto image = UITest::writeSnapshot (*container, "toolkit-sample-view");
    const auto inner = view().getBoundsInParent();
    // End 80 % lies at 0.8 of the view's width from its left edge; for a width of 400 that would
    // be 320 pixels in.
    const auto endX = inner.getX() + (int) (0.8f * (float) inner.getWidth());

    // The loop region's tint sits between loop start and end, the highlight stops at the end.
    EXPECT_TRUE (UITest::anyNear (image, { endX - 4, inner.getY(), 6, inner.getHeight() }, juce::Colour (0xffffcc00), 40));
    EXPECT_FALSE (UITest::anyNear (image, { endX + 10, inner.getY(), inner.getRight() - endX - 12, inner.getHeight() },
                                   juce::Colour (0xff00b8f8), 20));
    // The first 20 pixels, which lie before the start at 10 %, must contain the grey.
    EXPECT_TRUE (UITest::anyNear (image, { inner.getX() + 2, inner.getY(), 20, inner.getHeight() }, juce::Colour (0xff555555), 20));
}
