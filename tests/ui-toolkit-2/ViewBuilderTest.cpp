#include "ViewTestSupport.h"

#include "ContainerBuilder.h"
#include "ContainerType.h"
#include "SampleViewContainer.h"
#include "TableWaveshaperViewContainer.h"
#include "WaveshaperViewContainer.h"
#include "WavetableViewContainer.h"

namespace
{
    class ViewBuilderFixture : public testing::Test
    {
    protected:
        std::vector<ParameterBase*> entries (std::initializer_list<const char*> ids)
        {
            std::vector<ParameterBase*> result;
            for (auto* id : ids)
                result.push_back (processor.entry (std::string (id)));
            return result;
        }

        UITest::ProcessorFixture processor;
        ContainerBuilder builder;
    };
}

TEST_F (ViewBuilderFixture, TypesBuildTheirViewsWithTheirParameters)
{
    // Waveshaper view: no extras leave the window unbound, two bind both.
    auto bare = builder.build (processor.entry ("LimiterOnOff"), "Shaper", waveshaperViewContainer, {}, {}, {});
    auto* bareShaper = dynamic_cast<WaveshaperViewContainer*> (bare.get());
    ASSERT_NE (bareShaper, nullptr);
    EXPECT_EQ (bareShaper->window->firstParameter, nullptr);

    auto bound = builder.build (processor.entry ("LimiterOnOff"), "Shaper", waveshaperViewContainer,
                                entries ({ "InputGain", "Knee" }), {}, {});
    auto* boundShaper = dynamic_cast<WaveshaperViewContainer*> (bound.get());
    ASSERT_NE (boundShaper, nullptr);
    EXPECT_EQ (boundShaper->window->firstParameter, processor.parameter ("InputGain"));
    EXPECT_EQ (boundShaper->window->secondParameter, processor.parameter ("Knee"));
    boundShaper->attachToState (processor.getState());
    EXPECT_EQ (boundShaper->window->firstRangedParameter, processor.hostParameter ("InputGain"));

    EXPECT_THROW (builder.build (processor.entry ("LimiterOnOff"), "Shaper", waveshaperViewContainer,
                                 entries ({ "InputGain" }), {}, {}), std::out_of_range);

    auto table = builder.build (processor.entry ("LowBandInput"), "Table", wavetableViewContainer,
                                entries ({ "MidBandInput" }), {}, {});
    auto* wavetable = dynamic_cast<WavetableViewContainer*> (table.get());
    ASSERT_NE (wavetable, nullptr);
    EXPECT_EQ (wavetable->secondParameter, processor.parameter ("MidBandInput"));

    auto shaper = builder.build (processor.entry ("LowBandInput"), "Table", tableWaveshaperViewContainer,
                                 entries ({ "MidBandInput", "LimiterOnOff" }), {}, {});
    auto* tableShaper = dynamic_cast<TableWaveshaperViewContainer*> (shaper.get());
    ASSERT_NE (tableShaper, nullptr);
    EXPECT_EQ (tableShaper->symmetrySwitch->parameter, processor.entry ("LimiterOnOff"));
    tableShaper->attachToState (processor.getState());
    tableShaper->setBounds (0, 0, 300, 200);
    tableShaper->refresh();

    auto sample = builder.build (processor.entry ("MultibandCompressorView"), "Sample", sampleViewContainer,
                                 entries ({ "LimiterOnOff", "InputGain", "Knee" }), {}, {});
    auto* sampleView = dynamic_cast<SampleViewContainer*> (sample.get());
    ASSERT_NE (sampleView, nullptr);
    ASSERT_EQ (sampleView->boundParameters.size(), 8u);
    EXPECT_EQ (sampleView->boundParameters[2], processor.parameter ("Knee"));
    EXPECT_EQ (sampleView->boundParameters[3], nullptr);
    EXPECT_TRUE (sampleView->hasOutput);

    // A short list binds what it has; the missing cursors move nothing.
    sampleView->attachToState (processor.getState());
    sampleView->sampleEndChanged (0.5f);
    sampleView->refresh();
}
