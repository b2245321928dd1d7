/*
 * Checks the compressor displays by painting them into images and reading pixels back, and by
 * driving mouse events and reading the processor's parameters. The DoubleCompressorWindow transfer
 * curve is checked against a table of input and output levels, using helpers that map decibels
 * onto the 60 dB display and find the red stroke in a pixel column. Fixture-built band curves and
 * the three-band multiband container are bound to the fixture's processor. Their tests cover
 * threshold drags and gestures, published meter values, and which changes lead to repaints through
 * updateShownValues and repaintCount. The last tests cover CompressorWindow's path and drags, and
 * MultiCurvesComponent's pause and resume.
 */
#include "ControlsTestSupport.h"

#include "CompressorWindow.h"
#include "ContainerType.h"
#include "DoubleCompressorViewContainer.h"
#include "MultibandCompressorContainer.h"
#include "MultiCurvesComponent.h"

#include <atomic>

using namespace ControlsTest;

namespace
{
    // Maps the 60 dB display range onto 0..1: -60 dB gives 0, -30 dB gives 0.5 and 0 dB gives 1.
    // Levels outside that range fall outside 0..1, which is why callers clamp.
    float normalised (float db)  { return (db + 60.0f) / 60.0f; }

    // Ratios are given as ratios and thresholds and knee in dB. belowEnabled defaults to true, so
    // only a case that lists false turns the below stage off.
    struct CurveSettings
    {
        float above, aboveRatio, below, belowRatio, knee;
        bool belowEnabled = true;
    };

    // The window keeps inverse ratios: a ratio of 4 is stored as 0.25 and 0.5 as 2. No case uses a
    // ratio of 0, which would give infinity.
    void apply (DoubleCompressorWindow& window, const CurveSettings& s)
    {
        window.shownAboveThreshold = s.above;
        window.shownAboveRatioInverse = 1.0f / s.aboveRatio;
        window.shownBelowThreshold = s.below;
        window.shownBelowRatioInverse = 1.0f / s.belowRatio;
        window.shownKnee = s.knee;
        window.shownBelowEnabled = s.belowEnabled;
    }

    /** The centre height of a red stroke drawn over black in one pixel column, weighted by how
        red each pixel is (an antialiased line covers two rows partly); -1 when there is none.
        The level fill (red at alpha 51) stays below the weight's threshold. */
    float strokeCentreInColumn (const juce::Image& image, int column)
    {
        // Rows are weighted by their red value at pixel centres. For example, red 200 on row 10
        // and red 100 on row 11 give (200·10.5 + 100·11.5) / 300 ≈ 10.83.
        float weightSum = 0.0f, weightedY = 0.0f;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            const auto pixel = image.getPixelAt (column, y);
            const auto red = (float) pixel.getRed();

            if (red > 60.0f && red > 2.0f * (float) pixel.getGreen())
            {
                weightSum += red;
                weightedY += red * ((float) y + 0.5f);
            }
        }

        // -1 marks a column with no qualifying pixel. The caller's ASSERT_GE stops the case there.
        return weightSum > 0.0f ? weightedY / weightSum : -1.0f;
    }

    class CompressorDisplayTest : public ControlsFixture
    {
    protected:
        std::unique_ptr<MultibandCompressorContainer> makeMultiband (juce::Rectangle<int> size = { 0, 0, 420, 260 })
        {
            std::vector<std::string> further;

            for (const char* band : { "Low", "Mid", "High" })
                for (const char* field : { "BelowThreshold", "AboveThreshold", "BelowRatio", "AboveRatio" })
                    further.push_back (std::string (band) + "Band" + field);

            return buildAs<MultibandCompressorContainer> (multibandCompressorContainer, "MultibandCompressorView",
                                                          further, {}, {}, "MULTIBAND", size);
        }

        // A single band curve for the low band, bound to its two thresholds at a default 200 × 200
        // size.
        std::unique_ptr<DoubleCompressorViewContainer> makeBandCurve (juce::Rectangle<int> size = { 0, 0, 200, 200 })
        {
            return buildAs<DoubleCompressorViewContainer> (doubleCompressorViewContainer, "LowBandCompressorView",
                                                           { "LowBandAboveThreshold", "LowBandBelowThreshold" },
                                                           {}, {}, "", size);
        }
    };
}

