// The processor driven directly, as JUCE's wrappers drive it (the shared test main puts HOME
// in a temporary folder).

#include "MultibandCompressorDSPKernel.h"
#include "MultibandCompressorParameterList.h"
#include "MultibandCompressorProcessor.h"

#include <gtest/gtest.h>


using Index = MultibandCompressorParameterList::Index;

namespace
{
class ProcessorTest : public ::testing::Test
{
protected:
    // The layout is set before prepareToPlay, so preparation sees the channel counts under test;
    // the output bus always copies the main input's set, and a failed setBusesLayout stops the
    // test there.
    void prepare (double rate, int block, int mainChannels = 2, int sideChannels = 2)
    {
        juce::AudioProcessor::BusesLayout layout;
        const auto mainSet = juce::AudioChannelSet::canonicalChannelSet (mainChannels);
        layout.inputBuses.add (mainSet);
        // A side count of zero gives a disabled bus rather than an empty set, which the
        // channel-table test then expects to read as zero channels.
        layout.inputBuses.add (sideChannels > 0 ? juce::AudioChannelSet::canonicalChannelSet (sideChannels)
                                                : juce::AudioChannelSet::disabled());
        layout.outputBuses.add (mainSet);
        ASSERT_TRUE (processor.setBusesLayout (layout));
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
    }

    // Takes a plain value, converts it through the parameter's own range to 0..1 and notifies as
    // host automation would, so it passes through the same path as a host edit.
    void set (int index, float plainValue)
    {
        auto* p = processor.getHostParameter (index);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    // The cast relies on the processor's kernel being a MultibandCompressorDSPKernel, since the
    // tests read its public fields directly.
    MultibandCompressorDSPKernel& kernel() { return static_cast<MultibandCompressorDSPKernel&> (processor.getKernel()); }

    MultibandCompressorProcessor processor;
};

// The fixed seed gives the same samples on every call for a given size; each sample is
// (nextFloat() - 0.5) * 0.8, so it lies in [-0.4, 0.4).
juce::AudioBuffer<float> noise (int channels, int length)
{
    juce::Random random (7);
    juce::AudioBuffer<float> b (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            b.setSample (c, i, (random.nextFloat() - 0.5f) * 0.8f);
    return b;
}
} // namespace

TEST_F (ProcessorTest, SmoothingLengthUsesTheSinglePrecisionConstant)
{
    prepare (44100.0, 512);
    // The kernel's atomic copy and the parameter list's copy must agree.
    EXPECT_EQ (kernel().smoothingLength.load(), 881u);
    EXPECT_EQ (kernel().parameterList->smoothingLength, 881u);

    // Preparing again at another rate must recompute the length rather than keep the first one.
    prepare (48000.0, 512);
    EXPECT_EQ (kernel().smoothingLength.load(), 959u);
}

TEST_F (ProcessorTest, ChannelTablesHoldNullForChannelsABusLacks)
{
    juce::MidiBuffer midi;

    // The cases are mono with no sidechain, stereo with a mono sidechain, and stereo with a stereo
    // sidechain, each re-preparing the same processor.
    for (const auto& [mainChannels, sideChannels] : { std::pair { 1, 0 }, std::pair { 2, 1 }, std::pair { 2, 2 } })
    {
        prepare (48000.0, 256, mainChannels, sideChannels);
        // The buffer spans main plus side channels, for example 2 + 1 = 3 in the second case.
        auto buffer = noise (processor.getTotalNumInputChannels(), 256);
        processor.processBlock (buffer, midi);

        const auto& main = kernel().inputBuses.at (0);
        const auto& side = kernel().inputBuses.at (1);
        EXPECT_EQ (main.numChannels, mainChannels);
        EXPECT_EQ (side.numChannels, sideChannels);

        // Every slot up to maxChannels is checked: slots below the bus's count must point
        // somewhere, and those at or past it must be null.
        for (int c = 0; c < BusChannelPointers::maxChannels; ++c)
        {
            EXPECT_EQ (main.channels[(size_t) c] == nullptr, c >= mainChannels) << c;
            EXPECT_EQ (side.channels[(size_t) c] == nullptr, c >= sideChannels) << c;
        }
    }
}

TEST_F (ProcessorTest, LongBlocksAndNoteCutsRenderLikeShortBlocks)
{
    // The block size is raised to 8192 so the whole input can go through in a single call.
    prepare (48000.0, 8192);
    set (Index::LowBandAboveThreshold, -30.0f);
    set (Index::MidBandAboveThreshold, -30.0f);

    // A second processor with its default layout and the same thresholds renders the identical
    // input in 512-sample pieces, giving the reference.
    MultibandCompressorProcessor other;
    other.setRateAndBufferSizeDetails (48000.0, 8192);
    other.prepareToPlay (48000.0, 8192);
    for (auto index : { (int) Index::LowBandAboveThreshold, (int) Index::MidBandAboveThreshold })
    {
        auto* p = other.getHostParameter (index);
        p->setValueNotifyingHost (p->convertTo0to1 (-30.0f));
    }

    // Four channels match the stereo main plus stereo sidechain of both processors.
    const auto input = noise (4, 8192);

    // One 8192-sample block with note events at 100 and 5000 ...
    auto whole = input;
    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 100);
    notes.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 300);
    notes.addEvent (juce::MidiMessage::noteOff (1, 60), 5000);
    processor.processBlock (whole, notes);
    // After processBlock the MIDI buffer holds the kernel's output, so the three input events must
    // not remain.
    EXPECT_TRUE (notes.isEmpty()) << "the host buffer holds only the kernel's output events";

