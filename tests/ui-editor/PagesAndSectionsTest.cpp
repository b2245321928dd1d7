// Pages, sections and the page selector.

#include "UITestSupport.h"

#include "ButtonLookAndFeel.h"
#include "Page.h"
#include "PageSelector.h"
#include "Section.h"
#include "UIContainer.h"

#include <gtest/gtest.h>

namespace
{
/** A container that only records its accent colour. */
class PlainContainer : public UIContainer
{
public:
    explicit PlainContainer (const std::string& containerName) : UIContainer (containerName) {}
    // Binding to parameter state does nothing, so sections can be laid out and coloured without a
    // processor.
    void attachToState (juce::AudioProcessorValueTreeState&) override {}
};

class RecordingDelegate : public PageSelectorDelegate
{
public:
    // Every reported index is kept in order, duplicates included, so a repeated click on the same
    // tab shows up twice.
    void pageSelected (int pageIndex) override { selected.push_back (pageIndex); }
    std::vector<int> selected;
};

// Builds one column of a section: its items top to bottom and its width weight, 1 unless given.
SectionRow column (std::vector<SectionItem> items, float weight = 1.0f)
{
    return { std::move (items), weight };
}
} // namespace

TEST (PageTest, RowSumsUseTheSmallestHeightOfARowAndRowsStartBelowTheirAnchor)
{
    Section a ({}, "a", juce::Colours::red, true), b ({}, "b", juce::Colours::red, true), c ({}, "c", juce::Colours::red, true),
        d ({}, "d", juce::Colours::red, true);

    // Each entry gives a section, its width, its row, its height and the entry it sits below; d is
    // the only one in row 1 and hangs under entry 2, c. The final true on each section hides its
    // title.
    Page page ({ { &a, 1.0f, 0, 1.0f, 0 }, { &b, 1.0f, 0, 0.5f, 0 }, { &c, 2.0f, 0, 1.0f, 0 }, { &d, 1.0f, 1, 1.0f, 2 } }, "P");
    EXPECT_FLOAT_EQ (page.maxRowWidth, 4.0f);
    // Widths add across a row (1 + 1 + 2 = 4), heights take each row's smallest (0.5 from b) and
    // add down the rows.
    EXPECT_FLOAT_EQ (page.totalRowHeight, 1.5f);   // row 0 counts 0.5, row 1 counts 1.0
    EXPECT_EQ (page.getSections().size(), 4u);
    EXPECT_TRUE (a.isVisible());

    // At 400 x 300 one width unit is 400 / 4 = 100 pixels and one height unit 300 / 1.5 = 200, so
    // b at height 0.5 is 100 tall and c at width 2 is 200 wide.
    page.setBounds (0, 0, 400, 300);
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (0, 0, 100, 200));
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (100, 0, 100, 100));
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (200, 0, 200, 200));
    // The second row starts at the third entry's left edge, directly below it.
    EXPECT_EQ (d.getBounds(), juce::Rectangle<int> (200, 200, 100, 200));
}

TEST (PageTest, EmptyPageLaysOutNothing)
{
    // With no entries both sums stay 0 and setBounds adds no children.
    Page page ({}, "EMPTY");
    EXPECT_FLOAT_EQ (page.maxRowWidth, 0.0f);
    EXPECT_FLOAT_EQ (page.totalRowHeight, 0.0f);
    page.setBounds (0, 0, 100, 100);
    EXPECT_EQ (page.getNumChildComponents(), 0);
}

class SectionTest : public testing::Test
{
protected:
    void SetUp() override { UITest::setDesignScale (500.0f, 500.0f); }

    // Items read as parameter index, height, gap above, width and linked indices; column one
    // stacks 1 + 0.5 + 1 = 2.5 units, column two 1 + 0.5 = 1.5, and the column weights add to 1.5.
    // The final false keeps the title shown.
    Section section { { column ({ { 14, 1.0f, 0.0f, 1.0f, { 26, 38 } }, { 16, 1.0f, 0.5f, 2.0f, {} } }),
                        column ({ { 15, 0.5f, 1.0f, 1.0f, {} } }, 0.5f) },
                      "band", juce::Colour (0xffff6759), false };
    PlainContainer c14 { "a" }, c26 { "b" }, c38 { "c" }, c16 { "d" }, c15 { "e" };

    // Adds each container as a child and registers it under its parameter index; tests that skip
    // this leave the section's items empty.
    void place()
    {
        for (auto [index, container] : { std::pair<int, UIContainer*> { 14, &c14 }, { 26, &c26 }, { 38, &c38 }, { 16, &c16 }, { 15, &c15 } })
        {
            section.addAndMakeVisible (container);
            section.items[index] = container;
        }
    }
};