//==============================================================================
TEST (DoubleCompressorWindow, TransferCurveAtATableOfPoints)
{
    // Each case gives curve settings, an input level and the output the painted curve must reach.
    // For example, with knee 0 and threshold -20 at ratio 4, an input of -4 is 16 dB over, so the
    // output is 4 dB over, -16. An input of -45 is 5 dB under -40, and ratio 0.5 doubles that,
    // giving -50. With thresholds -30 and -32 and 6 dB knees, the knees overlap and -31 passes
    // unchanged.
    struct Case { const char* what; CurveSettings settings; float inputDb, outputDb; };
    const Case cases[] = {
        { "ratio 1: identity, low",        { -20.0f, 1.0f, -40.0f, 1.0f, 4.0f }, -54.0f, -54.0f },
        { "ratio 1: identity, in a knee",  { -20.0f, 1.0f, -40.0f, 1.0f, 4.0f }, -21.0f, -21.0f },
        { "ratio 1: identity, high",       { -20.0f, 1.0f, -40.0f, 1.0f, 4.0f }, -6.0f, -6.0f },
        { "knee 0: corner at the above threshold", { -20.0f, 4.0f, -40.0f, 0.5f, 0.0f }, -20.0f, -20.0f },
        { "knee 0: above the threshold",   { -20.0f, 4.0f, -40.0f, 0.5f, 0.0f }, -4.0f, -16.0f },
        { "knee 0: between the thresholds", { -20.0f, 4.0f, -40.0f, 0.5f, 0.0f }, -30.0f, -30.0f },
        { "knee 0: below the below threshold", { -20.0f, 4.0f, -40.0f, 0.5f, 0.0f }, -45.0f, -50.0f },
        { "below stage off: identity below", { -20.0f, 4.0f, -40.0f, 0.5f, 0.0f, false }, -50.0f, -50.0f },
        { "overlapping knees meet halfway", { -30.0f, 4.0f, -32.0f, 0.5f, 6.0f }, -31.0f, -31.0f },
    };

    // The curve as painted: a 600 px window (10 px per dB) in red over black.
    DoubleCompressorWindow window;
    // 600 px over 60 dB gives 10 px per dB, so the 0.3 dB tolerance below is 3 px.
    window.setSize (600, 600);
    window.colour = juce::Colour (0xffff6759);

    for (const auto& c : cases)
    {
        apply (window, c.settings);
        // A fresh image for each case keeps earlier strokes from adding weight to a column.
        juce::Image image (juce::Image::ARGB, 600, 600, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            window.paintEntireComponent (g, false);
        }

        // Where the red stroke crosses the input's pixel column, read back as an output level.
        const auto column = juce::jlimit (0, 599, (int) (normalised (c.inputDb) * 600.0f));
        const auto drawnY = strokeCentreInColumn (image, column);
        ASSERT_GE (drawnY, 0.0f) << c.what;
        // Row 0 reads as 0 dB and row 600 as -60 dB. A stroke centred at row 160 gives (1 -
        // 160/600)·60 - 60 = -16.
        EXPECT_NEAR ((1.0f - drawnY / 600.0f) * 60.0f - 60.0f, c.outputDb, 0.3f) << c.what;
    }
}

TEST (DoubleCompressorWindow, BelowStageOffNeitherWritesTheShownRatioNorRepaintsEveryTick)
{
    DoubleCompressorWindow window;
    window.belowRatioInverse = 2.0f;
    window.belowEnabled = false;
    // The first call copies every value because none matched the shown ones yet. The shown below
    // ratio takes 2 even with the below stage off.
    EXPECT_TRUE (window.updateShownValues());
    EXPECT_FLOAT_EQ (window.shownBelowRatioInverse, 2.0f);
    EXPECT_FALSE (window.shownBelowEnabled);

    // With the inputs unchanged, every further tick must report no change, and so no repaint.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (window.updateShownValues()) << "tick " << i;

    // A change in any one input, here the knee, makes the next call report a change again.
    window.knee = 6.0f;
    EXPECT_TRUE (window.updateShownValues());
}

