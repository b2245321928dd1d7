// A saved state gives the host back exactly the normalised values it saved, on the message
// thread and off it, and a parameter whose step stays the same is left alone.

#include "MultibandCompressorParameterList.h"
#include "MultibandCompressorProcessor.h"

#include <gtest/gtest.h>

#include <thread>

using Index = MultibandCompressorParameterList::Index;

namespace
{
class StateRestoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
    }

    std::vector<juce::RangedAudioParameter*> hostParameters() const
    {
        std::vector<juce::RangedAudioParameter*> result;

        for (int index = 0; index <= (int) Index::BandSelector; ++index)
            if (auto* p = processor.getHostParameter (index))
                result.push_back (p);

        return result;
    }

    /** What a host reads: every parameter's normalised value. */
    std::vector<float> hostValues() const
    {
        std::vector<float> values;

        for (auto* p : hostParameters())
            values.push_back (p->getValue());

        return values;
    }

    /** Random normalised values for every parameter, as a host's automation or a validator sets them. */
    void setRandomValues (juce::Random& random)
    {
        for (auto* p : hostParameters())
            p->setValueNotifyingHost (random.nextFloat());
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        return chunk;
    }

    void restore (const juce::MemoryBlock& chunk, bool fromAnotherThread)
    {
        if (fromAnotherThread)
            std::thread ([&] { processor.setStateInformation (chunk.getData(), (int) chunk.getSize()); }).join();
        else
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    }

    MultibandCompressorProcessor processor;
};

/** Counts the parameter listener's calls: what reaches the kernel and the modified flag. */
class ListenerCalls : private juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit ListenerCalls (MultibandCompressorProcessor& p) : state (p.getParameters())
    {
        for (auto* parameter : p.getParameters().processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            {
                ids.add (ranged->getParameterID());
                state.addParameterListener (ranged->getParameterID(), this);
            }
    }

    ~ListenerCalls() override
    {
        for (const auto& id : ids)
            state.removeParameterListener (id, this);
    }

    juce::StringArray called;

private:
    void parameterChanged (const juce::String& id, float) override { called.add (id); }

    juce::AudioProcessorValueTreeState& state;
    juce::StringArray ids;
};
} // namespace

TEST_F (StateRestoreTest, EveryParameterReadsBackTheNormalisedValueItWasSavedWith)
{
    for (int seed = 0; seed < 50; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        juce::Random random (seed);

        setRandomValues (random);
        const auto saved = hostValues();
        const auto chunk = save();

        setRandomValues (random);
        restore (chunk, seed % 2 == 1);

        const auto restored = hostValues();
        const auto parameters = hostParameters();

        for (size_t i = 0; i < saved.size(); ++i)
            EXPECT_EQ (restored[i], saved[i]) << parameters[i]->getParameterID();

        // The restored state saves again as it was.
        EXPECT_EQ (save(), chunk);
    }
}

TEST_F (StateRestoreTest, AParameterWhoseStepStaysTheSameIsLeftAlone)
{
    // Saved on their steps; the host then moves each within the same step.
    const struct { Index index; float saved, sameStep; } cases[] = {
        { Index::LimiterOnOff, 0.0f, 0.29f },       // a switch, off
        { Index::LowBandSolo, 0.0f, 0.49f },
        { Index::MidBandMute, 1.0f, 0.71f },        // a switch, on
        { Index::LookAhead, 0.5f, 0.6f },           // a three-way choice, its middle step
        { Index::SidechainMode, 0.0f, 0.2f },
    };

    for (const auto& c : cases)
        processor.getHostParameter (c.index)->setValueNotifyingHost (c.saved);

    processor.getPresetManager().presetModified = false;   // as right after saving a preset
    const auto chunk = save();

    for (const auto& c : cases)
        processor.getHostParameter (c.index)->setValueNotifyingHost (c.sameStep);

    for (const bool fromAnotherThread : { false, true })
    {
        SCOPED_TRACE (fromAnotherThread ? "restored off the message thread" : "restored on the message thread");

        for (const auto& c : cases)
            processor.getHostParameter (c.index)->setValueNotifyingHost (c.sameStep);

        const ListenerCalls calls (processor);
        restore (chunk, fromAnotherThread);

        for (const auto& c : cases)
            EXPECT_EQ (processor.getHostParameter (c.index)->getValue(), c.saved) << (int) c.index;

        EXPECT_TRUE (calls.called.isEmpty()) << calls.called.joinIntoString (", ");
        EXPECT_FALSE (processor.getPresetManager().presetModified.load());
    }
}

TEST_F (StateRestoreTest, HostValuesInTheChunkAreTakenOnlyWhereTheyFitTheirPlainValue)
{
    processor.getHostParameter (Index::LimiterOnOff)->setValueNotifyingHost (0.3f);
    processor.getHostParameter (Index::DryWet)->setValueNotifyingHost (0.25f);
    processor.getHostParameter (Index::LowBandAboveRatio)->setValueNotifyingHost (0.1234f);
    const auto chunk = save();

    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (xml, nullptr);

    // Only values that their plain values do not give back travel beside them.
    juce::StringArray withHostValue;
    for (auto* param : xml->getChildIterator())
        if (param->hasAttribute ("normalised"))
            withHostValue.add (param->getStringAttribute ("id"));
    EXPECT_EQ (withHostValue, juce::StringArray ({ "LimiterOnOff", "LowBandAboveRatio" }));

    // A chunk whose host value belongs to another plain value, or is not a number in 0..1,
    // restores the plain value's own normalised value.
    const struct { const char* normalised; float expected; } cases[] = {
        { "0.3", 0.3f }, { "0.7", 0.0f }, { "1.5", 0.0f }, { "-0.1", 0.0f }, { "nan", 0.0f }, { "1e999999", 0.0f }, { "", 0.0f }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.normalised);
        xml->getChildByAttribute ("id", "LimiterOnOff")->setAttribute ("normalised", c.normalised);
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);

        processor.getHostParameter (Index::LimiterOnOff)->setValueNotifyingHost (0.45f);
        processor.setStateInformation (edited.getData(), (int) edited.getSize());
        EXPECT_EQ (processor.getHostParameter (Index::LimiterOnOff)->getValue(), c.expected);
        EXPECT_EQ (processor.getHostParameter (Index::LowBandAboveRatio)->getValue(), 0.1234f);
    }
}
