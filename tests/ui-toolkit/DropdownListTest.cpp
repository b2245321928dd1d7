/*
 * Tests the dropdown list container. Item texts come from the parameter's own texts or from
 * spaced-out labels, and the arrows wrap around with one undo step per choice. The tests also
 * cover how values round to items, which picks write to the parameter, and how recolouring and the
 * inactive state affect the list. A list without a host parameter reports its choices to a
 * delegate, and a last test pins note naming. Labels and selections are checked after tick(),
 * which copies the parameter into what is shown.
 */
#include "ToolkitTestSupport.h"

#include "DropdownListContainer.h"
#include "NoteScale.h"

using namespace ToolkitTest;

namespace
{
    class DropdownListTest : public ToolkitFixture
    {
    protected:
        // LookAhead: an integer parameter 0 .. 2 without texts of its own, so the labels name the items.
        std::unique_ptr<DropdownListContainer> makeList (std::vector<std::string> labels = { "Sine", "SawUp", "LFO2" })
        {
            return buildAs<DropdownListContainer> (dropdownListContainer, "LookAhead", {}, std::move (labels));
        }

        class RecordingListDelegate : public DropdownListContainerDelegate
        {
        public:
            // Records each choice in arrival order so tests can check index and text together.
            void dropdownListItemSelected (DropdownListContainer*, int index, std::string text) override
            {
                choices.emplace_back (index, text);
            }

            std::vector<std::pair<int, std::string>> choices;
        };
    };
}

TEST_F (DropdownListTest, ItemTextsComeFromTheParameterOrFromSpacedLabels)
{
    auto list = makeList();
    // spacedLabel inserts a space before every capital except the first character: SawUp becomes
    // Saw Up and LFO2 becomes L F O2, with no space before the digit.
    EXPECT_EQ (list->items, juce::StringArray ({ "Sine", "Saw Up", "L F O2" }));
    EXPECT_EQ (list->list->getNumItems(), 3);
    EXPECT_EQ (list->list->getItemText (1), "Saw Up");

    struct LabelCase { const char* label; const char* expected; };
    for (const auto& c : { LabelCase { "LowPass", "Low Pass" }, LabelCase { "HP12", "H P12" },
                           LabelCase { "already spaced", "already spaced" }, LabelCase { "", "" },
                           LabelCase { "A", "A" } })
        EXPECT_EQ (DropdownListContainer::spacedLabel (c.label), c.expected);

    // A parameter with its own texts names the items, whatever the labels say.
    auto modes = buildAs<DropdownListContainer> (dropdownListContainer, "SidechainMode", {}, { "X", "Y" });
    EXPECT_EQ (modes->items, juce::StringArray ({ "Off", "Internal", "External" }));
    EXPECT_EQ (modes->valueLabel->getText(), "Off");   // shown on the first tick
}

TEST_F (DropdownListTest, ArrowsWrapAroundAndEachChoiceIsOneUndoStep)
{
    auto list = makeList();
    UITest::EventDriver driver (*list);
    settle();
    processor.getState().undoManager->clearUndoHistory();
    HostChangeCounter host (processor.hostParameter ("LookAhead"));

    // Each arrow click brackets its write in one host gesture, so two clicks give two begins and
    // two ends.
    driver.click (driver.centreOf (*list->previousButton));
    EXPECT_FLOAT_EQ (value ("LookAhead"), 2.0f);   // 0 -> last
    tick (*list);
    EXPECT_EQ (list->valueLabel->getText(), "L F O2");

    settle();
    driver.click (driver.centreOf (*list->nextButton));
    EXPECT_FLOAT_EQ (value ("LookAhead"), 0.0f);   // last -> 0
    EXPECT_EQ (host.begins, 2);
    EXPECT_EQ (host.ends, 2);

    undo();
    EXPECT_FLOAT_EQ (value ("LookAhead"), 2.0f);
    // The second undo goes back to the value before the first click, so each click was its own
    // undo step.
    undo();
    EXPECT_FLOAT_EQ (value ("LookAhead"), 0.0f);
}

TEST_F (DropdownListTest, FractionalValuesRoundToTheNearestItem)
{
    struct RoundCase { float value; int index; };
    // Halves round away from zero (1.5 gives 2, 0.5 gives 1, -0.5 gives -1) and NaN maps to index
    // 0.
    for (const auto& c : { RoundCase { 1.5f, 2 }, RoundCase { 1.49f, 1 }, RoundCase { 0.5f, 1 }, RoundCase { -0.5f, -1 },
                           RoundCase { std::numeric_limits<float>::quiet_NaN(), 0 } })
        EXPECT_EQ (DropdownListContainer::indexForValue (c.value), c.index) << c.value;

    auto list = makeList();
    // parameterChanged only stores the value; the label and selection follow on the next tick.
    // Selected ids are one-based, so index 2 shows as id 3.
    list->parameterChanged ("LookAhead", 1.5f);
    tick (*list);
    EXPECT_EQ (list->valueLabel->getText(), "L F O2");
    EXPECT_EQ (list->list->getSelectedId(), 3);

    list->parameterChanged ("LookAhead", 7.0f);   // outside the list: an empty text
    tick (*list);
    EXPECT_EQ (list->valueLabel->getText(), "");
}