TEST_F (CompressorDisplayTest, BandCurveFillsUpToTheLevelOnlyWhileTheBandIsActive)
{
    auto curve = makeBandCurve();
    ASSERT_NE (curve, nullptr);
    auto& window = *curve->window;
    // The window reads the level through this pointer. At -60 dB the fill is empty, so the first
    // tick settles with nothing to change.
    std::atomic<float> level { -60.0f };
    window.meterValue = &level;
    window.aboveRatioInverse = 0.25f;
    window.knee = 0.0f;
    window.belowEnabled = false;   // the identity down to the bottom-left corner
    tick (*curve);

    // Nothing changed: no repaint wanted.
    EXPECT_FALSE (window.updateShownValues());

    // A level change alone counts as a change to show.
    level = -6.0f;
    EXPECT_TRUE (window.updateShownValues());

    // The expected fill is the window colour at alpha 51 laid over black, about a fifth of its
    // strength.
    const auto fillColour = UITest::over (juce::Colours::black, window.colour.withAlpha ((juce::uint8) 51));
    const auto area = window.getBounds();
    // Bottom left: under the curve and left of the level.
    const juce::Rectangle<int> probe (area.getX() + 12, area.getBottom() - 6, 4, 3);

    juce::Image image (juce::Image::ARGB, curve->getWidth(), curve->getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        curve->paintEntireComponent (g, false);
    }
    UITest::writePng (image, "band_curve_level");
    EXPECT_TRUE (UITest::anyNear (image, probe, fillColour, 10));

    // With the band inactive, the same probe must show no fill while everything else stays the
    // same.
    curve->bandActive = false;
    juce::Image muted (juce::Image::ARGB, curve->getWidth(), curve->getHeight(), true);
    {
        juce::Graphics g (muted);
        g.fillAll (juce::Colours::black);
        curve->paintEntireComponent (g, false);
    }
    UITest::writePng (muted, "band_curve_muted");
    EXPECT_FALSE (UITest::anyNear (muted, probe, fillColour, 10));
}

TEST_F (CompressorDisplayTest, BandCurveDragMovesBothThresholdsAndKeepsTheirOrder)
{
    auto curve = makeBandCurve();
    ASSERT_NE (curve, nullptr);
    processor.setPlainValue ("LowBandAboveThreshold", -20.0f);
    processor.setPlainValue ("LowBandBelowThreshold", -40.0f);

    GestureRecorder above (processor.hostParameter ("LowBandAboveThreshold"));
    GestureRecorder below (processor.hostParameter ("LowBandBelowThreshold"));
    UITest::EventDriver driver (*curve);
    const auto area = curve->window->getBounds().toFloat();
    // 60 dB spread over the window's height: in a 200 px window that is 0.3 dB per pixel, so 10 dB
    // is about 33 px.
    const float dbPerPixel = 60.0f / area.getHeight();

    // Up by 10 dB: both move by 10 dB.
    const juce::Point<float> start (area.getCentreX(), area.getCentreY());
    // Grabbing the window's centre and dragging up 10 dB moves both thresholds by 10. Each drag
    // opens and closes one gesture per parameter.
    driver.drag (start, start.translated (0.0f, -10.0f / dbPerPixel));
    EXPECT_NEAR (processor.getPlainValue ("LowBandAboveThreshold"), -10.0f, 0.5f);
    EXPECT_NEAR (processor.getPlainValue ("LowBandBelowThreshold"), -30.0f, 0.5f);
    EXPECT_EQ (above.begins, 1);
    EXPECT_EQ (above.ends, 1);
    EXPECT_EQ (below.begins, 1);

    // Far up: the above threshold stops at 0 dB, the below at its own maximum (-6 dB).
    driver.drag (start, start.translated (0.0f, -area.getHeight()));
    EXPECT_NEAR (processor.getPlainValue ("LowBandAboveThreshold"), 0.0f, 0.01f);
    EXPECT_NEAR (processor.getPlainValue ("LowBandBelowThreshold"), -6.0f, 0.01f);
    EXPECT_LE (processor.getPlainValue ("LowBandBelowThreshold"), processor.getPlainValue ("LowBandAboveThreshold"));

    // A right click opens the control editor for both thresholds, moving nothing.
    driver.rightClick (start);
    ASSERT_FALSE (delegate.requests.empty());
    ASSERT_EQ (delegate.requests.back().size(), 2u);
    EXPECT_EQ (delegate.requests.back()[0].label, "LOW BAND ABOVE THRESHOLD");
    EXPECT_EQ (delegate.requests.back()[1].label, "LOW BAND BELOW THRESHOLD");
}

