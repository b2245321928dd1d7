/*
 * Checks that ContainerBuilder::build turns a container type and a list of further parameter
 * entries into the matching container class, with each entry bound by position. The fixture owns a
 * processor fixture whose entries are looked up by identifier, and entries() turns identifiers
 * into the ParameterBase list that build() takes. Each test downcasts the result, checks where the
 * parameters landed, and for several containers attaches state and refreshes to confirm the built
 * view can run.
 */
#include "ViewTestSupport.h"

#include "ADSRContainer.h"
#include "ContainerBuilder.h"
#include "CurveSequencerContainer.h"
#include "MutableContainer.h"
#include "StepSequencerContainer.h"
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
        // The identifiers' order is kept, which matters because build() assigns further entries by
        // position.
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
    // With no further entries the window's first parameter stays null. With two, they bind in
    // order as first and second, and attachToState then resolves the first one to its host
    // parameter.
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

    // A single further entry is not accepted for this type: build throws std::out_of_range.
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

    // Three entries are given, but the sample view keeps eight slots. Slots 0..2 take the entries
    // in order, slot 3 onward stay null, and hasOutput is expected to be set.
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

TEST_F (ViewBuilderFixture, SequencersEnvelopeAndMutableTakeTheirParameterCounts)
{
    // The product's first 32 host parameters stand in for 16 levels and 16 shapes.
    std::vector<ParameterBase*> hostEntries;
    // Walks entries by index and keeps only those that are Parameter objects, stopping at 32 or
    // when entry() returns null.
    for (int index = 0; hostEntries.size() < 32 && processor.entry (index) != nullptr; ++index)
        if (dynamic_cast<Parameter*> (processor.entry (index)) != nullptr)
            hostEntries.push_back (processor.entry (index));
    ASSERT_EQ (hostEntries.size(), 32u);

    // Entry 0 is the container's own parameter and further holds entries 1..31. For the curve
    // sequencer, levels are therefore hostEntries[0..15] and shapes hostEntries[16..31], so step
    // 3's shape is hostEntries[16 + 3] = 19.
    const std::vector<ParameterBase*> further (hostEntries.begin() + 1, hostEntries.end());

    auto curve = builder.build (hostEntries[0], "Curve", curveSequencerContainer, further, {}, {});
    auto* curveSequencer = dynamic_cast<CurveSequencerContainer*> (curve.get());
    ASSERT_NE (curveSequencer, nullptr);
    // 0.88 with shapes present. With only 15 further entries (16 levels in all) there are no
    // shapes and the ratio is 1.
    EXPECT_FLOAT_EQ (curveSequencer->valueAreaRatio, 0.88f);
    EXPECT_EQ (curveSequencer->steps[3]->shapeParameter, hostEntries[19]);

    const std::vector<ParameterBase*> fifteen (hostEntries.begin() + 1, hostEntries.begin() + 16);
    auto levelsOnly = builder.build (hostEntries[0], "Curve", curveSequencerContainer, fifteen, {}, {});
    EXPECT_FLOAT_EQ (dynamic_cast<CurveSequencerContainer&> (*levelsOnly).valueAreaRatio, 1.0f);

    // The same 15 further entries plus the own parameter give the step sequencer 16 steps, with
    // steps[i] bound to hostEntries[i].
    auto steps = builder.build (hostEntries[0], "Steps", stepSequencerContainer, fifteen, {}, {});
    auto* stepSequencer = dynamic_cast<StepSequencerContainer*> (steps.get());
    ASSERT_NE (stepSequencer, nullptr);
    EXPECT_EQ (stepSequencer->steps.size(), 16u);
    EXPECT_EQ (stepSequencer->steps[15]->parameter, hostEntries[15]);

    // Four further entries plus the own parameter give the envelope five sliders.
    auto envelope = builder.build (hostEntries[0], "Env", adsrContainer,
                                   { hostEntries[1], hostEntries[2], hostEntries[3], hostEntries[4] }, {}, {});
    auto* adsr = dynamic_cast<ADSRContainer*> (envelope.get());
    ASSERT_NE (adsr, nullptr);
    EXPECT_EQ (adsr->sliders.size(), 5u);

    // The own parameter and two further ones make three, and the first further entry drives the
    // scale radio.
    auto mutableBuilt = builder.build (hostEntries[0], "Mode", mutableContainer, { hostEntries[1], hostEntries[2] }, {}, {});
    auto* mutableContainerBuilt = dynamic_cast<MutableContainer*> (mutableBuilt.get());
    ASSERT_NE (mutableContainerBuilt, nullptr);
    EXPECT_EQ (mutableContainerBuilt->parameters.size(), 3u);
    EXPECT_EQ (mutableContainerBuilt->scaleRadio->parameter, hostEntries[1]);

    // All four containers share one processor state. Each is laid out, attached and refreshed
    // once, so a bad binding would show up at run time as well.
    for (auto* c : std::initializer_list<UIContainer*> { curveSequencer, stepSequencer, adsr, mutableContainerBuilt })
    {
        c->setBounds (0, 0, 320, 200);
        c->attachToState (processor.getState());
        c->refresh();
    }
}
