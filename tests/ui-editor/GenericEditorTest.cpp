// The generic editor with a small design of its own: two pages, a ready-made container,
// the page selector, the frame rate and the rules' edge cases.

#include "UITestSupport.h"

#include "ContainerBuilder.h"
#include "DropdownListContainer.h"
#include "LinkedParameterEntry.h"
#include "Parameter.h"
#include "DesignScale.h"
#include "Editor.h"
#include "MultibandCompressorParameterList.h"
#include "Page.h"
#include "PageSelector.h"
#include "PluginDesign.h"
#include "Section.h"
#include "UIContainer.h"

#include <gtest/gtest.h>

using Index = MultibandCompressorParameterList::Index;

namespace
{
class ReadyMadeContainer : public UIContainer
{
public:
    ReadyMadeContainer() : UIContainer ("READY") {}
    void attachToState (juce::AudioProcessorValueTreeState&) override { ++attached; }
    int attached = 0;
};

/** Two pages: KNEE on the first, DRY/WET and a ready-made container on the second; one
    any-mode rule without conditions and a switch between KNEE and nothing. */
class TwoPageDesign : public PluginDesign
{
public:
    TwoPageDesign (int rate, ReadyMadeContainer* readyMade)
        : PluginDesign (400, 200, 0.5f, 2.0f), frameRate (rate), ready (readyMade)
    {
        first = std::make_unique<Section> (std::vector<SectionRow> { { { { Index::Knee, 1.0f, 0.0f, 1.0f, {} } }, 1.0f } },
                                           "first", juce::Colour (0xff54bd61), false);
        second = std::make_unique<Section> (std::vector<SectionRow> { { { { Index::DryWet, 1.0f, 0.0f, 1.0f, {} },
                                                                          { Index::BelowCompressorAttackExpander, 1.0f, 0.0f, 1.0f, {} },
                                                                          { Index::SidechainMode, 1.0f, 0.0f, 1.0f, {} } }, 1.0f } },
                                            "second", juce::Colour (0xff00b8f8), false);
        pageOne = std::make_unique<Page> (std::vector<PageEntry> { { first.get(), 1.0f, 0, 1.0f, 0 } }, "ONE");
        pageTwo = std::make_unique<Page> (std::vector<PageEntry> { { second.get(), 1.0f, 0, 1.0f, 0 } }, "TWO");
        rule = std::make_unique<ControlEnableRule> (std::vector<EnableCondition> {}, std::vector<int> { Index::Knee });
        rule->anyCondition = true;
    }

    ~TwoPageDesign() override
    {
        pageOne.reset();
        pageTwo.reset();
    }

    std::vector<Page*> getPages() override                 { return { pageOne.get(), pageTwo.get() }; }
    std::vector<ControlEnableRule*> getEnableRules() override { return { rule.get() }; }
    int getFrameRate() override                            { return frameRate; }

    DesignElementList getElements() override
    {
        DesignElementList list;
        list.emplace (Index::Knee, DesignElement ("KNEE", knobContainer));
        list.emplace (Index::DryWet, DesignElement ("DRY/WET", knobContainer));
        DesignElement readyElement;
        readyElement.container = ready;
        list.emplace (Index::BelowCompressorAttackExpander, readyElement);
        list.emplace (Index::LookAhead, DesignElement ("NOWHERE", knobContainer)); // listed by no section
        list.emplace (Index::InputGain, DesignElement ("BAD", doubleSliderContainer)); // no second parameter

        if (withDropdown)
            list.emplace (Index::SidechainMode, DesignElement ("LINKS", dropdownListContainer));

        return list;
    }

    const int frameRate;
    bool withDropdown = false;
    ReadyMadeContainer* ready;
    std::unique_ptr<Section> first, second;
    std::unique_ptr<Page> pageOne, pageTwo;
    std::unique_ptr<ControlEnableRule> rule;
};

class GenericEditorTest : public testing::Test
{
protected:
    UITest::ProcessorFixture fixture;
    ReadyMadeContainer readyMade;