//==============================================================================
TEST_F (CompressorDisplayTest, MultibandBandsZonesAndRatioLines)
{
    auto multiband = makeMultiband();
    ASSERT_NE (multiband, nullptr);
    ASSERT_EQ (multiband->bands.size(), 3u);
    EXPECT_TRUE (multiband->hasRatios);
    EXPECT_EQ (multiband->bands[1]->getTitleLabel().getText(), "MID");

    for (size_t i = 0; i < 3; ++i)
    {
        // Band positions come from i·420/3 truncated to pixels: 0, 140 and 280.
        EXPECT_EQ (multiband->bands[i]->getX(), (int) ((float) i * 420.0f / 3.0f));
        EXPECT_EQ (multiband->bands[i]->getWidth(), 140);
        EXPECT_EQ (multiband->bands[i]->hasRatios, 1);
    }

    processor.setPlainValue ("LowBandAboveThreshold", -30.0f);
    processor.setPlainValue ("LowBandBelowThreshold", -45.0f);
    auto& band = *multiband->bands[0];
    auto& view = *band.view;
    const float h = (float) view.getHeight();
    // Level maps to y as (1 - (dB + 60)/60)·h: -30 dB sits halfway down and -45 dB three quarters
    // down.
    EXPECT_NEAR (view.getAboveThresholdY(), 0.5f * h, 0.01f * h);
    EXPECT_NEAR (view.getBelowThresholdY(), 0.75f * h, 0.01f * h);

    // Ratio lines: a count for each ratio (only the lines inside the view).
    band.ratioLinesShown = true;
    struct Case { float ratio; size_t lines; };
    // Counts follow the ratio up to 4 lines, but ratio 16 gives only 8, because lines outside the
    // view are dropped.
    for (const auto& c : { Case { 1.0f, 1u }, Case { 2.0f, 2u }, Case { 4.0f, 4u }, Case { 16.0f, 8u } })
    {
        processor.setPlainValue ("LowBandAboveRatio", c.ratio);
        EXPECT_EQ (view.getRatioLineYs (true).size(), c.lines) << c.ratio;
    }

    processor.setPlainValue ("LowBandAboveRatio", 4.0f);
    const auto ys = view.getRatioLineYs (true);
    ASSERT_EQ (ys.size(), 4u);
    const float lineY = view.getAboveThresholdY();
    const float ratio = processor.getPlainValue ("LowBandAboveRatio");
    // With the threshold line at lineY and ratio 4, the first line sits lineY/4 above it. Later
    // lines are spaced lineY/4 apart, so the fourth lands on y = 0.
    EXPECT_NEAR (ys[0], lineY - lineY / ratio, 1.0e-3f);   // evenly spaced between the line and the top
    EXPECT_NEAR (ys[1] - ys[0], ys[0] - lineY, 1.0e-3f);
    EXPECT_NEAR (ys[3], 0.0f, 0.5f);

    // Zones in the picture: the above zone's colour above the line, the below zone's below.
    view.zoneAlpha = 1.0f;
    view.aboveZoneColour = juce::Colour (0xff804020);
    view.belowZoneColour = juce::Colour (0xff204080);
    band.ratioLinesShown = false;
    const auto image = UITest::writeSnapshot (*multiband, "multiband_zones");
    const auto origin = view.getBounds().getPosition() + band.getPosition();
    const int x = origin.x + 6;
    // Probes at 0.25h (above the above line at 0.5h), 0.9h (below the below line at 0.75h) and
    // 0.6h (between the lines).
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (x, origin.y + (int) (0.25f * h)), view.aboveZoneColour, 10));
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (x, origin.y + (int) (0.9f * h)), view.belowZoneColour, 10));
    EXPECT_FALSE (UITest::isNear (image.getPixelAt (x, origin.y + (int) (0.6f * h)), view.aboveZoneColour, 40));

    // A band without zones shows only its meters and outline.
    band.zonesShown = false;
    const auto bare = UITest::writeSnapshot (*multiband, "multiband_no_zones");
    EXPECT_FALSE (UITest::isNear (bare.getPixelAt (x, origin.y + (int) (0.25f * h)), view.aboveZoneColour, 40));
}

