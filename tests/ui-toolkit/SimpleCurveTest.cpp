/*
 * Tests for the simple curve container: the shape function and its inverse, the curve path and
 * display-value dot in unipolar and bipolar modes, shape editing by dragging along the diagonal,
 * and how the builder reads further parameters by position. The first further entry becomes the
 * display value and the second the bipolar switch; further entries beyond those are ignored.
 */
#include "ToolkitTestSupport.h"

#include "DesignScale.h"
#include "SimpleCurveContainer.h"

#include <cmath>

using namespace ToolkitTest;

namespace
{
    class SimpleCurveTest : public ToolkitFixture
    {
    protected:
        // AttackFactor is a plain float (-100 .. 100); the band's compressor view publishes one value.
        std::unique_ptr<SimpleCurveContainer> makeCurve (std::vector<std::string> further = { "LowBandCompressorView", "SidechainMode" },
                                                         const std::string& shape = "AttackFactor")
        {
            // With the default further list the curve gets both a display value and a switch.
            return buildAs<SimpleCurveContainer> (simpleCurveContainer, shape, further, {}, {}, "", { 0, 0, 260, 220 });
        }
    };
}

TEST_F (SimpleCurveTest, ShapeFunctionAndItsInverse)
{
    struct CurveCase { float u, s, expected; };
    // The function is odd in u and keeps 0 fixed; shape 0.5 bends 0.5 down to 0.25 and shape -0.5
    // bends it up to 0.75, ±1 stay put at shape 0.5, while shape 1 at u = 1 gives 0.
    for (const auto& c : { CurveCase { 0.5f, 0.0f, 0.5f }, CurveCase { 0.5f, 0.5f, 0.25f }, CurveCase { 0.5f, -0.5f, 0.75f },
                           CurveCase { 1.0f, 0.5f, 1.0f }, CurveCase { -1.0f, 0.5f, -1.0f }, CurveCase { 0.0f, 0.9f, 0.0f },
                           CurveCase { -0.5f, 0.5f, -0.25f }, CurveCase { 1.0f, 1.0f, 0.0f } })
        EXPECT_NEAR (SimpleCurveView::curveOutput (c.u, c.s), c.expected, 1.0e-6f) << c.u << " " << c.s;

    // Feeding each output back through inputForOutput must return the original u within 1e-4, for
    // shapes from -0.8 to 0.9.
    for (float s : { -0.8f, -0.3f, 0.0f, 0.4f, 0.9f })
        for (float u : { -0.9f, -0.2f, 0.3f, 0.7f })
            EXPECT_NEAR (SimpleCurveView::inputForOutput (SimpleCurveView::curveOutput (u, s), s), u, 1.0e-4f) << u << " " << s;
}

TEST_F (SimpleCurveTest, ShapeZeroIsTheDiagonalInBothModesAndTheDotFollowsTheDisplayValue)
{
    auto curve = makeCurve();
    auto& view = *curve->view;
    const auto w = (float) view.getWidth(), h = (float) view.getHeight();
    processor.setPlainValue ("SidechainMode", 0.0f);
    // SidechainMode 0 selects unipolar.
    EXPECT_FALSE (view.bipolar.load());

    for (bool bipolar : { false, true })
    {
        SCOPED_TRACE (bipolar ? "bipolar" : "unipolar");
        view.bipolar = bipolar;
        const auto points = UITest::verticesOf (view.createCurvePath (0.0f, w, h));
        ASSERT_EQ (points.size(), 102u);
        EXPECT_EQ (points.front(), juce::Point<float> (0.0f, h));
        EXPECT_EQ (points.back(), juce::Point<float> (w, 0.0f));
        // At shape 0 both modes draw the diagonal from bottom-left to top-right, so a middle
        // vertex must sit on y = h - x h / w.
        EXPECT_NEAR (points[51].y, h - points[51].x * h / w, 1.0e-3f);
    }

    struct DotCase { bool bipolar; float value; bool shown; float fx, fy; };
    // Unipolar places 0.5 at the centre; bipolar spans -1 to 1, so 0.5 lands three quarters across
    // and a quarter down; 1.5 and -1.2 fall outside and hide the dot.
    const DotCase dots[] = {
        { false, 0.5f, true, 0.5f, 0.5f },
        { true, 0.5f, true, 0.75f, 0.25f },
        { false, 1.5f, false, 0.0f, 0.0f },
        { false, -1.2f, false, 0.0f, 0.0f },
    };

    ASSERT_NE (view.displayValues, nullptr);
    processor.setPlainValue ("AttackFactor", 0.0f);

    for (const auto& d : dots)
    {
        view.bipolar = d.bipolar;
        processor.publish (processor.indexOf ("LowBandCompressorView"), { d.value });
        // tick copies the value just published for LowBandCompressorView into shownDisplayValue.
        tick (*curve);
        EXPECT_FLOAT_EQ (view.shownDisplayValue, d.value);
        juce::Point<float> centre;
        ASSERT_EQ (view.getDotCentre (centre), d.shown) << d.value;

        if (d.shown)
        {
            EXPECT_NEAR (centre.x, d.fx * w, 1.0e-3f);
            EXPECT_NEAR (centre.y, d.fy * h, 1.0e-3f);
        }
    }
}

