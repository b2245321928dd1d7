/*
 * Tests the ADSR and mutable containers against a small parameter layout. For ADSR they cover the
 * outline built from four proportions, the reading of a skewed parameter, the column layout,
 * right-click routing and a snapshot. For the mutable container they cover a hidden start, layout
 * by weights, right-click entries filled from a mode table, and value texts and dimming after
 * parameter changes.
 */
#include "ViewTestSupport.h"

#include "ADSRContainer.h"
#include "MutableContainer.h"

#include <algorithm>

namespace
{
    using ViewTest::ParameterSpec;

    class ADSRFixture : public testing::Test
    {
    protected:
        // Only Attack is a floating spec with the extra 0.3 field. The skew test relies on this
        // range reading 500 as more than 0.6 normalised.
        ADSRFixture()
            : layout ({ { "Attack", 0, 1000, 0, ParameterSpec::floating, 0.3f }, { "Decay", 0, 100, 0 },
                        { "Sustain", 0, 100, 0 }, { "Release", 0, 100, 0 },
                        { "EnvVelocity", 0, 100, 0 }, { "Amountvelocity", 0, 100, 0 } })
        {
            auto all = layout.parameters();
            // The first parameter goes in on its own and the other five as a list; the container
            // still ends up with six sliders.
            container = std::make_unique<ADSRContainer> (all[0], std::vector<Parameter*> (all.begin() + 1, all.end()), "Env");
            container->attachToState (layout.getState());
            container->setBounds (0, 0, 360, 200);
        }

        ViewTest::SmallLayout layout;
        std::unique_ptr<ADSRContainer> container;
    };
}

TEST (ADSRShape, OutlineFromTheFourProportions)
{
    ADSRShape shape;

    struct Case { float a, d, s, r; std::vector<juce::Point<float>> points; };
    // Attack, decay and release each take their proportion of a quarter of the width, the sustain
    // hold is always a quarter, and sustain sets the level. With 0.5 in 200 by 100, the attack
    // peaks at x 25, the decay ends at x 50 and y 50, the hold runs to x 100, and the release ends
    // at x 150.
    const Case cases[] = {
        { 0, 0, 0, 0, { { 0, 100 }, { 0, 0 }, { 0, 100 }, { 50, 100 }, { 50, 100 } } },
        { 1, 1, 1, 1, { { 0, 100 }, { 50, 0 }, { 100, 0 }, { 150, 0 }, { 200, 100 } } },
        { 0.5f, 0.5f, 0.5f, 0.5f, { { 0, 100 }, { 25, 0 }, { 50, 50 }, { 100, 50 }, { 150, 100 } } },
    };

    for (const auto& c : cases)
    {
        shape.attack = c.a; shape.decay = c.d; shape.sustain = c.s; shape.release = c.r;
        const auto path = shape.buildPath (200.0f, 100.0f);

        std::vector<juce::Point<float>> points;
        // closePath elements are left out because they add no vertex of their own.
        for (juce::Path::Iterator it (path); it.next();)
            if (it.elementType != juce::Path::Iterator::closePath)
                points.push_back ({ it.x1, it.y1 });

        EXPECT_EQ (points, c.points) << "proportions " << c.a;
    }
}

TEST_F (ADSRFixture, SkewedParametersReadAsProportions)
{
    layout.set ("Attack", 500.0f);
    layout.set ("Sustain", 25.0f);
    // The container picks up parameter changes asynchronously, so the loop has to run before the
    // shape is read.
    UITest::pumpMessages (50);

    // The expected value comes from the range's own mapping, so it follows whatever skew the range
    // has.
    const auto expected = layout.host ("Attack")->getNormalisableRange().convertTo0to1 (500.0f);
    EXPECT_NEAR (container->shape->attack, expected, 1.0e-3f);
    EXPECT_GT (container->shape->attack, 0.6f);          // skewed: not 0.5
    // 25 on a 0 to 100 range is the proportion 0.25.
    EXPECT_NEAR (container->shape->sustain, 0.25f, 1.0e-3f);
}