TEST_F (CompressorDisplayTest, MultibandMetersFromTheSixPublishedValues)
{
    auto multiband = makeMultiband();
    ASSERT_NE (multiband, nullptr);
    const int index = processor.indexOf ("MultibandCompressorView");
    // Six values, an input then an output for the low, mid and high bands in that order.
    processor.publish (index, { -12.0f, -30.0f, -60.0f, -70.0f, 0.0f, -6.0f });
    tick (*multiband);

    struct Expected { float input, output; };
    const Expected expected[] = { { -12.0f, -30.0f }, { -60.0f, -70.0f }, { 0.0f, -6.0f } };

    for (size_t i = 0; i < 3; ++i)
    {
        auto& view = *multiband->bands[i]->view;
        EXPECT_FLOAT_EQ (view.inputLevel, expected[i].input);
        EXPECT_FLOAT_EQ (view.outputLevel, expected[i].output);

        const float h = (float) view.getHeight();
        const auto bar = view.getOutputBar();
        // The output bar rises from the bottom in proportion to the clamped level. For example,
        // the high band's -6 dB gives 54/60 = 0.9h, and the mid band's -70 clamps to nothing.
        EXPECT_NEAR (bar.getHeight(), juce::jlimit (0.0f, 1.0f, (60.0f + expected[i].output) / 60.0f) * h, 1.0e-3f);
        EXPECT_NEAR (bar.getBottom(), h, 1.0e-3f);
        // The input marker's top sits where the level maps. The low band's -12 dB gives (1 -
        // 48/60)·h = 0.2h from the top.
        EXPECT_NEAR (view.getInputMarker().getY(), (1.0f - juce::jlimit (0.0f, 1.0f, (60.0f + expected[i].input) / 60.0f)) * h, 1.0e-3f);
    }

    // At or below -60 dB: no bar, the marker just below the bottom edge.
    EXPECT_FLOAT_EQ (multiband->bands[1]->view->getOutputBar().getHeight(), 0.0f);
    EXPECT_FLOAT_EQ (multiband->bands[1]->view->getInputMarker().getY(), (float) multiband->bands[1]->view->getHeight());
}

TEST_F (CompressorDisplayTest, MultibandThresholdDragsPickTheNearThresholdAndKeepTheOrder)
{
    auto multiband = makeMultiband();
    ASSERT_NE (multiband, nullptr);
    auto& band = *multiband->bands[1];
    auto& view = *band.view;
    UITest::EventDriver driver (*multiband);
    const auto origin = (view.getBounds().getPosition() + band.getPosition()).toFloat();
    const float h = (float) view.getHeight();
    // Converts a level to y in the container's coordinates, from the band view's offset within the
    // band and the band's offset within the container.
    const auto yOf = [&] (float db) { return origin.y + (1.0f - (db + 60.0f) / 60.0f) * h; };
    const float x = origin.x + 0.3f * (float) view.getWidth();

    const auto reset = [this]
    {
        processor.setPlainValue ("MidBandAboveThreshold", -20.0f);
        processor.setPlainValue ("MidBandBelowThreshold", -40.0f);
    };

    // Above the above threshold: only it moves.
    reset();
    // -10 dB lies above the above threshold at -20, so only that threshold moves, by the 5 dB of
    // the drag.
    driver.drag ({ x, yOf (-10.0f) }, { x, yOf (-5.0f) });
    EXPECT_NEAR (processor.getPlainValue ("MidBandAboveThreshold"), -15.0f, 0.5f);
    EXPECT_NEAR (processor.getPlainValue ("MidBandBelowThreshold"), -40.0f, 1.0e-3f);

    // Between and more than 3 dB from both: both move together.
    reset();
    // -30 dB is 10 dB from both -20 and -40, so both thresholds move up together by 5.
    driver.drag ({ x, yOf (-30.0f) }, { x, yOf (-25.0f) });
    EXPECT_NEAR (processor.getPlainValue ("MidBandAboveThreshold"), -15.0f, 0.5f);
    EXPECT_NEAR (processor.getPlainValue ("MidBandBelowThreshold"), -35.0f, 0.5f);

    // The below threshold dragged past the above one pushes it along, inside the drag's gesture.
    reset();
    {
        const UITest::HostChangeCounter pushed (processor.hostParameter ("MidBandAboveThreshold"));
        // Starting 1 dB from the below threshold grabs only it. At -10 it has passed the above
        // threshold, which is pushed up to match inside the same single gesture.
        driver.drag ({ x, yOf (-41.0f) }, { x, yOf (-11.0f) });   // 30 dB up from -40
        EXPECT_GT (pushed.valueChanges, 0);
        EXPECT_EQ (pushed.begins, 1);
        EXPECT_EQ (pushed.ends, 1);
    }
    EXPECT_NEAR (processor.getPlainValue ("MidBandBelowThreshold"), -10.0f, 0.5f);
    EXPECT_NEAR (processor.getPlainValue ("MidBandAboveThreshold"), processor.getPlainValue ("MidBandBelowThreshold"), 1.0e-3f);

    // Within 3 dB of both thresholds counts as near the above one.
    processor.setPlainValue ("MidBandAboveThreshold", -20.0f);
    processor.setPlainValue ("MidBandBelowThreshold", -24.0f);
    // -22 dB is 2 dB from -20 and 2 dB from -24. A point near both counts as the above zone.
    EXPECT_EQ (view.zoneOf (-22.0f), MultibandCompressorBandView::Zone::above);
}

