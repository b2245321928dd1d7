// One rule for every control of the toolkit that changes values with the mouse:
// one click or drag is one host gesture per parameter it changes (begun and
// ended once) and exactly one undo step, which brings every value back.

#include "ViewTestSupport.h"

#include "BitFlagsContainer.h"
#include "BitFlagsGroupContainer.h"
#include "ContainerBuilder.h"
#include "CompressorViewContainer.h"
#include "ContainerType.h"
#include "CurveSequencerContainer.h"
#include "DoubleSliderContainer.h"
#include "DoubleCompressorViewContainer.h"
#include "DoubleCompressorWindow.h"
#include "DropdownListContainer.h"
#include "PhaserViewContainer.h"
#include "SampleViewContainer.h"
#include "SimpleCurveContainer.h"
#include "StasisXYControlContainer.h"
#include "StepSequencerContainer.h"
#include "TableWaveshaperViewContainer.h"
#include "WaveshaperViewContainer.h"
#include "WavetableViewContainer.h"
#include "XYControlView.h"
#include "XYMidiContainer.h"

#include <functional>
#include <map>

namespace
{
    using ViewTest::ParameterSpec;

    // Builds the one parameter list every case shares. It holds each identifier any case names,
    // plus "Unrelated", which the test changes before each interaction so that an earlier undo
    // step is already open. Each entry gives name, minimum, maximum, default and, where present, a
    // boolean or integer kind. For example, "End" defaults to 100, its maximum.
    std::vector<ParameterSpec> gestureSpecs()
    {
        std::vector<ParameterSpec> specs {
            { "Unrelated", 0, 10, 0 },
            { "PadX", -50, 50, 0 }, { "PadY", -50, 50, 0 },
            { "MidiX", -50, 50, 0 }, { "MidiY", -50, 50, 0 }, { "Hold", 0, 1, 1, ParameterSpec::boolean },
            { "StasisX", -50, 50, 0 }, { "StasisY", -50, 50, 0 }, { "Engage", 0, 1, 0, ParameterSpec::boolean },
            { "Sweep", 20, 20000, 200 },
            { "CrossoverLow", 20, 20000, 200 }, { "CrossoverHigh", 20, 20000, 5000 },
            { "Curve", -100, 100, 0 },
            { "Choice", 0, 2, 0, ParameterSpec::integer },
            { "Bits", 0, 63, 0 },
            { "ShaperLevel", 0, 100, 50 }, { "ShaperDrive", 0, 10, 2 },
            { "TablePosition", 0, 100, 0 }, { "TablePan", -100, 100, 0 },
            { "ShaperPosition", 0, 100, 0 }, { "ShaperPan", -100, 100, 0 }, { "Symmetry", 0, 1, 0, ParameterSpec::boolean },
            { "Reverse", 0, 1, 0, ParameterSpec::boolean }, { "Gain", -24, 24, 0 }, { "Start", 0, 100, 0 },
            { "End", 0, 100, 100 }, { "LoopStart", 0, 100, 50 }, { "LoopMode", 0, 2, 0, ParameterSpec::integer },
            { "LoopOn", 0, 1, 0, ParameterSpec::integer }, { "Crossfade", 0, 100, 0 }, { "Sample", 0, 1, 0 },
            { "Threshold", -60, 0, -30 }, { "Ratio", 0, 100, 20 },
            { "AboveThreshold", -60, 0, -20 }, { "BelowThreshold", -60, 0, -40 },
        };

        // Step0 to Step3 run from -10 to 10, and each starts at its minimum of -10.
        for (int i = 0; i < 4; ++i)
            specs.push_back ({ "Step" + std::to_string (i), -10, 10, -10 });

        // Level0 to Level15 belong to the curve sequencer: range 0 to 1, each starting at 0.5.
        for (int i = 0; i < 16; ++i)
            specs.push_back ({ "Level" + std::to_string (i), 0, 1, 0.5f });

        // Shape0 to Shape15 are integers from 0 to 4. The footer-click case expects only Shape5 to
        // move.
        for (int i = 0; i < 16; ++i)
            specs.push_back ({ "Shape" + std::to_string (i), 0, 4, 0, ParameterSpec::integer });

        return specs;
    }

