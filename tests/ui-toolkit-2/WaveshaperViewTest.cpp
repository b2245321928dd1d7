/*
 * Checks the waveshaper window's curve sampling for each shape type and the container's drag,
 * inactive and right-click behaviour. The fixture's layout holds Level (-1000..1000), Drive
 * (-10..10) and Own. make() builds a container on Own and, when asked, points the window's first
 * and second parameters at Level and Drive by hand before attaching to state, after which the
 * tests read firstRangedParameter. outputAt() reads the sampled curve at an exact input and fails
 * the test if no sample lies there.
 */
#include "ViewTestSupport.h"

#include "WaveshaperViewContainer.h"

#include <cmath>

namespace
{
    using ViewTest::ParameterSpec;

    class WaveshaperFixture : public testing::Test
    {
    protected:
        WaveshaperFixture()
            : layout ({ { "Level", -1000, 1000, 0 }, { "Drive", -10, 10, 0 }, { "Own", 0, 1, 0 } })
        {
        }

        // Parameters must be set before attachToState, since the tests check firstRangedParameter
        // only after attaching.
        std::unique_ptr<WaveshaperViewContainer> make (bool withParameters)
        {
            auto container = std::make_unique<WaveshaperViewContainer> (layout.parameter ("Own"), "Shaper");

            if (withParameters)
            {
                container->window->firstParameter = layout.parameter ("Level");
                container->window->secondParameter = layout.parameter ("Drive");
            }

            container->attachToState (layout.getState());
            container->setBounds (0, 0, 340, 360);
            return container;
        }

        ViewTest::SmallLayout layout;
    };

    float outputAt (const WaveshaperWindow& w, float input)
    {
        // Inputs match within 1e-4, so test inputs must lie on the sampling grid. With 201 points
        // over -1.6..1.6, spaced 0.016 apart, 0.496 = 31 × 0.016 and 0.64 = 40 × 0.016 both
        // qualify.
        for (const auto& p : w.curvePoints())
            if (std::abs (p.x - input) < 1.0e-4f)
                return p.y;

        ADD_FAILURE() << "no point at input " << input;
        return NAN;
    }
}