    // ... against the same samples in 512-sample blocks.
    juce::AudioBuffer<float> pieces (input);
    juce::MidiBuffer none;
    for (int start = 0; start < 8192; start += 512)
    {
        // The view aliases pieces' channel pointers at offset start, so each call writes in place;
        // after the loop pieces holds the block-by-block output.
        juce::AudioBuffer<float> view (pieces.getArrayOfWritePointers(), 4, start, 512);
        other.processBlock (view, none);
    }

    // worst compares the two renders; changed compares against the dry input, proving the
    // compression acted so the match is not met by a pass-through.
    float worst = 0.0f, changed = 0.0f;
    // Only channels 0 and 1, the main output, are compared.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 8192; ++i)
        {
            worst = std::max (worst, std::abs (whole.getSample (c, i) - pieces.getSample (c, i)));
            changed = std::max (changed, std::abs (whole.getSample (c, i) - input.getSample (c, i)));
        }

    EXPECT_GT (changed, 1.0e-2f);
    EXPECT_LE (worst, 1.0e-4f);
}

TEST_F (ProcessorTest, CorrectionsFollowQueueRules)
{
    prepare (48000.0, 512);
    set (Index::LowBandFrequency, 250.0f);
    set (Index::HighBandFrequency, 2500.0f);
    // The tick pushes anything queued by the two edits, so the test starts from crossovers at 250
    // and 2500.
    processor.timerCallback();

    // Moving the high crossover below the low one drags the low one along at the next tick;
    // the low crossover's own change answers nothing (it is blocked while being pushed).
    set (Index::HighBandFrequency, 200.0f);
    const auto high = processor.getParameterValue (Index::HighBandFrequency);
    // Before the tick the low crossover is still above the new high one; nothing has corrected it
    // yet.
    EXPECT_GT (processor.getParameterValue (Index::LowBandFrequency), high);
    processor.timerCallback();
    // The dragged value goes through the host parameter, so it equals the high value rounded
    // through the low parameter's own normalised mapping rather than the raw number.
    EXPECT_FLOAT_EQ (processor.getParameterValue (Index::LowBandFrequency),
                     processor.getHostParameter (Index::LowBandFrequency)->convertFrom0to1 (
                         processor.getHostParameter (Index::LowBandFrequency)->convertTo0to1 (high)));
    EXPECT_FLOAT_EQ (processor.getParameterValue (Index::HighBandFrequency), high);

    // Two corrections of one index before a tick: the later one wins.
    set (Index::LowBandBelowThreshold, -40.0f);
    // Sets the above threshold above the below threshold first, so the later edits are what push
    // the below threshold down.
    set (Index::LowBandAboveThreshold, -20.0f);
    processor.timerCallback();
    set (Index::LowBandAboveThreshold, -45.0f);
    set (Index::LowBandAboveThreshold, -50.0f);
    // Both -45 and -50 would pull the below threshold down; after one tick only the later value is
    // left.
    processor.timerCallback();
    EXPECT_FLOAT_EQ (processor.getParameterValue (Index::LowBandBelowThreshold), -50.0f);
    // The band selector follows the band last edited: the low band gives 0, as the high band gives
    // 2 further down.
    EXPECT_FLOAT_EQ (processor.getParameterValue (Index::BandSelector), 0.0f);
}

