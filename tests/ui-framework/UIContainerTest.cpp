/*
 * Tests for UIContainer, the base for controls that shows a title and margins and opens a control
 * editor on right-click, together with the display-name helper. A small container subclass fills
 * its content area with a child that counts presses. Right-clicks are sent through the
 * EventDriver, and a delegate records each request, so a test can check the entry list that was
 * passed. Other tests cover the title and margin layout, the deferred update of the title colour,
 * how separators are drawn, and how host parameters and output slots are looked up in the fixture
 * processor's state.
 */
#include "UITestSupport.h"

#include "DesignScale.h"
#include "DisplayName.h"
#include "UIContainer.h"

#include <gtest/gtest.h>

namespace
{
    class RecordingDelegate : public UIContainerDelegate
    {
    public:
        // Keeps a copy of each entry list, so a test can count the requests and inspect their
        // contents.
        void openControlEditor (std::vector<ControlEditorEntry> entries) override  { requests.push_back (std::move (entries)); }
        std::vector<std::vector<ControlEditorEntry>> requests;
    };

    // The smallest container: a child that takes clicks, like a slider or a button.
    class TestContainer : public UIContainer
    {
    public:
        using UIContainer::UIContainer;

        TestContainer (ParameterBase* p, const std::string& n) : UIContainer (p, n)
        {
            addAndMakeVisible (child);
            setSize (200, 120);
        }

        void attachToState (juce::AudioProcessorValueTreeState&) override {}

        // The base class lays out the title and margins first, and the child then fills whatever
        // content area is left.
        void resized() override
        {
            UIContainer::resized();
            child.setBounds (getContentBounds().toNearestInt());
        }

        struct Child : public juce::Component
        {
            void mouseDown (const juce::MouseEvent&) override  { ++presses; }
            int presses = 0;
        } child;
    };

    class UIContainerFixture : public testing::Test
    {
    protected:
        // The margin and title-height expectations below depend on this design scale.
        void SetUp() override  { UITest::setDesignScale (500.0f, 500.0f); }

        UITest::ProcessorFixture processor;
        RecordingDelegate delegate;
    };
}

TEST (DisplayName, SpacesBeforeCapitalsThenUpperCase)
{
    // A space goes before each capital except a leading one, then the text is upper-cased. Empty
    // input and a single letter get no extra space.
    const std::pair<const char*, const char*> cases[] = {
        { "LowBandAttack", "LOW BAND ATTACK" }, { "LowBandFrequency", "LOW BAND FREQUENCY" },
        { "Knee", "KNEE" }, { "dryWet", "DRY WET" }, { "", "" }, { "A", "A" } };

    for (const auto& c : cases)
        EXPECT_EQ (toDisplayName (c.first), c.second) << c.first;
}

TEST_F (UIContainerFixture, RightClickOnChildOrOwnAreaOpensTheControlEditorOnce)
{
    TestContainer container (processor.entry ("Knee"), "knee");
    container.delegate = &delegate;
    UITest::EventDriver driver (container);

    // A right-click on the child sends one request with one entry, labelled with the container's
    // upper-cased name.
    driver.rightClick (driver.centreOf (container.child));
    ASSERT_EQ (delegate.requests.size(), 1u);
    ASSERT_EQ (delegate.requests[0].size(), 1u);
    EXPECT_EQ (delegate.requests[0][0].label, "KNEE");
    EXPECT_EQ (delegate.requests[0][0].parameter, processor.parameter ("Knee"));
    EXPECT_FALSE (delegate.requests[0][0].hasCustomRange);
    EXPECT_EQ (container.child.presses, 1);   // the child still gets its own press

    driver.rightClick ({ 2.0f, 2.0f });       // the title strip: the container's own area
    EXPECT_EQ (delegate.requests.size(), 2u);

    // Right-clicks are not merged, so each one opens the editor again.
    driver.rightClick ({ 2.0f, 2.0f });       // a second click at the same place is a new one
    EXPECT_EQ (delegate.requests.size(), 3u);

    driver.click ({ 2.0f, 2.0f });            // a left click does nothing here
    EXPECT_EQ (delegate.requests.size(), 3u);
}

TEST_F (UIContainerFixture, EmptyNameLabelsTheEntryWithTheIdentifier)
{
    // With an empty name, the label comes from the parameter identifier through the same
    // display-name rule.
    TestContainer container (processor.entry ("LowBandAttack"), "");
    container.delegate = &delegate;
    UITest::EventDriver driver (container);

    driver.rightClick (driver.centreOf (container.child));
    ASSERT_EQ (delegate.requests.size(), 1u);
    EXPECT_EQ (delegate.requests[0][0].label, "LOW BAND ATTACK");
}

TEST_F (UIContainerFixture, NoDelegateOrNoParameterMeansNoControlEditor)
{
    TestContainer withoutDelegate (processor.entry ("Knee"), "knee");
    TestContainer withoutParameter (nullptr, "knee");
    withoutParameter.delegate = &delegate;

    {
        UITest::EventDriver driver (withoutDelegate);
        driver.rightClick ({ 2.0f, 2.0f });
    }
    {
        UITest::EventDriver driver (withoutParameter);
        driver.rightClick ({ 2.0f, 2.0f });
    }

    // Neither container may open the editor. The first has no delegate, and the second has no
    // parameter even though it has a delegate.
    EXPECT_TRUE (delegate.requests.empty());
}