TEST_F (SimpleCurveTest, DraggingAlongTheDiagonalChangesTheShapeAndADoubleClickRestoresIt)
{
    auto curve = makeCurve ({});
    auto& view = *curve->view;
    UITest::EventDriver driver (*curve);
    settle();
    processor.getState().undoManager->clearUndoHistory();
    HostChangeCounter host (processor.hostParameter ("AttackFactor"));

    // The start point is 20 % across and half way down the view, given in container coordinates.
    const auto from = pointIn (*curve, view, 0.2f, 0.5f);
    const auto to = from + juce::Point<float> (60.0f, 0.0f);
    const auto diagonal = std::sqrt ((float) (view.getWidth() * view.getWidth() + view.getHeight() * view.getHeight()));
    driver.drag (from, to, 6);
    // 60 px sideways counts as 60 × 0.7071 px along the diagonal, and the shape changes by that
    // length over half the diagonal.
    EXPECT_NEAR (value ("AttackFactor"), 0.7071f * 60.0f / (0.5f * diagonal), 1.0e-3f);
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);

    driver.drag (to, from, 6, juce::ModifierKeys::rightButtonModifier);   // the right button changes nothing
    EXPECT_NEAR (value ("AttackFactor"), 0.7071f * 60.0f / (0.5f * diagonal), 1.0e-3f);

    // Only the drag was recorded after the history was cleared, so undo returns the shape to 0.
    undo();
    EXPECT_FLOAT_EQ (value ("AttackFactor"), 0.0f);

    processor.setPlainValue ("AttackFactor", 40.0f);
    driver.click (from);
    // Two clicks in quick succession make a double click, which resets the shape from 40 to 0.
    driver.click (from);
    EXPECT_FLOAT_EQ (value ("AttackFactor"), 0.0f);
}

TEST_F (SimpleCurveTest, SwitchChoosesBipolarAndSitsInTheCorner)
{
    auto curve = makeCurve();
    ASSERT_NE (curve->switchContainer, nullptr);
    auto& radio = *curve->switchContainer;
    EXPECT_EQ (radio.getNumButtons(), 3);
    // Three buttons, labels cut to three characters, no title.
    EXPECT_EQ (radio.lookAndFeel.maxTextLength, 3);
    EXPECT_FALSE (radio.titleShown);
    EXPECT_EQ (radio.getRight(), curve->view->getRight());
    // The switch sits in the view's bottom-right corner; its bottom may differ from the view's by
    // one pixel.
    EXPECT_NEAR (radio.getBottom(), curve->view->getBottom(), 1);

    processor.setPlainValue ("SidechainMode", 1.0f);
    EXPECT_TRUE (curve->view->bipolar.load());
    processor.setPlainValue ("SidechainMode", 0.0f);
    EXPECT_FALSE (curve->view->bipolar.load());
}

TEST_F (SimpleCurveTest, BuilderPassesDisplayAndSwitchByTheirCount)
{
    auto none = makeCurve ({});
    EXPECT_EQ (none->displayParameter, nullptr);
    EXPECT_EQ (none->switchContainer, nullptr);

    auto one = makeCurve ({ "LowBandCompressorView" });
    EXPECT_EQ (one->displayParameter, processor.entry ("LowBandCompressorView"));
    EXPECT_EQ (one->switchContainer, nullptr);

    // The third further entry, Knee, is ignored.
    auto two = makeCurve ({ "LowBandCompressorView", "SidechainMode", "Knee" });
    EXPECT_EQ (two->displayParameter, processor.entry ("LowBandCompressorView"));
    ASSERT_NE (two->switchContainer, nullptr);
    EXPECT_EQ (two->switchContainer->parameter, processor.entry ("SidechainMode"));

    // The kernel's own shape: a published (normalised) value in the parameter's units.
    auto attack = makeCurve ({}, "LowBandAttack");
    ASSERT_NE (attack->view->outputValue, nullptr);
    // With no further entries, LowBandAttack's own published value feeds outputValue; a normalised
    // 1.0 shows as 50 in the parameter's units.
    processor.publish (processor.indexOf ("LowBandAttack"), { 1.0f });
    tick (*attack);
    EXPECT_FLOAT_EQ (attack->view->outputShape, 50.0f);
    UITest::writeSnapshot (*two, "toolkit-simple-curve");
}
