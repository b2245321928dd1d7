/*
 * Checks how ContainerBuilder turns a numeric container type, a main parameter, further parameters
 * and labels into a UIContainer. The fixture sets a 500 by 500 design scale before each test. It
 * owns a ProcessorFixture that resolves identifiers to the product's entries, and it owns a
 * builder; build() resolves the identifiers and passes them on under the name "name". The table
 * drives one pass over every type, checking the class name, availability, dynamic class and bound
 * parameter, then attaching each container to the processor's state. Further tests cover types
 * outside the range, too-short parameter lists, filter sorting, entry conversions and the knob's
 * display parameter and icon.
 */
#include "UITestSupport.h"

#include "ContainerBuilder.h"
#include "Parameter.h"
#include "ParameterUI.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <cstdlib>

namespace
{
    // One row per container type: the class it must be, and the product's parameters
    // it is given (its own first, then the further ones).
    struct BuilderRow
    {
        // Must equal the row's index in builderTable. The main test checks this with pointer
        // arithmetic, so rows cannot be reordered or skipped.
        int type;
        // Compared both with getClassName and with the demangled dynamic type, so a template class
        // is written with its argument, as in row 8.
        const char* className;
        const char* parameter;
        // Resolved in order through the processor and passed as the builder's further entries.
        // Rows give enough for their type, since too few throw std::out_of_range.
        std::vector<const char*> further;
        // Passed through unchanged; only the waveform knob row gives one, because that type throws
        // without it.
        std::vector<std::string> labels;
        // Compared by pointer with the built container's parameter member; in every row it names
        // the same entry as the main parameter.
        const char* boundParameter;   // the container's own parameter afterwards
    };

    // Holds exactly containerTypeCount rows, types 0 to 32 in order. A new type needs a row at the
    // end, or the size check fails before any row is built.
    const BuilderRow builderTable[] = {
        {  0, "SliderContainer",                    "InputGain",               {}, {}, "InputGain" },
        {  1, "DoubleSliderContainer",              "LowBandFrequency",        { "HighBandFrequency" }, {}, "LowBandFrequency" },
        {  2, "KnobContainer",                      "Knee",                    {}, {}, "Knee" },
        {  3, "WaveformKnobContainer",              "Knee",                    {}, { "waveform" }, "Knee" },
        {  4, "OnOffContainer",                     "LimiterOnOff",            {}, {}, "LimiterOnOff" },
        {  5, "OnOffGroupContainer",                "LowBandMute",             { "MidBandMute" }, {}, "LowBandMute" },
        {  6, "BitFlagsGroupContainer",             "SidechainMode",           {}, {}, "SidechainMode" },
        {  7, "SimpleButtonContainer",              "SidechainListen",         {}, {}, "SidechainListen" },
        {  8, "XYControlContainer<XYControlView>",  "LowBandFrequency",        { "HighBandFrequency" }, {}, "LowBandFrequency" },
        {  9, "StasisXYControlContainer",           "LowBandFrequency",        { "HighBandFrequency", "Knee" }, {}, "LowBandFrequency" },
        { 10, "XYMidiContainer",                    "LowBandFrequency",        { "HighBandFrequency" }, {}, "LowBandFrequency" },
        { 11, "FilterContainer",                    "SidechainLowPassFrequency", { "SidechainLowPassResonance" }, {}, "SidechainLowPassFrequency" },
        { 12, "DoubleFilterContainer",              "SidechainLowPassFrequency",
                       { "SidechainLowPassResonance", "SidechainLowPassState", "SidechainHighPassFrequency",
                         "SidechainHighPassResonance", "SidechainHighPassState" }, {}, "SidechainLowPassFrequency" },
        { 13, "RadioContainer",                     "SidechainMode",           {}, {}, "SidechainMode" },
        { 14, "PeakMeterContainer",                 "SidechainMeter",          {}, {}, "SidechainMeter" },
        { 15, "LEDContainer",                       "SidechainMeter",          {}, {}, "SidechainMeter" },
        { 16, "DropdownListContainer",              "SidechainMode",           {}, {}, "SidechainMode" },
        { 17, "MultiOscilloscopeContainer",         "MultibandCompressorView", {}, {}, "MultibandCompressorView" },
        { 18, "GranulizerViewContainer",            "MultibandCompressorView", {}, {}, "MultibandCompressorView" },
        { 19, "StepSequencerContainer",             "LowBandInput",            { "MidBandInput" }, {}, "LowBandInput" },
        { 20, "CurveSequencerContainer",            "LowBandInput",            { "MidBandInput" }, {}, "LowBandInput" },
        { 21, "WaveshaperViewContainer",            "LimiterOnOff",            {}, {}, "LimiterOnOff" },
        { 22, "PhaserViewContainer",                "LowBandFrequency",        { "HighBandFrequency" }, {}, "LowBandFrequency" },
        { 23, "MutableContainer",                   "SidechainMode",           {}, {}, "SidechainMode" },
        { 24, "ADSRContainer",                      "LowBandAttack",           { "LowBandRelease" }, {}, "LowBandAttack" },
        { 25, "GlimmerViewContainer",               "MultibandCompressorView", {}, {}, "MultibandCompressorView" },
        { 26, "WavetableViewContainer",             "LowBandInput",            { "MidBandInput" }, {}, "LowBandInput" },
        { 27, "TableWaveshaperViewContainer",       "LowBandInput",            { "MidBandInput", "HighBandInput" }, {}, "LowBandInput" },
        { 28, "SimpleCurveContainer",               "LowBandInput",            {}, {}, "LowBandInput" },
        { 29, "CompressorViewContainer",            "LowBandCompressorView",   { "LowBandAboveThreshold", "LowBandBelowThreshold" }, {}, "LowBandCompressorView" },
        { 30, "MultibandCompressorContainer",       "MultibandCompressorView",
                       { "LowBandBelowThreshold", "LowBandAboveThreshold", "LowBandBelowRatio", "LowBandAboveRatio",
                         "MidBandBelowThreshold", "MidBandAboveThreshold", "MidBandBelowRatio", "MidBandAboveRatio",
                         "HighBandBelowThreshold", "HighBandAboveThreshold", "HighBandBelowRatio", "HighBandAboveRatio" },
                       {}, "MultibandCompressorView" },
        { 31, "DoubleCompressorViewContainer",      "LowBandCompressorView",   { "LowBandAboveThreshold", "LowBandBelowThreshold" }, {}, "LowBandCompressorView" },
        { 32, "SampleViewContainer",                "MultibandCompressorView", {}, {}, "MultibandCompressorView" },
    };