    // All cases build their containers against the same layout and its undo manager. Values and
    // history therefore carry from one case to the next, which is why each case clears the history
    // and ends with an undo.
    class GestureRuleTest : public testing::Test
    {
    protected:
        // Looks up the container's own parameter and each further identifier in the layout, then
        // asks the builder for a container of the given type. Only a non-null result is attached
        // to the layout's state, given its bounds and ticked once. A null result is returned as it
        // is, and the test asserts against it.
        std::unique_ptr<UIContainer> build (int type, const std::string& own, const std::vector<std::string>& further,
                                            std::vector<std::string> labels, juce::Rectangle<int> size)
        {
            std::vector<ParameterBase*> entries;

            for (const auto& identifier : further)
                entries.push_back (layout.parameter (identifier));

            auto container = builder.build (layout.parameter (own), "", type, entries, std::move (labels), {});

            if (container != nullptr)
            {
                container->attachToState (layout.getState());
                container->setBounds (size);
                // The tick runs after attaching and sizing, so the interaction meets a container
                // that has already had one update at its final size.
                UITest::tick (*container);
            }

            return container;
        }

        /** Lets the value-tree state write the parameters into its tree at once, where the
            undo manager records them (it otherwise does so on its own timer). */
        void flush()  { layout.getState().copyState(); }

        // Dereferences the state's undo manager, so the layout's state must have one.
        juce::UndoManager& undoManager()  { return *layout.getState().undoManager; }

        // Constructed from gestureSpecs once per test; the identifiers in the cases must all
        // appear there, since build looks them up by name.
        ViewTest::SmallLayout layout { gestureSpecs() };
        ContainerBuilder builder;
    };

    /** A point of a child at fractions of its size, in the driven container's coordinates. */
    juce::Point<float> at (const juce::Component& root, const juce::Component& child, float fx, float fy)
    {
        // Fractions outside 0 to 1 are allowed and give points beyond the child. The crossover
        // case uses 1.2 to drag past the right end.
        return UITest::pointIn (root, child, fx, fy);
    }

    // One row of the table: the control's label for traces, what build needs to make the
    // container, the mouse interaction to run and the identifiers it must change.
    struct GestureCase
    {
        const char* control;
        int type;
        std::string own;
        std::vector<std::string> further;
        std::vector<std::string> labels;
        juce::Rectangle<int> size;
        // Receives the built container and a driver bound to it. Most interactions cast the
        // container to its concrete type to find the child to press.
        std::function<void (UIContainer&, UITest::EventDriver&)> interaction;
        /** Every parameter the interaction changes. */
        std::vector<std::string> changed;
    };
}