TEST_F (UIContainerFixture, DisplayEntryGivesANullParameter)
{
    TestContainer container (processor.entry ("MultibandCompressorView"), "bands");
    container.delegate = &delegate;
    UITest::EventDriver driver (container);

    driver.rightClick ({ 2.0f, 2.0f });
    ASSERT_EQ (delegate.requests.size(), 1u);
    // The display entry still opens the editor, but with a null parameter, since it has no host
    // parameter.
    EXPECT_EQ (delegate.requests[0][0].parameter, nullptr);
}

TEST_F (UIContainerFixture, TitleAndMargins)
{
    TestContainer container (nullptr, "input gain");
    EXPECT_EQ (container.name, "INPUT GAIN");
    EXPECT_EQ (container.getTitleLabel().getText(), "INPUT GAIN");
    EXPECT_FLOAT_EQ (container.titleHeight, 1.2f * getDesignFont().getHeight());

    const auto m = DesignScale::getMarginUnit();
    EXPECT_FLOAT_EQ (container.getLeftMargin(), m);
    // The left margin is one margin unit and the top margin is two.
    EXPECT_FLOAT_EQ (container.getTopMargin(), 2.0f * m);

    const auto labelBounds = container.getTitleLabel().getBounds();
    container.hideTitle();
    EXPECT_FLOAT_EQ (container.getTitleHeight(), 0.0f);
    EXPECT_FALSE (container.getTitleLabel().isVisible());
    // Hiding the title keeps the label's bounds, so showing it again needs no new layout.
    EXPECT_EQ (container.getTitleLabel().getBounds(), labelBounds);
    // With the title hidden, content starts right under the top margin.
    EXPECT_FLOAT_EQ (container.getContentBounds().getY(), 2.0f * m);

    container.showTitle();
    EXPECT_TRUE (container.getTitleLabel().isVisible());
    EXPECT_GT (container.titleHeight, 0.0f);

    container.leftMargin = container.rightMargin = container.topMargin = container.bottomMargin = false;
    EXPECT_FLOAT_EQ (container.getLeftMargin() + container.getRightMargin() + container.getTopMargin()
                     + container.getBottomMargin(), 0.0f);

    // So small a scale that the margin step would fall below 1: held at 1 and 2.
    UITest::setDesignScale (500.0f, 50.0f);
    container.leftMargin = container.topMargin = true;
    EXPECT_FLOAT_EQ (container.getLeftMargin(), 1.0f);
    EXPECT_FLOAT_EQ (container.getTopMargin(), 2.0f);
}

TEST_F (UIContainerFixture, InactiveTitleChangesOnTheNextTickOnly)
{
    TestContainer container (nullptr, "wet");
    // setInactive only marks the title colour as dirty. The label keeps its current colour until
    // the next update.
    container.setInactive (true);
    EXPECT_EQ (container.getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    EXPECT_TRUE (container.titleColourDirty);

    // The update applies the inactive colour and returns true because something changed. A second
    // call has nothing to do and returns false.
    EXPECT_TRUE (container.updateTitleColour());   // the editor's tick
    EXPECT_EQ (container.getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0x66ffffff));
    EXPECT_FALSE (container.updateTitleColour());

    container.setInactive (false);
    container.updateTitleColour();
    EXPECT_EQ (container.getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
}

TEST_F (UIContainerFixture, SeparatorTicksInTheAccentColour)
{
    TestContainer container (nullptr, "");
    container.hideTitle();
    container.child.setVisible (false);
    // Separator flags set for the left side only.
    container.separators = { true, false };
    container.setAccentColour (juce::Colour (0xffff6759));

    const auto image = UITest::writeSnapshot (container, "ui-container-separators");
    const auto y = container.getHeight() / 2;
    // A tick in the accent colour appears at x = 1, halfway down the container.
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (1, y), juce::Colour (0xffff6759), 40));
    // The rightmost 4 px strip has no accent pixels, since the right separator is off.
    EXPECT_FALSE (UITest::anyNear (image, { container.getWidth() - 4, 0, 4, container.getHeight() },
                                   juce::Colour (0xffff6759), 40));
}

TEST_F (UIContainerFixture, HostParameterLookupNeverAssumesAFloat)
{
    auto& state = processor.getState();
    auto* boolean = UIContainer::findHostParameter (state, processor.entry ("LowBandMute"));
    ASSERT_NE (boolean, nullptr);
    // A boolean parameter comes back as an AudioParameterBool, without being cast to a float type.
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (boolean), nullptr);
    // The display entry and a null entry both give no host parameter.
    EXPECT_EQ (UIContainer::findHostParameter (state, processor.entry ("MultibandCompressorView")), nullptr);
    EXPECT_EQ (UIContainer::findHostParameter (state, nullptr), nullptr);

    const auto slot = OutputSlotSource::find (state, processor.indexOf ("MultibandCompressorView"));
    EXPECT_TRUE (slot.hasValues());
    // The display entry's output slot is found by its index and holds 6 values. An index far out
    // of range and a negative index give an empty slot.
    EXPECT_EQ (slot.count, 6);
    EXPECT_FALSE (OutputSlotSource::find (state, 100000).hasValues());
    EXPECT_FALSE (OutputSlotSource::find (state, -1).hasValues());
}