TEST_F (ProcessorTest, ReplacingTheStateQueuesNothingAndKeepsInconsistentValues)
{
    prepare (48000.0, 512);
    processor.timerCallback();

    // Sets the mid band's below threshold above its above threshold, a pair that a live edit would
    // correct.
    auto state = processor.copyParameterState();
    for (auto child : state)
    {
        if (child.getProperty ("id") == "MidBandBelowThreshold")
            child.setProperty ("value", -8.0, nullptr);
        if (child.getProperty ("id") == "MidBandAboveThreshold")
            child.setProperty ("value", -20.0, nullptr);
    }

    processor.replaceParameterState (state);
    // Queueing stays enabled, so the kept pair is not explained by queueing being switched off.
    EXPECT_TRUE (processor.isQueueingEnabled());
    EXPECT_TRUE (kernel().resetPending.load());
    // This tick would push any correction the replacement had queued; unchanged values show none
    // was.
    processor.timerCallback();

    EXPECT_FLOAT_EQ (processor.getParameterValue (Index::MidBandBelowThreshold), -8.0f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (Index::MidBandAboveThreshold), -20.0f);
    // Replacing the state leaves no undo step behind.
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST_F (ProcessorTest, RandomisingKeepsTheCrossoversInOrder)
{
    prepare (48000.0, 512);

    for (int round = 0; round < 20; ++round)
    {
        processor.randomiseParameters();
        // Each randomisation is followed by a tick, so any crossover correction it queued is
        // applied before the order is checked.
        processor.timerCallback();
        EXPECT_LE (processor.getParameterValue (Index::LowBandFrequency),
                   processor.getParameterValue (Index::HighBandFrequency));
    }
}

//==============================================================================
// The preset's modified flag: only a new parameter value is an edit.
namespace
{
class PresetModifiedTest : public ProcessorTest
{
protected:
    /** Plays a few blocks and lets the processor's timer push what it queued. */
    void playAndTick (int blocks = 4)
    {
        juce::MidiBuffer midi;

        for (int b = 0; b < blocks; ++b)
        {
            auto buffer = noise (processor.getTotalNumInputChannels(), 512);
            processor.processBlock (buffer, midi);
            processor.timerCallback();
        }
    }

    // Returns the two saved attributes; a chunk that is not XML gives a readable placeholder pair
    // instead of a null dereference, so the comparison fails plainly.
    static std::pair<juce::String, juce::String> savedFlags (juce::AudioProcessor& p)
    {
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());

        if (xml == nullptr)
            return { "<unreadable>", "<unreadable>" };

        return { xml->getStringAttribute ("PresetName"), xml->getStringAttribute ("HasPresetBeenModified") };
    }

    bool modified() { return processor.getPresetManager().presetModified.load(); }
};
} // namespace

TEST_F (PresetModifiedTest, FreshInstanceIsUnmodifiedAfterPrepareBlocksAndTicks)
{
    prepare (48000.0, 512);
    playAndTick();
    EXPECT_FALSE (modified());
    EXPECT_EQ (savedFlags (processor), std::make_pair (juce::String ("INIT"), juce::String ("0")));

    // Every parameter notified with the value it already has (a host's initial sync).
    for (int index = 0; index <= (int) Index::BandSelector; ++index)
        if (auto* p = processor.getHostParameter (index))
            p->setValueNotifyingHost (p->getValue());

    // Notifying each parameter with its own value must leave the flag clear.
    playAndTick();
    EXPECT_FALSE (modified());
}