TEST (WaveshaperWindow, CurvePointsPerShape)
{
    WaveshaperWindow window;

    struct Case { int shape; float input; float output; };
    // Each case fixes one output of one shape. At ±1.6, shapes 5 and 7 give +1 at both ends, while
    // 0, 6 and 8 give -1 and +1. Each shape must also give 201 points.
    const Case cases[] = {
        { 0, 0.496f, 0.496f }, { 0, 1.6f, 1.0f }, { 0, -1.6f, -1.0f },
        { 1, 0.496f, 1.5f * (0.496f - 0.496f * 0.496f * 0.496f * 0.33333334f) }, { 1, 1.6f, 1.0f },
        { 2, 0.496f, (float) (std::tanh (10.5 * 0.496) / std::tanh (10.5)) },
        { 3, -0.496f, std::exp (-10.5f * 0.496f) - 1.0f },
        { 4, 0.496f, std::sin (0.496f * juce::MathConstants<float>::pi * 0.5f) },
        { 5, -1.6f, 1.0f }, { 5, 1.6f, 1.0f }, { 5, 0.0f, -1.0f },
        { 6, -1.6f, -1.0f }, { 6, 1.6f, 1.0f }, { 6, 0.496f, 4.0f * 0.122023936f - 3.0f * 0.496f },
        { 7, -1.6f, 1.0f }, { 7, 1.6f, 1.0f }, { 7, 0.0f, 1.0f },
        { 8, -1.6f, -1.0f }, { 8, 1.6f, 1.0f },
        { 9, 0.496f, (1.98f * 0.496f) / (-0.98f + 1.96f * 0.496f + 1.0f) },
        { 10, 0.64f, std::pow (0.64f, 0.25f) }, { 10, -0.64f, -std::pow (0.64f, 0.25f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("shape ") + juce::String (c.shape) + " at " + juce::String (c.input));
        window.shapeType = c.shape;
        EXPECT_EQ (window.curvePoints().size(), 201u);
        EXPECT_NEAR (outputAt (window, c.input), c.output, 2.0e-4f);
    }

    // Shape 10 runs from the left: mirrored inputs first, then 0 .. r.
    window.shapeType = 10;
    // Shape 10 still samples from -1.6 to 1.6; only the order in which the points are produced
    // differs.
    EXPECT_NEAR (window.curvePoints().front().x, -1.6f, 1.0e-5f);
    EXPECT_NEAR (window.curvePoints().back().x, 1.6f, 1.0e-5f);

    // Shape 11 has its bump on small positive inputs only.
    window.shapeType = 11;
    // base is the shape-11 curve without its bump. The curve equals it at -0.8 and 0.8 and exceeds
    // it by more than 0.1 at 0.256.
    const auto base = [] (float x) { return (float) ((1.0 - (std::atan (2.0 * x + 1.0) / std::atan (2.0) + 1.0) * 0.15)
                                                     * std::atan (5.0 * x) / (1.1 * std::atan (5.0))); };
    EXPECT_NEAR (outputAt (window, -0.8f), base (-0.8f), 1.0e-4f);
    EXPECT_NEAR (outputAt (window, 0.8f), base (0.8f), 1.0e-4f);
    EXPECT_GT (outputAt (window, 0.256f), base (0.256f) + 0.1f);

    // Unknown shapes draw only the two end segments.
    for (int shape : { -1, 12, 40 })
    {
        window.shapeType = shape;
        EXPECT_TRUE (window.curvePoints().empty());
    }

    // The fold adds to shapes 0 to 9 only.
    window.foldAmount = 1.0f;
    window.shapeType = 0;
    // With fold 1, shape 0 gains 0.3 · sin(0.1 · 15.707964 · x) on top of x, while shape 10 stays
    // the plain fourth root.
    EXPECT_NEAR (outputAt (window, 0.496f), 0.496f + 0.3f * std::sin (0.1f * 15.707964f * 0.496f), 1.0e-4f);
    window.shapeType = 10;
    EXPECT_NEAR (outputAt (window, 0.64f), std::pow (0.64f, 0.25f), 1.0e-4f);
}

TEST_F (WaveshaperFixture, DragMapsToBothParameters)
{
    auto container = make (true);
    auto& window = *container->window;
    UITest::EventDriver driver (*container);

    const auto origin = window.getPosition().toFloat();
    // The window height spans 3.2 output units and its width spans 1.6 steps of the second
    // parameter, so these give pixels per unit.
    const auto unitY = (float) window.getHeight() / 3.2f;    // one output unit in pixels
    const auto unitX = (float) window.getWidth() / 1.6f;     // a second-parameter step of 1

    layout.set ("Level", 10.0f);
    layout.set ("Drive", 1.0f);

    const juce::Point<float> press (origin.x + 100.0f, origin.y + 200.0f);
    // Half a unitX to the right moves Drive from 1 by 0.5 to 1.5, and a quarter unitY upward lifts
    // Level from 10 to about 35.
    driver.drag (press, press + juce::Point<float> (unitX * 0.5f, -unitY * 0.25f), 5);

    EXPECT_NEAR (layout.plain ("Level"), 35.0f, 1.5f);
    EXPECT_NEAR (layout.plain ("Drive"), 1.5f, 0.02f);
}

TEST_F (WaveshaperFixture, WithoutParametersThereIsNoLevelLineAndDragsDoNothing)
{
    auto bare = make (false);
    auto bound = make (true);
    EXPECT_EQ (bare->window->firstRangedParameter, nullptr);
    ASSERT_NE (bound->window->firstRangedParameter, nullptr);

    UITest::EventDriver driver (*bare);
    // The bare window has no ranged first parameter, so a drag across it leaves Level at its
    // default 0.
    driver.drag (driver.centreOf (*bare->window), driver.centreOf (*bare->window) + juce::Point<float> (30, -30), 4);
    EXPECT_FLOAT_EQ (layout.plain ("Level"), 0.0f);

    // The level line (level 0) is white over the grey centre line, left of the curve's flat part.
    const auto probeLine = [] (WaveshaperViewContainer& c, const juce::String& name)
    {
        // Probes a 30 × 3 strip from x 20 on the centre row for white with alpha ignored, where
        // the bound window draws its level line at level 0.
        auto image = UITest::writeSnapshot (*c.window, name);
        const auto cy = c.window->getHeight() / 2;
        return ViewTest::anyNearIgnoringAlpha (image, { 20, cy - 1, 30, 3 }, juce::Colours::white);
    };

    EXPECT_FALSE (probeLine (*bare, "toolkit-waveshaper-bare"));
    EXPECT_TRUE (probeLine (*bound, "toolkit-waveshaper"));
}

TEST_F (WaveshaperFixture, InactiveDimsOnlyTheCurve)
{
    auto container = make (false);
    auto& window = *container->window;
    const auto w = (float) window.getWidth(), h = (float) window.getHeight();

    // A stretch of the diagonal (inputs 0.3 .. 0.5), away from every grid line.
    const juce::Rectangle<int> diagonal ((int) (w * 0.5f + w * 0.3f / 3.2f), (int) (h * 0.5f - h * 0.5f / 3.2f),
                                         (int) (w * 0.2f / 3.2f), (int) (h * 0.2f / 3.2f));
    // The left frame edge must look the same in both snapshots, so setInactive dims the curve but
    // not the frame.
    const juce::Rectangle<int> frameEdge (0, (int) h / 3, 2, 10);

    auto active = UITest::writeSnapshot (window, "toolkit-waveshaper-active");
    EXPECT_TRUE (UITest::anyNear (active, diagonal, juce::Colour (0xff00b8f8), 12));

    container->setInactive (true);
    auto dimmed = UITest::writeSnapshot (window, "toolkit-waveshaper-inactive");
    EXPECT_FALSE (UITest::anyNear (dimmed, diagonal, juce::Colour (0xff00b8f8), 12));
    EXPECT_TRUE (UITest::anyNear (dimmed, diagonal, juce::Colour (0x6600b8f8), 12));
    EXPECT_EQ (UITest::anyNear (active, frameEdge, juce::Colours::white, 40),
               UITest::anyNear (dimmed, frameEdge, juce::Colours::white, 40));
}

TEST_F (WaveshaperFixture, RightClickOnTheWindowDoesNothing)
{
    ViewTest::RecordingDelegate recorder;
    auto container = make (true);
    container->delegate = &recorder;
    UITest::EventDriver driver (*container);

    // A right click inside the window sends no request and changes no value, while one at (1, 1)
    // on the container reaches the delegate.
    driver.rightClick (driver.centreOf (*container->window));
    EXPECT_TRUE (recorder.requests.empty());
    EXPECT_FLOAT_EQ (layout.plain ("Level"), 0.0f);

    driver.rightClick ({ 1.0f, 1.0f });
    EXPECT_EQ (recorder.requests.size(), 1u);
}