TEST_F (CompressorDisplayTest, MultibandRepaintsOnlyOnChangedLevelsOrParameters)
{
    auto multiband = makeMultiband();
    ASSERT_NE (multiband, nullptr);
    auto& band = *multiband->bands[2];
    tick (*multiband);
    // The baseline is taken after the first tick, so the initial paint is not counted.
    const int start = band.repaintCount;

    tick (*multiband, 5);
    EXPECT_EQ (band.repaintCount, start);

    // A parameter change marks the band dirty at once. Three ticks then give exactly one repaint,
    // not one per tick.
    processor.setPlainValue ("HighBandAboveRatio", 8.0f);
    EXPECT_TRUE (band.dirty.get());
    tick (*multiband, 3);
    EXPECT_EQ (band.repaintCount, start + 1);

    // New published levels for the high band, the last two values, cause exactly one more repaint.
    processor.publish (processor.indexOf ("MultibandCompressorView"), { 0.0f, 0.0f, 0.0f, 0.0f, -10.0f, -10.0f });
    tick (*multiband, 3);
    EXPECT_EQ (band.repaintCount, start + 2);

    // Another band's parameter leaves this one alone.
    processor.setPlainValue ("LowBandAboveRatio", 8.0f);
    tick (*multiband);
    EXPECT_EQ (band.repaintCount, start + 2);
}

//==============================================================================
TEST (CompressorWindow, CurveFillAndShownValues)
{
    CompressorWindow window;
    window.setSize (200, 200);
    window.threshold = -30.0f;
    window.knee = 0.0f;
    window.makeupGain = 0.0f;

    // Ratio inverse 1: the identity; 0: flat above the threshold.
    window.ratioInverse = 1.0f;
    // With knee and make-up gain 0 on a 200 px square, the identity reaches y = 0. Ratio inverse 0
    // flattens the path at the -30 dB threshold, which is y = 100. A -6 dB make-up gain moves that
    // flat part 20 px down, to 120.
    EXPECT_NEAR (window.createTransferPath (200.0f, 200.0f).getBounds().getY(), 0.0f, 1.0e-3f);
    window.ratioInverse = 0.0f;
    EXPECT_NEAR (window.createTransferPath (200.0f, 200.0f).getBounds().getY(), 100.0f, 1.0e-3f);

    // A negative make-up gain lowers the whole curve.
    window.makeupGain = -6.0f;
    EXPECT_NEAR (window.createTransferPath (200.0f, 200.0f).getBounds().getY(), 120.0f, 1.0e-3f);

    // Fill on the dB + 100 scale: nothing up to 46.67, everything from 100.
    window.level = 40.0f;
    // A level of 40 fills nothing and 100 fills the full 200 px width.
    EXPECT_FLOAT_EQ (window.getFillWidth (200.0f), 0.0f);
    window.level = 100.0f;
    EXPECT_FLOAT_EQ (window.getFillWidth (200.0f), 200.0f);

    // Without a first pointer nothing is copied.
    EXPECT_FALSE (window.updateShownValues());
    // Published in the order threshold, ratio inverse, knee, level, make-up gain. Once copied, a
    // second call with nothing changed reports no change.
    const std::atomic<float> published[5] = { { -12.0f }, { 0.5f }, { 3.0f }, { 80.0f }, { 2.0f } };
    window.thresholdValue = published;
    window.ratioInverseValue = published + 1;
    window.kneeValue = published + 2;
    window.levelValue = published + 3;
    window.makeupGainValue = published + 4;
    EXPECT_TRUE (window.updateShownValues());
    EXPECT_FLOAT_EQ (window.threshold, -12.0f);
    EXPECT_FLOAT_EQ (window.makeupGain, 2.0f);
    EXPECT_FALSE (window.updateShownValues());
}

