#include "ToolkitTestSupport.h"

#include "FilterContainer.h"
#include "ParameterMapping.h"

#include <cmath>

using namespace ToolkitTest;

namespace
{
    class FilterViewTest : public ToolkitFixture
    {
    protected:
        std::unique_ptr<FilterContainer> makeFilter (const std::string& x = "SidechainLowPassFrequency",
                                                     const std::string& y = "SidechainLowPassResonance")
        {
            return buildAs<FilterContainer> (filterContainer, x, { y }, {}, {}, "", { 0, 0, 360, 220 });
        }
    };

    std::vector<juce::Point<float>> verticesOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;
        juce::Path::Iterator it (path);

        while (it.next())
            if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
                points.emplace_back (it.x1, it.y1);

        return points;
    }
}

TEST_F (FilterViewTest, ValueLabelShowsWholeHertzAndClampedValues)
{
    struct LabelCase { float frequency, resonance; const char* expected; };
    const LabelCase cases[] = {
        { 1000.0f, -3.0f, "F: 1000Hz / Q: -3.00dB" },
        { 21940.3f, 0.0f, "F: 21940Hz / Q: 0.00dB" },
        { 440.6f, 12.345f, "F: 441Hz / Q: 12.35dB" },
    };

    auto filter = makeFilter();
    auto& view = *filter->view;

    for (const auto& c : cases)
    {
        view.updateValueLabel (c.frequency, c.resonance);
        EXPECT_EQ (view.valueLabel->getText(), c.expected);
    }

    // Values outside the drawn range are labelled at the limits; the parameters stay.
    processor.setPlainValue ("SidechainLowPassFrequency", 20000.0f);
    processor.setPlainValue ("SidechainLowPassResonance", 24.0f);
    tick (*filter);
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    juce::Graphics g (image);
    view.paintEntireComponent (g, false);
    EXPECT_EQ (view.valueLabel->getText(), "F: 20000Hz / Q: 24.00dB");

    view.responsePath.clear();
    view.xStateParameter = nullptr;   // reads 0 Hz: drawn and labelled at 12 Hz
    view.paintEntireComponent (g, false);
    EXPECT_EQ (view.valueLabel->getText(), "F: 12Hz / Q: 24.00dB");
}

TEST_F (FilterViewTest, ResponsePathSpansTheWidthWithZeroDecibelsAtHalfHeight)
{
    auto filter = makeFilter();
    auto& view = *filter->view;
    const auto w = (float) view.getWidth(), h = (float) view.getHeight();

    // A low-pass at 15 kHz passes the lowest columns at 0 dB: half height.
    const auto lowPass = verticesOf (view.buildResponsePath (15000.0f, -3.0f));
    ASSERT_EQ (lowPass.size(), (size_t) view.getWidth() + 2);
    EXPECT_EQ (lowPass.front(), juce::Point<float> (0.0f, h));
    EXPECT_NEAR (lowPass[1].y, h / 2.0f, 0.05f);
    EXPECT_NEAR (lowPass[20].y, h / 2.0f, 0.1f);
    // ... and closes straight down at the right edge.
    EXPECT_EQ (lowPass.back(), juce::Point<float> (w, h));
    EXPECT_GT (lowPass[lowPass.size() - 2].y, h / 2.0f);

    // A low-pass at 100 Hz is far below 0 dB at the right: under the bottom edge.
    const auto closed = verticesOf (view.buildResponsePath (100.0f, -3.0f));
    EXPECT_GT (closed[closed.size() - 2].y, h);

    // Every other type passes through the right edge's middle first.
    view.filterType = 1;
    const auto highPass = verticesOf (view.buildResponsePath (100.0f, -3.0f));
    ASSERT_EQ (highPass.size(), (size_t) view.getWidth() + 3);
    EXPECT_EQ (highPass[highPass.size() - 2], juce::Point<float> (w, h / 2.0f));
    EXPECT_EQ (highPass.back(), juce::Point<float> (w, h));

    // Resonance peaks are drawn at the top edge at most.
    view.filterType = 0;
    for (const auto& p : verticesOf (view.buildResponsePath (2000.0f, 40.0f)))
        EXPECT_GE (p.y, 0.0f);
}

TEST_F (FilterViewTest, DraggingSweepsTheCutoffInEqualMusicalSteps)
{
    auto filter = makeFilter();
    auto& view = *filter->view;
    UITest::EventDriver driver (*filter);

    driver.drag (pointIn (*filter, view, 0.0f, 0.5f), pointIn (*filter, view, 1.0f, 0.5f));
    EXPECT_NEAR (value ("SidechainLowPassFrequency"), 20000.0f, 50.0f);
    EXPECT_NEAR (value ("SidechainLowPassResonance"), 0.0f, 0.5f);
    // The pad stays where it is released.
    EXPECT_TRUE (view.hold.load());

    // Half-way across is the geometric middle of the range (600 Hz for 20 .. 20000 Hz).
    driver.drag (pointIn (*filter, view, 0.0f, 0.0f), pointIn (*filter, view, 0.5f, 0.0f));
    EXPECT_NEAR (value ("SidechainLowPassFrequency"), std::sqrt (20.0f * 20000.0f), 25.0f);
    EXPECT_NEAR (value ("SidechainLowPassResonance"), 24.0f, 0.01f);
}

TEST_F (FilterViewTest, ChangedEngineValuesRedrawOnTheNextTick)
{
    // Band attack and release publish one value each: the engine's reported pair.
    auto filter = makeFilter ("LowBandAttack", "LowBandRelease");
    auto& view = *filter->view;
    ASSERT_NE (view.xOutput, nullptr);

    tick (*filter);
    view.responsePath.addRectangle (0.0f, 0.0f, 1.0f, 1.0f);   // stands for a drawn path
    tick (*filter);
    EXPECT_FALSE (view.responsePath.isEmpty());   // nothing changed: kept

    processor.publish (processor.indexOf ("LowBandAttack"), { 60.0f });
    tick (*filter);
    EXPECT_FLOAT_EQ (view.lastXOutput, 60.0f);
    EXPECT_TRUE (view.responsePath.isEmpty());   // rebuilt by the next paint
    EXPECT_FALSE (view.dirty.load());
}
