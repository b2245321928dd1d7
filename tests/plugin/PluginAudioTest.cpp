/*
 * Compares the built plug-in's audio with the DSP kernel driven directly, and checks latency per
 * look-ahead choice, latency compensation while a listener callback is blocked, irregular host
 * block sizes, many sample rates, channel and sidechain layouts, and release and re-prepare
 * cycles. renderWithKernel repeats the processor's set-up order: initial values, rate fields,
 * smoothing length, prepare, then smoothed changes. Its output can therefore be compared with the
 * plug-in's sample for sample. The fixture supplies the shared instance and the helpers load,
 * settle and renderThrough.
 */
#include "PluginFixture.h"

#include "DemoSignal.h"
#include "MultibandCompressorDSPKernel.h"
#include "MultibandCompressorParameterList.h"
#include "Parameter.h"

#include <map>

namespace
{
/** Runs the kernel directly, the way the processor drives it, with the given values. */
juce::AudioBuffer<float> renderWithKernel (const juce::AudioBuffer<float>& input, double rate, int blockSize,
                                           const std::map<juce::String, float>& values,
                                           const std::map<juce::String, float>& changesBeforeFirstBlock)
{
    MultibandCompressorDSPKernel kernel;
    auto& list = *kernel.parameterList;

    // Initial values go in with a ramp length of 0, before prepare, so they take effect at once.
    for (auto* p : list.ownParameters)
        if (const auto it = values.find (juce::String (p->identifier)); it != values.end())
            kernel.setParameter (p->index, it->second, 0);

    const auto channels = input.getNumChannels();
    kernel.numChannels = channels;
    // The rate is rounded through float before use. For 48000 this changes nothing, since 48000 is
    // exact in float.
    kernel.sampleRate = (double) (float) rate;
    kernel.nyquist = (float) (kernel.sampleRate * 0.5);
    kernel.inverseNyquist = 1.0f / kernel.nyquist;
    kernel.smoothingLength = DSPKernel::smoothingLengthFor (kernel.sampleRate);
    list.smoothingLength = kernel.smoothingLength;
    kernel.prepare();

    // Changes made after prepare ramp over smoothingLength samples. This matches edits the host
    // makes just before the first block.
    for (auto* p : list.ownParameters)
        if (const auto it = changesBeforeFirstBlock.find (juce::String (p->identifier)); it != changesBeforeFirstBlock.end())
            kernel.setParameter (p->index, it->second, kernel.smoothingLength);

    // The copy is processed in place, because the input and output bus pointers both point at its
    // channels.
    juce::AudioBuffer<float> io (input);
    // Bus 1 is a silent stereo sidechain, so an external key contributes nothing.
    juce::AudioBuffer<float> side (2, input.getNumSamples());
    side.clear();

    kernel.inputBuses.assign (2, {});
    kernel.outputBuses.assign (1, {});

    // Fixed-size blocks, the last one shorter. For example, 1000 samples in blocks of 512 give one
    // block of 512, then one of 488.
    for (int start = 0; start < io.getNumSamples(); start += blockSize)
    {
        const auto n = std::min (blockSize, io.getNumSamples() - start);

        for (int c = 0; c < channels; ++c)
        {
            kernel.inputBuses[0].channels[(size_t) c] = io.getWritePointer (c);
            kernel.outputBuses[0].channels[(size_t) c] = io.getWritePointer (c);
        }

        for (int c = 0; c < 2; ++c)
            kernel.inputBuses[1].channels[(size_t) c] = side.getWritePointer (c);

        kernel.inputBuses[0].numChannels = channels;
        kernel.outputBuses[0].numChannels = channels;
        kernel.inputBuses[1].numChannels = 2;

        kernel.process ((uint64_t) n, (uint64_t) start, 0);
    }

    return io;
}

// Only the channels and samples both buffers have are compared. Any extra length in the longer
// buffer is ignored.
float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;

    for (int c = 0; c < std::min (a.getNumChannels(), b.getNumChannels()); ++c)
        for (int i = 0; i < std::min (a.getNumSamples(), b.getNumSamples()); ++i)
            worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));

    return worst;
}

// Returns false at the first NaN or infinity.
bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (c, i)))
                return false;
    return true;
}
} // namespace