TEST_F (ADSRFixture, VelocityTitleAndLayout)
{
    ASSERT_EQ (container->sliders.size(), 6u);
    EXPECT_EQ (container->sliders[4]->getTitleLabel().getText(), "VELOCITY");
    EXPECT_EQ (container->sliders[5]->getTitleLabel().getText(), "");
    EXPECT_FALSE (container->titleShown);

    // d is the width between the margins, split into six columns. From column 4 on, the velocity
    // pair is shifted by the gap g, which here is 0.075 · 360 / 6 = 4.5. The shape spans the first
    // four columns.
    const auto w = 360.0f, n = 6.0f;
    const auto l = container->getLeftMargin();
    const auto d = w - l - container->getRightMargin();
    const auto g = 0.075f * w / n;
    EXPECT_EQ (container->sliders[1]->getX(), (int) (d / n + l));
    EXPECT_EQ (container->sliders[4]->getX(), (int) (4.0f * d / n + l + g));
    EXPECT_EQ (container->shape->getWidth(), (int) (4.0f * d / n));
    bool self = true, children = true;
    // The shape ignores clicks, so right-clicks over the outline reach the sliders under it.
    container->shape->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST_F (ADSRFixture, RightClickPicksTheColumnInContainerCoordinates)
{
    ViewTest::RecordingDelegate recorder;
    container->delegate = &recorder;
    UITest::EventDriver driver (*container);

    // Over slider 2 (the click lands on the slider and reaches the container as its listener).
    driver.rightClick (driver.centreOf (*container->sliders[2]));
    // Slider 5 is the last of the six, bound to Amountvelocity, while slider 2 is bound to
    // Sustain.
    driver.rightClick (driver.centreOf (*container->sliders[5]));
    ASSERT_EQ (recorder.requests.size(), 2u);
    EXPECT_EQ (recorder.requests[0][0].parameter, layout.parameter ("Sustain"));
    EXPECT_EQ (recorder.requests[1][0].parameter, layout.parameter ("Amountvelocity"));

    // Columns are half-open: 359.9 still falls in the last column, and x equal to the width is
    // outside.
    EXPECT_EQ (ADSRContainer::columnAt (359.9f, 360.0f, 6), 5);
    EXPECT_EQ (ADSRContainer::columnAt (360.0f, 360.0f, 6), -1);
}

TEST_F (ADSRFixture, Snapshot)
{
    layout.set ("Attack", 100.0f);
    layout.set ("Decay", 40.0f);
    layout.set ("Sustain", 60.0f);
    layout.set ("Release", 50.0f);
    UITest::pumpMessages (50);
    auto image = UITest::writeSnapshot (*container, "toolkit-adsr");
    // Some pixel inside the shape's bounds must be near the envelope colour within 20.
    EXPECT_TRUE (UITest::anyNear (image, container->shape->getBounds(), juce::Colour (0xffb7adab), 20));
}

//==============================================================================
namespace
{
    class MutableFixture : public testing::Test
    {
    protected:
        MutableFixture()
            : layout ({ { "First", 0, 1, 0 }, { "Second", 0, 1, 0 }, { "Third", 0, 1, 0 } })
        {
            // Level's custom range is 20 to 80, and item 2 depends on it (dependentItem). The
            // change test dims item 2 when this item's parameter reaches 0.
            volumeMapping.rangeStart = 20.0f;
            volumeMapping.rangeEnd = 80.0f;
            volumeMapping.unitText = " %";
            volumeMapping.defaultValue = 0.5f;
            volumeMapping.dependentItem = 2;
            items[0] = { "Level", &volumeMapping };
            items[1] = { "Pan", &panMapping };
            items[2] = { "Width", &panMapping };
            items[3] = { "Extra", &panMapping };
            panMapping.unitText = " dB";
            panMapping.rangeStart = -1.0f;
            panMapping.rangeEnd = 1.0f;
            // Only Level uses the volume mapping; the other three items share the pan mapping.
            table["Volume"] = { &items[0], &items[1], &items[2], &items[3] };

            container = std::make_unique<MutableContainer> (layout.parameters(), "Mode");
            container->modeTable = &table;
            container->attachToState (layout.getState());
            container->setBounds (0, 0, 200, 100);
        }

        void showThree()
        {
            const UIContainer* shown[] = { container->slider1.get(), container->knob2.get(), container->slider3.get() };
            // With weights 1, 2 and 1 in a height of 100, the three controls get 25, 50 and 25.
            const int weights[] = { 1, 2, 1 };
            for (int i = 0; i < 3; ++i)
            {
                container->layoutItems.push_back (std::make_unique<MutableLayoutItem> (
                    MutableLayoutItem { const_cast<UIContainer*> (shown[i]), weights[i] }));
                // Made visible by hand because a fresh container shows none of its controls.
                container->layoutItems.back()->component->setVisible (true);
            }
            container->layOutItems();
        }

        ViewTest::SmallLayout layout;
        MutableValueMapping volumeMapping, panMapping;
        MutableControlItem items[4];
        MutableModeTable table;
        std::unique_ptr<MutableContainer> container;
    };
}

TEST_F (MutableFixture, FreshContainerShowsNothingAndColoursEveryControl)
{
    ASSERT_EQ (container->components.size(), 8u);
    for (auto* c : container->components)
        EXPECT_FALSE (c->isVisible());

    container->setAccentColour (juce::Colour (0xffff6759));
    for (auto* c : container->components)
        EXPECT_EQ (c->accentColour, juce::Colour (0xffff6759));

    EXPECT_TRUE (container->scaleRadio->normalisedValues);
    EXPECT_FALSE (container->titleShown);
}

TEST_F (MutableFixture, LayoutByWeights)
{
    showThree();
    EXPECT_EQ (container->slider1->getBounds(), juce::Rectangle<int> (0, 0, 200, 25));
    EXPECT_EQ (container->knob2->getBounds(), juce::Rectangle<int> (0, 25, 200, 50));
    EXPECT_EQ (container->slider3->getBounds(), juce::Rectangle<int> (0, 75, 200, 25));

    struct Case { int y, item; };
    // Band edges belong to the lower band: y 24 is still item 0 and y 75 is item 2. y 100 equals
    // the height and gives 3, one past the last shown item.
    for (const auto& c : { Case { 0, 0 }, Case { 24, 0 }, Case { 30, 1 }, Case { 74, 1 }, Case { 75, 2 }, Case { 100, 3 } })
        EXPECT_EQ (container->itemAt (c.y), c.item) << "y " << c.y;
}

TEST_F (MutableFixture, RightClickFillsTheEntryFromTheMode)
{
    showThree();
    ViewTest::RecordingDelegate recorder;
    container->delegate = &recorder;
    UITest::EventDriver driver (*container);

    // Positions are in container coordinates: y 10 falls in slider1 (0 to 25) and y 30 in knob2
    // (25 to 75).
    driver.rightClick ({ 100.0f, 10.0f });       // on slider1, measured in the container
    driver.rightClick ({ 100.0f, 30.0f });       // on knob2
    ASSERT_EQ (recorder.requests.size(), 2u);

    const auto& first = recorder.requests[0][0];
    EXPECT_EQ (first.label, "Level");
    EXPECT_EQ (first.parameter, layout.parameter ("First"));
    // The range, unit and default all come from the volume mapping of the mode table's first item.
    EXPECT_TRUE (first.hasCustomRange);
    EXPECT_FLOAT_EQ (first.rangeStart, 20.0f);
    EXPECT_FLOAT_EQ (first.rangeEnd, 80.0f);
    EXPECT_EQ (first.unitText, " %");
    EXPECT_FLOAT_EQ (first.defaultValue, 0.5f);

    EXPECT_EQ (recorder.requests[1][0].label, "Pan");
    EXPECT_EQ (recorder.requests[1][0].parameter, layout.parameter ("Second"));
}

TEST_F (MutableFixture, ChangesShowOverrideTextsAndDimDependents)
{
    showThree();
    layout.set ("First", 0.5f);
    layout.set ("First", 0.25f);                 // only the last counts
    layout.set ("Second", 1.0f);
    container->refresh();

    // The normalised 0.25 maps onto 20 to 80 as 20 + 0.25 · 60 = 35. The knob's 1.0 maps onto −1
    // to 1 as 1.0, with its own unit.
    EXPECT_EQ (container->slider1->lookAndFeel.valueText, "35.0 %");
    EXPECT_EQ (container->knob2->lookAndFeel.valueText, "1.0 dB");
    EXPECT_FALSE (container->slider3->inactive);

    // 0 gives the bottom of the range, 20.0 %, and also dims the dependent third slider.
    layout.set ("First", 0.0f);                  // item 0's parameter at 0 dims item 2
    container->refresh();
    EXPECT_TRUE (container->slider3->inactive);
    EXPECT_EQ (container->slider1->lookAndFeel.valueText, "20.0 %");

    container->refresh();                        // nothing pending: nothing changes
    EXPECT_TRUE (container->slider3->inactive);

    // In the picture the dimmed third slider's outline is faint next to the first one's, and
    // the knob between them is drawn in the accent colour.
    const auto image = UITest::writeSnapshot (*container, "toolkit-mutable-container");
    // The highest alpha in an area; it tells a faint outline from a strong one without depending
    // on exact colours.
    const auto strongestAlpha = [&image] (juce::Rectangle<int> area)
    {
        int strongest = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                strongest = std::max (strongest, (int) image.getPixelAt (x, y).getAlpha());

        return strongest;
    };

    EXPECT_GT (strongestAlpha (container->slider1->getBounds()), 150);
    // The dimmed slider must stay below 110 while the active one exceeds 150, leaving a clear gap
    // between them.
    EXPECT_LT (strongestAlpha (container->slider3->getBounds()), 110);
    EXPECT_TRUE (UITest::anyNear (image, container->knob2->getBounds(), juce::Colour (0xff00b8f8), 20));
}