    // Gives the most-derived class of the container: typeid on a polymorphic reference names the
    // dynamic type, and __cxa_demangle turns it into source spelling such as
    // XYControlContainer<XYControlView>.
    std::string demangledClassOf (const UIContainer& container)
    {
        int status = 0;
        const auto* mangled = typeid (container).name();
        // __cxa_demangle allocates its result with malloc when given null buffers, so std::free is
        // the deleter.
        std::unique_ptr<char, void (*) (void*)> name (abi::__cxa_demangle (mangled, nullptr, nullptr, &status), std::free);
        // A nonzero status or null result falls back to the mangled name, which then fails the
        // class comparison rather than crashing.
        return status == 0 && name != nullptr ? std::string (name.get()) : std::string (mangled);
    }

    class ContainerBuilderFixture : public testing::Test
    {
    protected:
        // Puts the editor at its design height, opened at 500 and now at 500, before each test.
        // Containers built here then see the same scale whichever test ran before.
        void SetUp() override  { UITest::setDesignScale (500.0f, 500.0f); }

        // Resolves each identifier through the processor, keeping order and duplicates, into the
        // list the builder takes as further entries.
        std::vector<ParameterBase*> entries (const std::vector<const char*>& identifiers) const
        {
            std::vector<ParameterBase*> list;

            for (auto* id : identifiers)
                list.push_back (processor.entry (id));

            return list;
        }

        // Wraps builder.build with a fixed name and an empty final argument, so the tests vary
        // only the type, parameters and labels.
        std::unique_ptr<UIContainer> build (int type, const char* parameter, std::vector<const char*> further = {},
                                            std::vector<std::string> labels = {})
        {
            return builder.build (processor.entry (parameter), "name", type, entries (further), std::move (labels), {});
        }