TEST_F (PluginFixture, OutputEqualsTheKernelsOutputForTheSameInput)
{
    constexpr double rate = 48000.0;
    const auto input = DemoSignal::make (rate, 2, 1.5);

    ASSERT_TRUE (plugin->setLayout (2, 2));
    plugin->prepare (rate, 512);
    const auto values = plugin->getPlainValues();
    ASSERT_EQ (values.size(), 58u);

    // A few settings that make every band work, set by the host just before playback.
    const std::map<juce::String, float> changes { { "LowBandAboveThreshold", -30.0f }, { "MidBandAboveRatio", 6.0f },
                                                  { "HighBandBelowThreshold", -50.0f }, { "OutputGain", 3.0f } };
    for (const auto& [id, v] : changes)
        ASSERT_TRUE (plugin->setParameter (id, v));

    // What the plug-in actually holds after the host's text conversion.
    std::map<juce::String, float> applied;
    const auto after = plugin->getPlainValues();
    for (const auto& [id, v] : changes)
        applied[id] = after.at (id);

    const auto throughPlugin = renderThrough (*plugin, input, 512);
    const auto direct = renderWithKernel (input, rate, 512, values, applied);

    // The plug-in must change the signal by more than 1e-3 yet stay within 1e-6 of the kernel.
    EXPECT_LT (maxDifference (throughPlugin, input), 10.0f); // sanity: something came out
    EXPECT_GT (maxDifference (throughPlugin, input), 1.0e-3f) << "the compressor changed nothing";
    EXPECT_LE (maxDifference (throughPlugin, direct), 1.0e-6f);
}

TEST_F (PluginFixture, LatencyFollowsLookAhead)
{
    plugin->prepare (48000.0, 512);
    juce::AudioBuffer<float> input (2, 2048);
    input.clear();

    // Each look-ahead choice paired with its expected latency at 48 kHz. Choice 0 comes last, so
    // the instance ends with no look-ahead latency.
    const std::pair<float, int> cases[] = { { 1.0f, 96 }, { 2.0f, 239 }, { 0.0f, 0 } };

    for (const auto& [choice, latency] : cases)
    {
        ASSERT_TRUE (plugin->setParameter ("LookAhead", choice));
        // A render and a settle come before each read, so the latency checked is the one reached
        // after processing with the new choice.
        renderThrough (*plugin, input, 512);
        settle (60);
        EXPECT_EQ (plugin->getLatency(), latency) << "LookAhead " << choice;
    }
}

namespace
{
/** Holds the plug-in's message thread: the first time the plug-in pushes a value of the given
    parameter to the host (which it does from its message thread), the host's callback keeps
    that thread until release() or destruction. The host's own edits pass through. */
class MessageThreadHold : private juce::AudioProcessorParameter::Listener
{
public:
    explicit MessageThreadHold (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }

    // Releases before removing the listener, so a thread still waiting in the callback is freed
    // first.
    ~MessageThreadHold() override
    {
        release();
        parameter.removeListener (this);
    }

    // Gives up after 10 seconds and returns false.
    bool waitUntilHeld() { return held.wait (10000); }
    void release()       { released.signal(); }

private:
    void parameterValueChanged (int, float) override
    {
        // Calls on the JUCE message thread pass straight through. Among calls from other threads,
        // exchange lets only the first one block, until release signals.
        if (juce::MessageManager::getInstance()->isThisTheMessageThread() || holding.exchange (true))
            return;

        held.signal();
        released.wait (-1);
    }

    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    std::atomic<bool> holding { false };
    juce::WaitableEvent held, released;
};
} // namespace

TEST_F (PluginFixture, ARenderIsCompensatedByItsOwnLatencyWhileThePluginsMessageThreadIsHeld)
{
    // The plug-in's timer is stuck: a threshold edit makes it push the band selector, and the
    // host keeps the pushing thread.
    MessageThreadHold hold (*plugin->findParameter ("BandSelector"));
    ASSERT_TRUE (plugin->setParameter ("HighBandAboveThreshold", -20.0f));
    ASSERT_TRUE (hold.waitUntilHeld());

    // A look-ahead set just before the render: the latency compensated is the one the audio has.
    ASSERT_TRUE (plugin->setParameter ("LookAhead", 2.0f));
    constexpr int impulseAt = 1000;
    juce::AudioBuffer<float> impulse (2, 8192);
    impulse.clear();
    impulse.setSample (0, impulseAt, 0.5f);
    impulse.setSample (1, impulseAt, 0.5f);

    juce::AudioBuffer<float> out;
    OfflineRenderer renderer (*plugin);
    // The renderer must report 239 samples, the latency of choice 2, even though the thread
    // pushing parameter values is held.
    EXPECT_EQ (renderer.renderCompensated (impulse, nullptr, out), 239);

    int onset = -1;
    for (int i = 0; i < out.getNumSamples() && onset < 0; ++i)
        if (std::abs (out.getSample (0, i)) > 1.0e-4f)
            onset = i;

    EXPECT_EQ (onset, impulseAt);
    hold.release();
}