TEST_F (CompressorDisplayTest, CompressorWindowDiagonalDragEditsTwoParametersAsOneGesture)
{
    CompressorWindow window;
    window.setBounds (0, 0, 200, 200);
    window.state = &processor.getState();
    window.firstParameter = processor.hostParameter ("Knee");
    window.secondParameter = processor.hostParameter ("AttackFactor");
    processor.setPlainValue ("Knee", 6.0f);
    processor.setPlainValue ("AttackFactor", 1.0f);
    const float knee = processor.getPlainValue ("Knee");
    const float attack = processor.getPlainValue ("AttackFactor");

    GestureRecorder kneeGestures (window.firstParameter);
    UITest::EventDriver driver (window);

    // Right along the identity diagonal (right and up): the first rises, the second stays.
    driver.drag ({ 100.0f, 100.0f }, { 130.0f, 70.0f });
    EXPECT_GT (processor.getPlainValue ("Knee"), knee);
    EXPECT_NEAR (processor.getPlainValue ("AttackFactor"), attack, 1.0e-3f);
    EXPECT_EQ (kneeGestures.begins, 1);
    EXPECT_EQ (kneeGestures.ends, 1);

    // Right and down: the second rises.
    driver.drag ({ 100.0f, 100.0f }, { 120.0f, 120.0f });
    EXPECT_GT (processor.getPlainValue ("AttackFactor"), attack);

    // A right-button drag changes nothing.
    const float kneeNow = processor.getPlainValue ("Knee");
    driver.drag ({ 100.0f, 100.0f }, { 180.0f, 20.0f }, 8, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (processor.getPlainValue ("Knee"), kneeNow);
}

TEST (MultiCurvesComponent, ClicksPauseAndResumeTheAnimationWhereItStopped)
{
    MultiCurvesComponent curves;
    curves.setBounds (0, 0, 300, 120);
    // centreY is half the 120 px height, and stepX splits the 300 px width into 70 steps.
    EXPECT_FLOAT_EQ (curves.centreY, 60.0f);
    EXPECT_NEAR (curves.stepX, 300.0f / 70.0f, 1.0e-5f);
    ASSERT_EQ (curves.curveColours.size(), 4u);
    EXPECT_EQ (curves.curveColours[0][1], juce::Colour (0xff00b8f8).darker (0.4f));

    // Time is advanced by hand in milliseconds.
    curves.advance (100);
    EXPECT_FLOAT_EQ (curves.elapsedMilliseconds, 100.0f);

    UITest::EventDriver driver (curves);   // its own animation timer runs while events are driven
    // A click pauses the animation. Neither a manual advance nor the component's own timer may
    // move time while it is paused.
    driver.click ({ 50.0f, 50.0f });
    EXPECT_TRUE (curves.paused);
    const float frozen = curves.elapsedMilliseconds;
    curves.advance (500);
    UITest::pumpMessages (60);
    EXPECT_FLOAT_EQ (curves.elapsedMilliseconds, frozen);

    // A second click resumes from the frozen time, less than 100 ms later, and advancing
    // afterwards adds at least the full 16 ms.
    driver.click ({ 50.0f, 50.0f });
    EXPECT_FALSE (curves.paused);
    const float resumed = curves.elapsedMilliseconds;
    EXPECT_LT (resumed - frozen, 100.0f);   // it goes on from where it stopped
    curves.advance (16);
    EXPECT_GE (curves.elapsedMilliseconds, resumed + 16.0f);
    UITest::writeSnapshot (curves, "multi_curves");
}
