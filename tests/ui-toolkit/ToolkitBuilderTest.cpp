/*
 * Tests that the builder creates the right container class for the pad and list types, binds the
 * main and further parameters by position, throws when a pad gets too few further parameters, and
 * lets containers that were never attached to state be destroyed.
 */
#include "ToolkitTestSupport.h"

#include "DropdownListContainer.h"
#include "FilterContainer.h"
#include "StasisXYControlContainer.h"
#include "XYControlView.h"
#include "XYMidiContainer.h"

using namespace ToolkitTest;

namespace
{
    class ToolkitBuilderTest : public ToolkitFixture {};

    // True when the built container is of type T or derives from it.
    template <typename T>
    bool isA (const std::unique_ptr<UIContainer>& container)
    {
        return dynamic_cast<const T*> (container.get()) != nullptr;
    }
}

TEST_F (ToolkitBuilderTest, PadAndListTypesBuildTheirClassesWithTheirParameters)
{
    auto plain = build (xyControlContainer, "LowBandInput", { "LowBandOutput" });
    ASSERT_TRUE (isA<XYControlContainer<XYControlView>> (plain));
    auto& pad = dynamic_cast<XYControlContainer<XYControlView>&> (*plain);
    EXPECT_EQ (pad.parameter, processor.entry ("LowBandInput"));
    // X binds the main parameter and Y the first further one.
    EXPECT_EQ (pad.view->xStateParameter, processor.hostParameter ("LowBandInput"));
    EXPECT_EQ (pad.view->yStateParameter, processor.hostParameter ("LowBandOutput"));
    EXPECT_TRUE (pad.hasOutput);

    auto stasis = build (stasisXYControlContainer, "LowBandInput", { "LowBandOutput", "LimiterOnOff" });
    ASSERT_TRUE (isA<StasisXYControlContainer> (stasis));
    auto& stasisView = *dynamic_cast<StasisXYControlContainer&> (*stasis).view;
    // The engage parameter is the second further entry.
    EXPECT_EQ (stasisView.engageParameter, processor.parameter ("LimiterOnOff"));
    // A boolean engage parameter binds (it is no AudioParameterFloat).
    EXPECT_EQ (stasisView.engageStateParameter, processor.hostParameter ("LimiterOnOff"));

    auto midiWithHold = build (xyMidiContainer, "LowBandInput", { "LowBandOutput", "SidechainListen" });
    ASSERT_TRUE (isA<XYMidiContainer> (midiWithHold));
    // A second further entry adds a hold container; with only one entry there is none.
    EXPECT_NE (dynamic_cast<XYMidiContainer&> (*midiWithHold).holdContainer, nullptr);

    auto midiWithoutHold = build (xyMidiContainer, "LowBandInput", { "LowBandOutput" });
    ASSERT_TRUE (isA<XYMidiContainer> (midiWithoutHold));
    EXPECT_EQ (dynamic_cast<XYMidiContainer&> (*midiWithoutHold).holdContainer, nullptr);
    EXPECT_TRUE (midiWithoutHold->hasOutput);

    auto filter = build (filterContainer, "SidechainLowPassFrequency", { "SidechainLowPassResonance" });
    ASSERT_TRUE (isA<FilterContainer> (filter));
    EXPECT_EQ (dynamic_cast<FilterContainer&> (*filter).view->yStateParameter,
               processor.hostParameter ("SidechainLowPassResonance"));

    auto list = build (dropdownListContainer, "SidechainMode");
    ASSERT_TRUE (isA<DropdownListContainer> (list));
    // An integer parameter binds too.
    EXPECT_EQ (dynamic_cast<DropdownListContainer&> (*list).boundParameter, processor.hostParameter ("SidechainMode"));
}

TEST_F (ToolkitBuilderTest, PadsWithTooFewFurtherParametersBuildNothing)
{
    struct Case { int type; std::vector<std::string> further; };
    // Each type here gets fewer further entries than it needs: one for the XY pad, MIDI pad and
    // filter, two for the stasis pad.
    const Case cases[] = {
        { xyControlContainer, {} },
        { stasisXYControlContainer, {} },
        { stasisXYControlContainer, { "LowBandOutput" } },
        { xyMidiContainer, {} },
        { filterContainer, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        // A missing entry must end the build with std::out_of_range instead of returning a
        // container.
        EXPECT_THROW (builder.build (processor.entry ("LowBandInput"), "", c.type, entries (c.further), {}, {}),
                      std::out_of_range);
    }

    // The drop-down list reads no further parameter.
    EXPECT_NO_THROW (builder.build (processor.entry ("SidechainMode"), "", dropdownListContainer, {}, {}, {}));
}

TEST_F (ToolkitBuilderTest, DestroyingUnattachedPadsTouchesNoState)
{
    for (int type : { (int) xyControlContainer, (int) stasisXYControlContainer, (int) xyMidiContainer,
                      (int) filterContainer, (int) dropdownListContainer })
    {
        // The same entries serve every type, including the drop-down list, which reads none of
        // them.
        auto container = builder.build (processor.entry ("LowBandInput"), "", type,
                                        entries ({ "LowBandOutput", "SidechainListen" }), { "A", "B" }, {});
        ASSERT_NE (container, nullptr);
        // The container was never attached to state, so destruction must run without it.
        container.reset();
    }
}