        // Owns the parameters and the value-tree state. Containers built in a test body are
        // locals, so they are destroyed before this member.
        UITest::ProcessorFixture processor;
        ContainerBuilder builder;
    };
}

TEST_F (ContainerBuilderFixture, EveryTypeBuildsItsOwnClass)
{
    // Ties the table to the vocabulary: a type added to ContainerBuilder without a row fails here.
    ASSERT_EQ (std::size (builderTable), (size_t) containerTypeCount);

    for (const auto& row : builderTable)
    {
        SCOPED_TRACE (std::string ("type ") + std::to_string (row.type) + " " + row.className);
        // &row - builderTable is the row's index, so the row at index 8 must carry type 8.
        ASSERT_EQ (row.type, (int) (&row - builderTable));
        EXPECT_STREQ (ContainerBuilder::getClassName (row.type), row.className);
        // Every type from 0 to containerTypeCount - 1 must report itself available.
        EXPECT_TRUE (ContainerBuilder::isAvailable (row.type));

        auto container = build (row.type, row.parameter, row.further, row.labels);
        ASSERT_NE (container, nullptr);
        EXPECT_EQ (demangledClassOf (*container), row.className);
        // Pointer equality with the entry the processor returns for boundParameter shows that the
        // builder binds that entry itself.
        EXPECT_EQ (container->parameter, processor.entry (row.boundParameter));

        // Bound to the real value-tree state without complaint, then released.
        container->setBounds (0, 0, 200, 150);
        // Attaching after setBounds and then refreshing must not throw. The container is released
        // at the end of the iteration, before the next type is built.
        container->attachToState (processor.getState());
        container->refresh();
    }
}

TEST_F (ContainerBuilderFixture, TypesOutsideTheVocabularyBuildNothing)
{
    // Both -1 and 33, one past the last type, give nullptr rather than throwing, and getClassName
    // returns an empty string for a type it does not know.
    EXPECT_EQ (build (-1, "Knee"), nullptr);
    EXPECT_EQ (build (33, "Knee"), nullptr);
    EXPECT_STREQ (ContainerBuilder::getClassName (33), "");
    EXPECT_FALSE (ContainerBuilder::isAvailable (-1));
}

TEST_F (ContainerBuilderFixture, ShortParameterListsRaiseOutOfRange)
{
    struct ShortCase
    {
        int type;
        size_t given;
    };

    // Each case pairs a type with how many pool identifiers it receives. For all but type 21 that
    // is fewer than its builderTable row supplies; type 9, for example, gets only
    // HighBandFrequency where its row gives two.
    const ShortCase cases[] = { { 1, 0 }, { 8, 0 }, { 10, 0 }, { 11, 0 }, { 22, 0 }, { 26, 0 },
                                { 9, 1 }, { 27, 1 }, { 29, 1 }, { 31, 0 }, { 31, 1 }, { 21, 1 } };
    const std::vector<const char*> pool { "HighBandFrequency", "Knee" };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        // Takes the first c.given identifiers of the pool; the cast keeps the iterator arithmetic
        // signed.
        const std::vector<const char*> further (pool.begin(), pool.begin() + (long) c.given);
        EXPECT_THROW (build (c.type, "LowBandFrequency", further), std::out_of_range);
    }

    EXPECT_THROW (build (3, "Knee"), std::out_of_range);        // the waveform knob needs its icon name
    // Type 21 builds with no further entries although one entry throws above, so its check is not
    // a plain minimum count.
    EXPECT_NO_THROW (build (21, "LimiterOnOff"));                 // none is fine for the waveshaper view
    // More entries than type 28 uses, a display entry among them, do not throw.
    EXPECT_NO_THROW (build (28, "LowBandInput", { "MultibandCompressorView", "Knee" }));
}