TEST_F (PresetModifiedTest, OnlyANewValueIsAnEdit)
{
    prepare (48000.0, 512);
    playAndTick();

    // One parameter of each kind: mapped float, linear float, integer, boolean, the band selector.
    // Each with two other values: whichever differs from the value the preset gave it.
    const struct { Index index; float other, orElse; } cases[] = {
        { Index::LowBandFrequency, 400.0f, 500.0f }, { Index::DryWet, 30.0f, 40.0f }, { Index::LookAhead, 2.0f, 1.0f },
        { Index::LimiterOnOff, 1.0f, 0.0f },         { Index::BandSelector, 2.0f, 1.0f } };

    // Alternating between the two presets makes every iteration load a preset other than the
    // current one.
    bool loadDefault = true;

    for (const auto& [index, otherValue, orElse] : cases)
    {
        SCOPED_TRACE ((int) index);

        // A preset load clears the flag (loading the current preset again would not).
        ASSERT_TRUE (processor.getPresetManager().selectPresetByName (loadDefault ? "DEFAULT" : "INIT", true));
        loadDefault = ! loadDefault;
        playAndTick (1);
        ASSERT_FALSE (modified());

        const auto current = processor.getParameterValue (index);
        set (index, current);
        playAndTick (1);
        EXPECT_FALSE (modified()) << "set to the value it has";

        // Picks otherValue unless it lies within 0.5 of the current value; for example LookAhead
        // at 2 gets orElse, 1.
        set (index, std::abs (current - otherValue) > 0.5f ? otherValue : orElse);
        playAndTick (1);
        EXPECT_TRUE (modified()) << "set to another value";
    }
}

TEST_F (PresetModifiedTest, LoadedFactoryPresetsAreUnmodified)
{
    prepare (48000.0, 512);
    auto& manager = processor.getPresetManager();
    int loaded = 0;

    for (auto* preset : manager.getPresets())
    {
        if (preset->source != Preset::factoryArchive)
            continue;

        SCOPED_TRACE (preset->name);
        // If this preset is already current, switching to DEFAULT first makes the load below a
        // real change.
        if (manager.getCurrentPreset() == preset)
        {
            ASSERT_TRUE (manager.selectPresetByName ("DEFAULT", true));
        }

        // Alternating 3 and -3 makes each edit differ from the previous one, so the flag is set
        // before every load.
        set (Index::OutputGain, loaded % 2 == 0 ? 3.0f : -3.0f); // an edit before every load
        ASSERT_TRUE (manager.loadPreset (preset));
        playAndTick (2);
        EXPECT_FALSE (modified());
        EXPECT_EQ (savedFlags (processor), std::make_pair (preset->name, juce::String ("0")));
        ++loaded;
    }

    // The count of factory-archive presets the test expects to have loaded.
    EXPECT_EQ (loaded, 111);
}

TEST_F (PresetModifiedTest, RestoredStateKeepsItsFlagAndValues)
{
    prepare (48000.0, 512);
    playAndTick();
    set (Index::HighBandAboveThreshold, -30.0f); // the band selector follows: 2
    playAndTick();
    ASSERT_FLOAT_EQ (processor.getParameterValue (Index::BandSelector), 2.0f);

    juce::MemoryBlock edited;
    processor.getStateInformation (edited);

    // The same chunk saying "not modified" (as after saving a preset under the current values).
    auto text = juce::AudioProcessor::getXmlFromBinary (edited.getData(), (int) edited.getSize())->toString (
        juce::XmlElement::TextFormat().singleLine());
    // Only the flag attribute changes; the text is parsed back to binary, so both chunks hold
    // identical parameter values.
    text = text.replace ("HasPresetBeenModified=\"1\"", "HasPresetBeenModified=\"0\"");
    juce::MemoryBlock unmodified;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), unmodified);

    for (const auto& [chunk, expected] : { std::pair (edited, "1"), std::pair (unmodified, "0") })
    {
        SCOPED_TRACE (expected);

        // A new instance restored before it is prepared, as a host reopens a project: the value
        // the constructor queued for the host must not overwrite the restored band selector.
        MultibandCompressorProcessor reopened;
        // Restoring before setRateAndBufferSizeDetails and prepareToPlay mirrors a reopened
        // project.
        reopened.setStateInformation (chunk.getData(), (int) chunk.getSize());
        reopened.setRateAndBufferSizeDetails (48000.0, 512);
        reopened.prepareToPlay (48000.0, 512);

        // Four block-and-tick rounds give any value the constructor queued for the host time to be
        // pushed, so a late overwrite would show below.
        for (int tick = 0; tick < 4; ++tick)
        {
            auto buffer = noise (reopened.getTotalNumInputChannels(), 512);
            juce::MidiBuffer midi;
            reopened.processBlock (buffer, midi);
            reopened.timerCallback();
        }

        EXPECT_EQ (savedFlags (reopened).second, expected);
        // Both the band selector and the edited threshold must survive the reopen.
        EXPECT_FLOAT_EQ (reopened.getParameterValue (Index::BandSelector), 2.0f);
        EXPECT_FLOAT_EQ (reopened.getParameterValue (Index::HighBandAboveThreshold), -30.0f);
    }
}