    std::unique_ptr<Editor> open (int frameRate = 60, bool withDropdown = false)
    {
        auto design = std::make_unique<TwoPageDesign> (frameRate, &readyMade);
        design->withDropdown = withDropdown;
        return std::make_unique<Editor> (fixture.getProcessor(), std::move (design), std::make_unique<ContainerBuilder>());
    }
};
} // namespace

TEST_F (GenericEditorTest, SeveralPagesBringThePageSelector)
{
    auto editor = open();

    EXPECT_EQ (editor->getPageSelector().getParentComponent(), editor.get());
    ASSERT_EQ (editor->getPageSelector().getButtons().size(), 2u);
    EXPECT_EQ (editor->getPageSelector().getButtons()[1]->getButtonText(), "TWO");
    EXPECT_TRUE (editor->getPageSelector().getButtons()[0]->getToggleState());

    // With two pages the selector gets its strip: 25 units of the design height.
    EXPECT_FLOAT_EQ (DesignScale::pageSelectorHeight, 25.0f * DesignScale::designHeight / 360.0f);
    const auto s = (float) editor->getHeight() / DesignScale::designHeight;
    EXPECT_EQ (editor->getPageSelector().getY(), (int) (s * DesignScale::headerHeight));
    EXPECT_EQ (editor->getDesign().pages[0]->getY(), (int) (s * DesignScale::pageSelectorHeight + s * DesignScale::headerHeight));

    auto& pages = editor->getDesign().pages;
    EXPECT_TRUE (pages[0]->isVisible());
    EXPECT_FALSE (pages[1]->isVisible());

    UITest::EventDriver driver (*editor);
    driver.click (driver.centreOf (*editor->getPageSelector().getButtons()[1]));
    EXPECT_FALSE (pages[0]->isVisible());
    EXPECT_TRUE (pages[1]->isVisible());
    EXPECT_EQ (fixture.getProcessor().currentPageIndex, 1);

    // The page survives reopening.
    editor.reset();
    editor = open();
    EXPECT_TRUE (editor->getDesign().pages[1]->isVisible());
    EXPECT_TRUE (editor->getPageSelector().getButtons()[1]->getToggleState());
}

TEST_F (GenericEditorTest, ContainersAreBuiltPlacedAndColouredFromTheDesign)
{
    auto editor = open();

    auto* knee = editor->getContainer (Index::Knee);
    ASSERT_NE (knee, nullptr);
    EXPECT_EQ (knee->getParentComponent(), editor->getDesign().pages[0]->getSections()[0]);
    EXPECT_EQ (knee->accentColour, juce::Colour (0xff54bd61));
    EXPECT_EQ (knee->delegate, editor.get());
    EXPECT_EQ (editor->getDesign().elements.at (Index::Knee).colour, juce::Colour (0xff54bd61));

    // The ready-made container is used as it is, given its parameter and attached once.
    EXPECT_EQ (editor->getContainer (Index::BelowCompressorAttackExpander), &readyMade);
    EXPECT_EQ (readyMade.attached, 1);
    ASSERT_NE (readyMade.parameter, nullptr);
    EXPECT_EQ (readyMade.parameter->index, (int) Index::BelowCompressorAttackExpander);
    EXPECT_EQ (readyMade.accentColour, juce::Colour (0xff00b8f8));

    // A container no section lists exists without a parent; a malformed element builds nothing.
    ASSERT_NE (editor->getContainer (Index::LookAhead), nullptr);
    EXPECT_EQ (editor->getContainer (Index::LookAhead)->getParentComponent(), nullptr);
    EXPECT_EQ (editor->getContainer (Index::InputGain), nullptr);
    EXPECT_EQ (editor->getContainer (Index::OutputGain), nullptr);

    // Closing the editor leaves the ready-made container to its owner, detached.
    editor.reset();
    EXPECT_EQ (readyMade.delegate, nullptr);
    EXPECT_EQ (readyMade.getParentComponent(), nullptr);
}

TEST_F (GenericEditorTest, FrameRateSetsTheTimer)
{
    auto editor = open (60);
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 16);
    editor.reset();

    auto still = open (0);
    EXPECT_FALSE (still->isTimerRunning());
}