TEST_F (PluginFixture, HostBlocksOfAnySizeAreRenderedWhole)
{
    constexpr double rate = 48000.0;
    const auto input = DemoSignal::make (rate, 2, 1.0);

    plugin->prepare (rate, 8192);
    ASSERT_TRUE (plugin->setParameter ("LowBandAboveThreshold", -30.0f));
    const auto reference = renderThrough (*plugin, input, 512);

    // The same signal in odd blocks, including empty ones and blocks longer than 4096.
    auto second = load (rate, 8192);
    ASSERT_NE (second, nullptr);
    second->prepare (rate, 8192);
    // Prepared twice in a row; the render must not depend on how often prepare runs.
    second->prepare (rate, 8192);
    ASSERT_TRUE (second->setParameter ("LowBandAboveThreshold", -30.0f));

    OfflineRenderer renderer (*second);
    const int sizes[] = { 0, 8192, 1, 4097, 0, 7, 4096, 333, 5000 };
    // Sizes repeat by index modulo nine. Block 9 gets sizes[0], which is 0, so empty blocks recur
    // throughout the render.
    renderer.setBlockSizeFunction ([&sizes] (int i) { return sizes[(size_t) i % std::size (sizes)]; });
    juce::AudioBuffer<float> varied;
    renderer.render (input, nullptr, varied);

    ASSERT_TRUE (allFinite (varied));
    // A long block rendered only in part would leave stretches of unprocessed input.
    EXPECT_GT (maxDifference (reference, input), 1.0e-2f);
    EXPECT_LE (maxDifference (reference, varied), 1.0e-4f);
}

TEST_F (PluginFixture, RunsAtUsualAndUnusualSampleRates)
{
    for (const double rate : { 22050.0, 44100.0, 88200.0, 96000.0, 192000.0, 384000.0, 11025.0, 37800.0, 100001.0 })
    {
        SCOPED_TRACE (rate);
        auto p = load (rate, 1024);
        ASSERT_NE (p, nullptr);
        ASSERT_TRUE (p->setParameter ("LookAhead", 2.0f));
        ASSERT_TRUE (p->setParameter ("MidBandAboveThreshold", -24.0f));
        p->prepare (rate, 1024);

        const auto input = DemoSignal::make (rate, 2, 0.25);
        const auto out = renderThrough (*p, input, 1000);
        EXPECT_TRUE (allFinite (out));
        // The expected latency is 0.005f times the float-rounded rate, truncated. At 44100 this is
        // 220.49999… so 220; at 11025 it is 55.12… so 55.
        EXPECT_EQ (p->getLatency(), (int) ((double) 0.005f * (double) (float) rate));
    }
}

TEST_F (PluginFixture, MonoStereoAndSidechainLayoutsProcess)
{
    constexpr double rate = 44100.0;

    // Every pairing of mono or stereo main input with 0, 1 or 2 sidechain channels. The
    // external-key mode is set even when there is no sidechain.
    for (int mainChannels : { 1, 2 })
    {
        for (int sideChannels : { 0, 1, 2 })
        {
            SCOPED_TRACE (juce::String (mainChannels) + " main, " + juce::String (sideChannels) + " sidechain");
            auto p = load (rate, 512);
            ASSERT_NE (p, nullptr);
            ASSERT_TRUE (p->setLayout (mainChannels, sideChannels));

            // External key on every band.
            ASSERT_TRUE (p->setParameter ("SidechainMode", 2.0f));
            for (const auto* id : { "LowBandSidechainState", "MidBandSidechainState", "HighBandSidechainState" })
                ASSERT_TRUE (p->setParameter (id, 1.0f));

            p->prepare (rate, 512);
            const auto input = DemoSignal::make (rate, mainChannels, 0.3);
            const auto key = DemoSignal::make (rate, 2, 0.3);
            const auto out = renderThrough (*p, input, 512, &key);

            EXPECT_EQ (out.getNumChannels(), mainChannels);
            EXPECT_TRUE (allFinite (out));
        }
    }
}

// Releases and re-prepares across a mono layout with a different block size. Back in stereo with a
// sidechain, the output must again be finite, stereo and the same length as the first render.
TEST_F (PluginFixture, SuspendResumeAndArrangementChanges)
{
    constexpr double rate = 48000.0;
    const auto stereo = DemoSignal::make (rate, 2, 0.2);
    const auto mono = DemoSignal::make (rate, 1, 0.2);

    plugin->prepare (rate, 512);
    const auto first = renderThrough (*plugin, stereo, 512);

    plugin->release();
    ASSERT_TRUE (plugin->setLayout (1, 0));
    plugin->prepare (rate, 256);
    EXPECT_TRUE (allFinite (renderThrough (*plugin, mono, 256)));

    plugin->release();
    ASSERT_TRUE (plugin->setLayout (2, 2));
    plugin->prepare (rate, 512);
    const auto again = renderThrough (*plugin, stereo, 512);
    EXPECT_TRUE (allFinite (again));
    EXPECT_EQ (again.getNumChannels(), 2);
    EXPECT_EQ (first.getNumSamples(), again.getNumSamples());
}