TEST_F (SectionTest, TitleIsUpperCasedInTheSectionColour)
{
    EXPECT_EQ (section.getTitleLabel().getText(), "BAND");
    EXPECT_EQ (section.getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0xffff6759));
    EXPECT_TRUE (section.getTitleLabel().isVisible());
    // The indices come in column order, each item's linked indices right after it.
    EXPECT_EQ (section.getParameterIndices(), (std::vector<int> { 14, 26, 38, 16, 15 }));
}

TEST_F (SectionTest, ItemsStackInColumnsAndLinkedContainersShareBounds)
{
    place();
    section.setBounds (0, 0, 306, 300);

    const auto area = section.contentArea;
    const auto title = section.titleHeight;
    EXPECT_GT (title, 0.0f);

    // f divides the width by the summed column weights; g divides the height under the title by
    // the tallest column's 2.5 units. The expected sizes truncate f + 1 and g + 1, one pixel more
    // than a unit.
    const auto f = (float) area.getWidth() / 1.5f;
    const auto g = ((float) area.getHeight() - title) / 2.5f;
    const auto top = (float) area.getY() + title;

    EXPECT_EQ (c14.getBounds(), juce::Rectangle<int> (area.getX(), (int) top, (int) (f + 1.0f), (int) (g + 1.0f)));
    EXPECT_EQ (c26.getBounds(), c14.getBounds());
    EXPECT_EQ (c38.getBounds(), c14.getBounds());
    // The second item: first item's top + g * (first height + second gap).
    EXPECT_EQ (c16.getY(), (int) (top + g * 1.5f));
    EXPECT_EQ (c16.getWidth(), (int) (2.0f * f + 1.0f));
    // The second column begins one column-one weight (1 x f) to the right.
    EXPECT_EQ (c15.getX(), (int) ((float) area.getX() + f));
}

TEST_F (SectionTest, HiddenTitleReservesNoBand)
{
    // The final true hides the title; the single item has a 0.5 gap and height 1, so g is the
    // content height over 1.5 and the item starts half a unit down.
    Section hidden ({ column ({ { 14, 1.0f, 0.5f, 1.0f, {} } }) }, "x", juce::Colours::red, true);
    PlainContainer container ("k");
    hidden.addAndMakeVisible (container);
    hidden.items[14] = &container;
    hidden.setBounds (0, 0, 200, 300);

    EXPECT_FLOAT_EQ (hidden.titleHeight, 0.0f);
    EXPECT_FALSE (hidden.getTitleLabel().isVisible());
    const auto g = (float) hidden.contentArea.getHeight() / 1.5f;
    EXPECT_EQ (container.getY(), (int) ((float) hidden.contentArea.getY() + 0.5f * g));
}

TEST_F (SectionTest, ApplyColourHidesLinkedContainersAndSetColourHonoursExclusions)
{
    place();
    section.applyColour();

    for (auto* c : { &c14, &c26, &c38, &c16, &c15 })
        EXPECT_EQ (c->accentColour, juce::Colour (0xffff6759));

    // Only the primary container stays visible; linked ones 26 and 38 share its bounds and are
    // hidden.
    EXPECT_TRUE (c14.isVisible());
    EXPECT_FALSE (c26.isVisible());
    EXPECT_FALSE (c38.isVisible());

    section.setColour (juce::Colour (0xffffa600), { 14 });
    EXPECT_EQ (section.colour, juce::Colour (0xffffa600));
    EXPECT_EQ (section.getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0xffffa600));
    EXPECT_EQ (c14.accentColour, juce::Colour (0xffff6759));   // excluded, with its linked containers
    EXPECT_EQ (c26.accentColour, juce::Colour (0xffff6759));
    EXPECT_EQ (c16.accentColour, juce::Colour (0xffffa600));
    EXPECT_EQ (c15.accentColour, juce::Colour (0xffffa600));
    EXPECT_FALSE (c26.isVisible());                           // visibility left alone
}

TEST_F (SectionTest, MissingContainersAreSkippedNotThrown)
{
    // Only 14 is registered, so layout and both colour calls must pass over the four absent
    // indices.
    section.items[14] = &c14;
    section.addAndMakeVisible (c14);

    EXPECT_NO_THROW (section.setBounds (0, 0, 300, 300));
    EXPECT_NO_THROW (section.applyColour());
    EXPECT_NO_THROW (section.setColour (juce::Colours::white, {}));
    EXPECT_EQ (c14.accentColour, juce::Colours::white);
}