TEST_F (GenericEditorTest, RuleWithoutConditionsNeverChangesItsTargets)
{
    auto editor = open();
    auto* knee = editor->getContainer (Index::Knee);
    ASSERT_NE (knee, nullptr);

    // An any-mode rule without conditions would dim its targets, but it is never marked dirty.
    EXPECT_FALSE (knee->inactive);
    fixture.setPlainValue ("Knee", 3.0f);
    editor->timerCallback();
    EXPECT_FALSE (knee->inactive);
}

TEST_F (GenericEditorTest, DropdownItemsTakeTheColoursOfTheParametersTheyStandFor)
{
    // A list parameter whose values stand for other parameters (this product has none, so the
    // test links the sidechain source's three values).
    auto* parameter = fixture.parameter ("SidechainMode");
    ASSERT_NE (parameter, nullptr);
    parameter->linkedParameters = std::make_unique<std::vector<LinkedParameterEntry>> (
        std::vector<LinkedParameterEntry> { { "Knee", nullptr }, { "NoSuchParameter", nullptr }, { "None", nullptr } });

    auto editor = open (60, true);
    auto* dropdown = dynamic_cast<DropdownListContainer*> (editor->getContainer (Index::SidechainMode));
    ASSERT_NE (dropdown, nullptr);
    EXPECT_TRUE (dropdown->itemColours);

    std::vector<juce::Colour> colours;
    for (juce::PopupMenu::MenuItemIterator it (*dropdown->list->getRootMenu()); it.next();)
        colours.push_back (it.getItem().colour);

    // KNEE's section colour, the background colour of a name that is no parameter, and "None".
    EXPECT_EQ (colours, (std::vector<juce::Colour> { juce::Colour (0xff54bd61), juce::Colour (0xffeee2df), juce::Colour (0xff1d1d1d) }));

    editor.reset();
    parameter->linkedParameters.reset();
}

namespace
{
/** Logs what the tick hands over: "now" for the start of the tick, "late" for its end. */
class LoggingEditor : public Editor
{
public:
    LoggingEditor (PluginProcessor& processorToEdit, std::unique_ptr<PluginDesign> designToUse)
        : Editor (processorToEdit, std::move (designToUse), std::make_unique<ContainerBuilder>())
    {
        applyAfterTick ({ Index::Knee, Index::DryWet, Index::Knee, -1, 100000 });
    }

    void handleParameterChange (int index, float value) override
    {
        log.push_back ("now " + juce::String (index) + "=" + juce::String (juce::roundToInt (value)));
    }

    void handleParameterChangeAfterTick (int index, float value) override
    {
        // At the end of the tick: the containers and rules of the same tick are done.
        log.push_back ("late " + juce::String (index) + "=" + juce::String (juce::roundToInt (value))
                       + (getContainer (Index::DryWet)->titleColourDirty ? " before refresh" : ""));
    }

    std::vector<juce::String> log;
};
} // namespace

TEST_F (GenericEditorTest, ChangesAskedForAfterTheTickComeOnceAtItsEndInTheGivenOrder)
{
    LoggingEditor editor (fixture.getProcessor(), std::make_unique<TwoPageDesign> (60, &readyMade));
    editor.getContainer (Index::DryWet)->setInactive (true);

    // Two knee values before the tick: the last counts; the input gain is not asked for.
    fixture.setPlainValue ("Knee", 3.0f);
    fixture.setPlainValue ("DryWet", 50.0f);
    fixture.setPlainValue ("InputGain", -6.0f);
    fixture.setPlainValue ("Knee", 4.0f);
    editor.timerCallback();

    const std::vector<juce::String> expected { "now 0=50", "now 1=-6", "now 6=4", "late 6=4", "late 0=50" };
    EXPECT_EQ (editor.log, expected);

    // Nothing new, nothing handed over; values taken early still wait for the tick's end.
    editor.log.clear();
    editor.timerCallback();
    EXPECT_TRUE (editor.log.empty());

    fixture.setPlainValue ("DryWet", 20.0f);
    editor.takePendingChanges();
    EXPECT_EQ (editor.log, std::vector<juce::String> { "now 0=20" });
    editor.timerCallback();
    EXPECT_EQ (editor.log, (std::vector<juce::String> { "now 0=20", "late 0=20" }));
}