// sortFilterParameters reads the main parameter and the further ones into two filter slots of
// frequency, resonance, state and gain. With no decibel parameter given, both gains stay null.
TEST_F (ContainerBuilderFixture, DoubleFilterSortsLowPassFirstWithoutGain)
{
    ContainerBuilder::Arguments arguments;
    arguments.parameter = processor.entry ("SidechainLowPassFrequency");
    arguments.parameters = entries ({ "SidechainLowPassResonance", "SidechainLowPassState", "SidechainHighPassFrequency",
                                      "SidechainHighPassResonance", "SidechainHighPassState" });

    const auto filters = ContainerBuilder::sortFilterParameters (arguments);
    // Filter slots hold Parameter pointers, so they are compared with processor.parameter rather
    // than with the ParameterBase entries.
    EXPECT_EQ (filters.first.frequency, processor.parameter ("SidechainLowPassFrequency"));
    EXPECT_EQ (filters.first.resonance, processor.parameter ("SidechainLowPassResonance"));
    EXPECT_EQ (filters.first.state, processor.parameter ("SidechainLowPassState"));
    EXPECT_EQ (filters.first.gain, nullptr);
    EXPECT_EQ (filters.second.frequency, processor.parameter ("SidechainHighPassFrequency"));
    EXPECT_EQ (filters.second.resonance, processor.parameter ("SidechainHighPassResonance"));
    EXPECT_EQ (filters.second.state, processor.parameter ("SidechainHighPassState"));
    EXPECT_EQ (filters.second.gain, nullptr);

    // Display entries are skipped; a third of a kind replaces the second; other decibels are gains.
    arguments.parameter = processor.entry ("MultibandCompressorView");
    arguments.parameters = entries ({ "LowBandMute", "MidBandMute", "HighBandMute", "Knee" });
    // The three mutes are states: LowBandMute fills the first slot, and MidBandMute the second
    // until HighBandMute takes its place. No parameter supplies a frequency.
    const auto others = ContainerBuilder::sortFilterParameters (arguments);
    EXPECT_EQ (others.first.state, processor.parameter ("LowBandMute"));
    EXPECT_EQ (others.second.state, processor.parameter ("HighBandMute"));
    EXPECT_EQ (others.first.frequency, nullptr);
}

// P returns the entry only for a value parameter, and U only for a display entry; each gives null
// for the other kind. allParameters applies P to the main entry and then to each further one.
TEST_F (ContainerBuilderFixture, ConversionsFollowTheEntryKind)
{
    auto* view = processor.entry ("MultibandCompressorView");
    auto* knee = processor.entry ("Knee");
    EXPECT_EQ (ContainerBuilder::Arguments::P (view), nullptr);
    EXPECT_EQ (ContainerBuilder::Arguments::U (knee), nullptr);
    EXPECT_EQ (ContainerBuilder::Arguments::P (knee), knee);
    EXPECT_EQ (ContainerBuilder::Arguments::U (view), view);

    ContainerBuilder::Arguments arguments;
    arguments.parameter = knee;
    arguments.parameters = { view, knee };
    // Main Knee, then the view as null, then Knee again: three slots in order.
    EXPECT_EQ (arguments.allParameters(), (std::vector<Parameter*> { processor.parameter ("Knee"), nullptr,
                                                                     processor.parameter ("Knee") }));
    // at(2) throws although allParameters has three slots, so at counts only the two further
    // entries.
    EXPECT_THROW (arguments.at (2), std::out_of_range);
}

#include "KnobContainer.h"
#include "MultibandCompressorContainer.h"

// The knob's optional first further entry becomes its displayParameter, which is null when absent.
// The waveform knob takes its first label as the icon name and turns icon drawing on.
TEST_F (ContainerBuilderFixture, KnobTakesItsDisplayParameterFromTheFirstFurtherIndex)
{
    auto plain = build (2, "Knee");
    auto withDisplay = build (2, "Knee", { "LowBandCompressorView" });

    // dynamic_cast to a reference throws std::bad_cast if type 2 did not build a KnobContainer.
    EXPECT_EQ (dynamic_cast<KnobContainer&> (*plain).displayParameter, nullptr);
    EXPECT_EQ (dynamic_cast<KnobContainer&> (*withDisplay).displayParameter, processor.entry ("LowBandCompressorView"));

    auto waveform = build (3, "Knee", {}, { "waveform|sin|sqr" });
    auto& knob = dynamic_cast<KnobContainer&> (*waveform);
    EXPECT_TRUE (knob.lookAndFeel.drawIcon);
    EXPECT_EQ (knob.lookAndFeel.iconName, "waveform|sin|sqr");
    // The waveform knob keeps the rotary drag style of the plain knob.
    EXPECT_EQ (knob.slider->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
}