TEST_F (SectionTest, BackgroundIsAVerticalGradientOfTheColour)
{
    section.setBounds (0, 0, 100, 200);
    juce::Image image (juce::Image::ARGB, 100, 200, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        section.paintEntireComponent (g, false);
    }
    UITest::writePng (image, "section-background");

    const auto colour = juce::Colour (0xffff6759);
    // The tint fades down the section: alpha 54 over black near the top, 3 near the bottom,
    // compared within 3 per channel.
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (50, 1), UITest::over (juce::Colours::black, colour.withAlpha ((juce::uint8) 54)), 3));
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (50, 197), UITest::over (juce::Colours::black, colour.withAlpha ((juce::uint8) 3)), 3));
    EXPECT_EQ (image.getPixelAt (0, 100), juce::Colour (juce::Colours::black)); // the one-pixel border stays clear
}

//==============================================================================
TEST (PageSelectorTest, TabsFillTheComponentInsideAOnePixelBorder)
{
    RecordingDelegate delegate;
    PageSelector selector (&delegate);
    // Inside the one-pixel border 302 x 27 leaves 300 x 25, so three tabs are 100 wide at x = 1,
    // 101 and 201.
    selector.setBounds (0, 0, 302, 27);
    selector.setPages ({ "ONE", "TWO", "THREE" }, 1);

    const auto& buttons = selector.getButtons();
    ASSERT_EQ (buttons.size(), 3u);
    const int xs[] = { 1, 101, 201 };

    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (buttons[i]->getBounds(), juce::Rectangle<int> (xs[i], 1, 100, 25)) << i;
        EXPECT_EQ (buttons[i]->getToggleState(), i == 1) << i;
        EXPECT_EQ (buttons[i]->getRadioGroupId(), 1);
    }

    EXPECT_EQ (buttons[2]->getButtonText(), "THREE");

    auto* lookAndFeel = dynamic_cast<ButtonLookAndFeel*> (&buttons[0]->getLookAndFeel());
    ASSERT_NE (lookAndFeel, nullptr);
    EXPECT_TRUE (lookAndFeel->useCustomColours);
    EXPECT_EQ (lookAndFeel->onTextColour, juce::Colour (0xff1d1d1d));
    EXPECT_EQ (lookAndFeel->offTextColour, juce::Colour (0xffffffff));
    EXPECT_EQ (lookAndFeel->onFillColour, juce::Colour (0xffeee2df));
    EXPECT_EQ (lookAndFeel->offFillColour, juce::Colour (0xff00b8f8));
    EXPECT_FALSE (lookAndFeel->drawOutline);
    EXPECT_TRUE (lookAndFeel->gradientFill);
    EXPECT_TRUE (lookAndFeel->largeText);
    EXPECT_FALSE (lookAndFeel->squareShape);

    // Clicks through the peer: the tab turns on, the others off, the delegate hears the index.
    UITest::EventDriver driver (selector);
    driver.click (driver.centreOf (*buttons[2]));
    // The second click lands on the tab already on and is still reported, so the delegate hears
    // every click, not only changes.
    driver.click (driver.centreOf (*buttons[2]));
    EXPECT_EQ (delegate.selected, (std::vector<int> { 2, 2 }));
    EXPECT_TRUE (buttons[2]->getToggleState());
    EXPECT_FALSE (buttons[1]->getToggleState());
}

TEST (PageSelectorTest, EdgeCases)
{
    PageSelector narrow (nullptr);
    // A width of 1 leaves no room inside the border, so each tab gets width 0; index -1 turns no
    // tab on.
    narrow.setBounds (0, 0, 1, 10);
    narrow.setPages ({ "A", "B" }, -1);

    for (auto& button : narrow.getButtons())
    {
        EXPECT_EQ (button->getWidth(), 0);
        EXPECT_FALSE (button->getToggleState());
    }

    // Without a delegate a click still switches the tabs and reports nothing.
    PageSelector selector (nullptr);
    selector.setBounds (0, 0, 200, 20);
    selector.setPages ({ "A", "B" }, 0);
    UITest::EventDriver driver (selector);
    driver.click (driver.centreOf (*selector.getButtons()[1]));
    EXPECT_TRUE (selector.getButtons()[1]->getToggleState());
    EXPECT_FALSE (selector.getButtons()[0]->getToggleState());

    // Each call appends tabs.
    selector.setPages ({ "C" }, 0);
    // Two tabs from before plus one new makes three.
    EXPECT_EQ (selector.getButtons().size(), 3u);
}