// For each case, the test checks three things. Every parameter in changed sees at least one value
// change and exactly one gesture begin and end. The interaction adds exactly one undo step.
// Undoing that step restores each changed value while leaving the earlier "Unrelated" change in
// place.
TEST_F (GestureRuleTest, EveryClickOrDragIsOneGesturePerParameterAndOneUndoStep)
{
    // The curve sequencer's own parameter is the first level; the other levels and the shapes follow.
    std::vector<std::string> curveSequencerFurther;

    // Level0 is the container's own parameter, so further starts at Level1: 15 levels, then 16
    // shapes, 31 entries in all.
    for (int i = 1; i < 16; ++i)
        curveSequencerFurther.push_back ("Level" + std::to_string (i));

    for (int i = 0; i < 16; ++i)
        curveSequencerFurther.push_back ("Shape" + std::to_string (i));

    const GestureCase cases[] = {
        { "XY pad drag", xyControlContainer, "PadX", { "PadY" }, {}, { 0, 0, 240, 200 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              auto& view = *dynamic_cast<XYControlContainer<XYControlView>&> (c).view;
              // The drag goes from the centre to (0.8, 0.3), so both axes move and both PadX and
              // PadY must change.
              d.drag (at (c, view, 0.5f, 0.5f), at (c, view, 0.8f, 0.3f));
          },
          { "PadX", "PadY" } },
        { "XY MIDI pad drag (hold on)", xyMidiContainer, "MidiX", { "MidiY", "Hold" }, {}, { 0, 0, 240, 200 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              auto& view = *dynamic_cast<XYMidiContainer&> (c).view;
              // Hold is passed with its default of 1, but it is not in changed, so its host
              // counter is never checked.
              d.drag (at (c, view, 0.5f, 0.5f), at (c, view, 0.2f, 0.1f));
          },
          { "MidiX", "MidiY" } },
        { "stasis press, move and release", stasisXYControlContainer, "StasisX", { "StasisY", "Engage" }, {}, { 0, 0, 300, 200 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              auto& view = *dynamic_cast<StasisXYControlContainer&> (c).view;
              // Engage is listed as changed, so pressing and releasing must give it its own single
              // gesture alongside the two axes.
              d.drag (at (c, view, 0.5f, 0.5f), at (c, view, 0.75f, 0.2f));
          },
          { "StasisX", "StasisY", "Engage" } },
        { "crossover drag between the thumbs", doubleSliderContainer, "CrossoverLow", { "CrossoverHigh" }, {},
          { 0, 0, 420, 60 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              // Between the thumbs, away from both: the press moves both.
              auto& view = *dynamic_cast<DoubleSliderContainer&> (c).view;
              // The drag moves left by 0.12 of the view's width.
              d.drag (at (c, view, 0.57f, 0.5f), at (c, view, 0.45f, 0.5f));
          },
          { "CrossoverLow", "CrossoverHigh" } },
        { "crossover thumb dragged past the end", doubleSliderContainer, "CrossoverLow", { "CrossoverHigh" }, {},
          { 0, 0, 420, 60 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              auto& view = *dynamic_cast<DoubleSliderContainer&> (c).view;
              // The press starts at the fraction stored in secondPosition and ends at 1.2 of the
              // width. Only CrossoverHigh is expected to change.
              d.drag (at (c, view, view.secondPosition.load(), 0.5f), at (c, view, 1.2f, 0.5f));
          },
          { "CrossoverHigh" } },
        { "phaser drag", phaserViewContainer, "Sweep", { "Sweep" }, {}, { 0, 0, 400, 120 },
          [] (UIContainer&, UITest::EventDriver& d) { d.drag ({ 100.0f, 60.0f }, { 160.0f, 80.0f }); },
          { "Sweep" } },
        { "simple curve drag", simpleCurveContainer, "Curve", {}, {}, { 0, 0, 260, 220 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              auto& view = *dynamic_cast<SimpleCurveContainer&> (c).view;
              const auto from = at (c, view, 0.2f, 0.5f);
              // A purely horizontal drag of 60 pixels, starting at a fifth of the view's width.
              d.drag (from, from + juce::Point<float> (60.0f, 0.0f), 6);
          },
          { "Curve" } },
        { "drop-down arrow click", dropdownListContainer, "Choice", {}, { "A", "B", "C" }, { 0, 0, 220, 70 },
          [] (UIContainer& c, UITest::EventDriver& d) { d.click (d.centreOf (*dynamic_cast<DropdownListContainer&> (c).nextButton)); },
          { "Choice" } },
        { "bit flag click", bitFlagsGroupContainer, "Bits", {}, { "A", "B", "C", "D", "E", "F" }, { 0, 0, 240, 200 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              // Takes the second entry of the group's buttons (index 1) as a BitFlagsContainer and
              // clicks its inner button. The whole flag set lives in the single "Bits" parameter.
              auto& bit = dynamic_cast<BitFlagsContainer&> (*dynamic_cast<BitFlagsGroupContainer&> (c).buttons[1]);
              d.click (d.centreOf (*bit.button));
          },
          { "Bits" } },
        { "waveshaper drag", waveshaperViewContainer, "Sample", { "ShaperLevel", "ShaperDrive" }, {}, { 0, 0, 240, 200 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              // The own parameter "Sample" is not in changed; only level and drive are checked.
              auto& window = *dynamic_cast<WaveshaperViewContainer&> (c).window;
              d.drag (at (c, window, 0.5f, 0.5f), at (c, window, 0.7f, 0.3f));
          },
          { "ShaperLevel", "ShaperDrive" } },
        { "wavetable drag", wavetableViewContainer, "TablePosition", { "TablePan" }, {}, { 0, 0, 300, 200 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              auto& window = *dynamic_cast<WavetableViewContainer&> (c).window;
              d.drag (at (c, window, 0.5f, 0.5f), at (c, window, 0.8f, 0.2f));
          },
          { "TablePosition", "TablePan" } },
        { "table waveshaper drag", tableWaveshaperViewContainer, "ShaperPosition", { "ShaperPan", "Symmetry" }, {},
          { 0, 0, 300, 200 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              // Symmetry is passed but not expected to change, so its gestures are not counted.
              auto& window = *dynamic_cast<TableWaveshaperViewContainer&> (c).window;
              d.drag (at (c, window, 0.5f, 0.5f), at (c, window, 0.8f, 0.2f));
          },
          { "ShaperPosition", "ShaperPan" } },
        { "step sequencer click", stepSequencerContainer, "Step0", { "Step1", "Step2", "Step3" }, {}, { 0, 0, 480, 200 },
          [] (UIContainer& c, UITest::EventDriver& d) { d.click (d.centreOf (*dynamic_cast<StepSequencerContainer&> (c).steps[0])); },
          { "Step0" } },
        { "step sequencer drag", stepSequencerContainer, "Step0", { "Step1", "Step2", "Step3" }, {}, { 0, 0, 480, 200 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              auto& step = *dynamic_cast<StepSequencerContainer&> (c).steps[1];
              // An upward drag inside step 1, from 0.9 to 0.3 of its height. Only Step1 is
              // expected to change, not the step it starts on or any neighbour.
              d.drag (at (c, step, 0.5f, 0.9f), at (c, step, 0.5f, 0.3f), 6);
          },
          { "Step1" } },
        { "curve sequencer drag across three steps", curveSequencerContainer, "Level0",
          curveSequencerFurther,
          {}, { 0, 0, 480, 260 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              auto& grid = *dynamic_cast<CurveSequencerContainer&> (c).grid;
              // An x of 1.5/16 is the middle of the second sixteenth of the grid's width, and
              // 3.5/16 the middle of the fourth. The case expects Level1, Level2 and Level3 to
              // change, each with one gesture, inside one undo step.
              d.drag (at (c, grid, 1.5f / 16.0f, 0.2f), at (c, grid, 3.5f / 16.0f, 0.2f), 12);
          },
          { "Level1", "Level2", "Level3" } },
        { "curve sequencer footer click", curveSequencerContainer, "Level0",
          curveSequencerFurther,
          {}, { 0, 0, 480, 260 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              auto& grid = *dynamic_cast<CurveSequencerContainer&> (c).grid;
              // An x of 5.5/16 is the middle of the sixth sixteenth, and y 0.94 lies near the
              // grid's bottom edge. Only Shape5 is expected to change.
              d.click (at (c, grid, 5.5f / 16.0f, 0.94f));
          },
          { "Shape5" } },
        { "sample start cursor drag", sampleViewContainer, "Sample",
          { "Reverse", "Gain", "Start", "End", "LoopStart", "LoopMode", "LoopOn", "Crossfade" }, {}, { 0, 0, 420, 220 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              // Cursor 0 of the control view is the start cursor; the drag begins at its centre.
              auto& cursor = dynamic_cast<SampleViewContainer&> (c).sampleView->window->controlView->getCursor (0);
              const auto from = d.centreOf (cursor);
              d.drag (from, from + juce::Point<float> (120.0f, 0.0f), 6);
          },
          { "Start" } },
        { "compressor view drag", compressorViewContainer, "Sample", { "Threshold", "Ratio" }, {}, { 0, 0, 240, 240 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              auto& window = *dynamic_cast<CompressorViewContainer&> (c).view;
              // A drag up and to the right must move both Threshold and Ratio in one step.
              d.drag (at (c, window, 0.5f, 0.5f), at (c, window, 0.6f, 0.3f));
          },
          { "Threshold", "Ratio" } },
        { "band curve drag", doubleCompressorViewContainer, "Sample", { "AboveThreshold", "BelowThreshold" }, {}, { 0, 0, 200, 200 },
          [] (UIContainer& c, UITest::EventDriver& d)
          {
              auto& window = *dynamic_cast<DoubleCompressorViewContainer&> (c).window;
              // A purely vertical drag upward is expected to change both thresholds together.
              d.drag (at (c, window, 0.5f, 0.5f), at (c, window, 0.5f, 0.3f));
          },
          { "AboveThreshold", "BelowThreshold" } },
    };

    // Alternates 1, 2, 1 and so on, starting from the default 0. Each case's set therefore really
    // changes the value and records a step.
    float unrelated = 0.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.control);
        // Each case builds a fresh container but reuses the layout. Because the previous case
        // ended with an undo, its interaction's values are already back.
        auto container = build (c.type, c.own, c.further, c.labels, c.size);
        ASSERT_NE (container, nullptr);
        UITest::EventDriver driver (*container);

        // An earlier, separate change leaves its own undo step open; the interaction must not join it.
        undoManager().clearUndoHistory();
        undoManager().beginNewTransaction();
        unrelated = unrelated == 1.0f ? 2.0f : 1.0f;
        layout.set ("Unrelated", unrelated);
        // Without the flush, the unrelated change could reach the undo manager only later. It
        // would then land inside the interaction's step.
        flush();
        const auto stepsBefore = undoManager().getUndoDescriptions().size();

        // Values and counters are taken before the interaction, so the counters see every begin,
        // change and end it causes.
        std::map<std::string, float> before;
        std::vector<std::unique_ptr<UITest::HostChangeCounter>> host;

        for (const auto& identifier : c.changed)
        {
            before[identifier] = layout.plain (identifier);
            host.push_back (std::make_unique<UITest::HostChangeCounter> (layout.host (identifier)));
        }

        c.interaction (*container, driver);
        // Pushes the interaction's changes into the tree, so the step count and the undo below
        // include them.
        flush();

        for (size_t i = 0; i < c.changed.size(); ++i)
        {
            SCOPED_TRACE (c.changed[i]);
            EXPECT_GT (host[i]->valueChanges, 0);
            EXPECT_EQ (host[i]->begins, 1);
            EXPECT_EQ (host[i]->ends, 1);
        }

        // A difference of 0 would mean the interaction joined the unrelated step. A difference of
        // 2 or more would mean one interaction split into several steps.
        EXPECT_EQ (undoManager().getUndoDescriptions().size() - stepsBefore, 1);

        // The one step takes back everything the interaction changed, and nothing before it.
        undoManager().undo();

        // A tolerance of 1e-4 on plain values allows for conversion to and from normalised form.
        for (const auto& [identifier, value] : before)
            EXPECT_NEAR (layout.plain (identifier), value, 1.0e-4f) << identifier;

        // The unrelated change must survive, which proves the undo took back only the
        // interaction's step.
        EXPECT_FLOAT_EQ (layout.plain ("Unrelated"), unrelated);
    }
}