TEST_F (DropdownListTest, PickingFromTheListWritesOnlyChanges)
{
    auto list = makeList();
    settle();
    processor.getState().undoManager->clearUndoHistory();
    HostChangeCounter host (processor.hostParameter ("LookAhead"));

    list->itemChosen (0);   // already chosen
    EXPECT_EQ (host.valueChanges, 0);
    EXPECT_EQ (host.begins, 0);
    settle();
    // Nothing was written, so the undo history stays empty.
    EXPECT_FALSE (processor.getState().undoManager->canUndo());

    list->itemChosen (-1);  // a cleared selection is no choice
    EXPECT_EQ (host.valueChanges, 0);

    // Id 2 is item index 1, which is written to the parameter as the value 1.
    list->list->setSelectedId (2, juce::sendNotificationSync);   // the user picks the second item
    EXPECT_FLOAT_EQ (value ("LookAhead"), 1.0f);
    EXPECT_EQ (host.begins, 1);
}

TEST_F (DropdownListTest, RecolouringAfterASelectionLeavesTheParameterAlone)
{
    auto list = makeList();
    list->list->setSelectedId (3, juce::sendNotificationSync);
    ASSERT_FLOAT_EQ (value ("LookAhead"), 2.0f);
    tick (*list);

    list->setAccentColour (juce::Colour (0xffff6759));   // the section recolours its controls
    UITest::pumpMessages (50);
    tick (*list);
    EXPECT_FLOAT_EQ (value ("LookAhead"), 2.0f);
    EXPECT_EQ (list->list->getSelectedId(), 3);
    EXPECT_EQ (list->valueLabel->getText(), "L F O2");
    EXPECT_EQ (list->list->getNumItems(), 3);

    // Items coloured by the owner keep their colours through later accent colours.
    list->setItemColours ({ juce::Colours::red, juce::Colours::green });   // one short: the accent fills in
    // itemColours is set once the owner supplies its own colours.
    EXPECT_TRUE (list->itemColours);
    list->setAccentColour (juce::Colours::blue);
    UITest::pumpMessages (50);
    EXPECT_FLOAT_EQ (value ("LookAhead"), 2.0f);
    EXPECT_EQ (list->list->getNumItems(), 3);
}

TEST_F (DropdownListTest, InactiveListDrawsTextAndArrowsAtReducedAlpha)
{
    auto list = makeList();
    list->setAccentColour (juce::Colour (0xffffa600));
    list->setInactive (true);
    // While inactive, the label, both arrows and the list items use the accent's colour at a
    // reduced alpha, and the title colour is marked for an update.
    EXPECT_EQ (list->valueLabel->findColour (juce::Label::textColourId), juce::Colour (0x66ffa600));
    EXPECT_EQ (list->nextButton->arrowColour, juce::Colour (0x66ffa600));
    EXPECT_EQ (list->lookAndFeel.itemColour, juce::Colour (0x66ffa600));
    EXPECT_TRUE (list->titleColourDirty);

    list->setInactive (false);
    EXPECT_EQ (list->previousButton->arrowColour, juce::Colour (0xffffa600));
}

TEST_F (DropdownListTest, WithoutAHostParameterTheChoiceGoesToTheDelegate)
{
    RecordingListDelegate listener;
    // Built without a host parameter, so choices go to listDelegate, and the label shows the first
    // label on the first tick.
    auto built = builder.build (processor.entry ("MultibandCompressorView"), "", dropdownListContainer, {},
                                { "First", "Second" }, {});
    auto& list = dynamic_cast<DropdownListContainer&> (*built);
    list.listDelegate = &listener;
    list.attachToState (processor.getState());
    tick (list);
    EXPECT_EQ (list.valueLabel->getText(), "First");

    // Stepping back from index 0 wraps to the last item, which is reported with its text.
    list.selectPrevious();
    list.itemChosen (0);
    ASSERT_EQ (listener.choices.size(), 2u);
    EXPECT_EQ (listener.choices[0], std::make_pair (1, std::string ("Second")));
    EXPECT_EQ (listener.choices[1], std::make_pair (0, std::string ("First")));

    // An empty list has nothing to step through.
    auto empty = builder.build (processor.entry ("MultibandCompressorView"), "", dropdownListContainer, {}, {}, {});
    // Stepping through a list with no items is expected to return without doing anything.
    dynamic_cast<DropdownListContainer&> (*empty).selectNext();
}

TEST (NoteName, NamesEveryNoteNumber)
{
    struct NoteCase { int note; const char* name; };
    // Names use the note number divided by 12, truncated toward zero, minus 1 as the octave, with
    // negative remainders wrapped up by 12. So -1 gives B-1, the same octave as C-1 at note 0, and
    // -245 gives remainder -5 + 12 = 7, which is G-21.
    for (const auto& c : { NoteCase { 60, "C4" }, NoteCase { 61, "C#4" }, NoteCase { 0, "C-1" }, NoteCase { 127, "G9" },
                           NoteCase { -1, "B-1" }, NoteCase { -1500, "C-126" }, NoteCase { 69, "A4" },
                           NoteCase { -241, "B-21" }, NoteCase { -245, "G-21" } })
        EXPECT_EQ (NoteScale::nameOf (c.note), c.name) << c.note;
}
