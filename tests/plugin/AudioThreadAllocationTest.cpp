// The plug-in bundle allocates nothing on the host's audio thread: a host session with a
// sidechain, automation, bypass, a look-ahead change and the sidechain switched off, rendered
// on an audio thread of its own, counts every allocation and free that thread makes inside
// processBlock (AllocationCounter replaces the process's allocation functions).

#include "AllocationCounter.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

juce::File bundle() { return juce::File (juce::String (KALVOR_TEST_BUNDLE)); }

/** Lies in the test executable's own file. */
const int markerInTestExecutable = 0;

/** An address inside the bundle's shared object, which the host has loaded (null if it has not). */
const void* addressInBundleLibrary()
{
    const auto libraries = bundle().getChildFile ("Contents").getChildFile ("x86_64-linux")
                               .findChildFiles (juce::File::findFiles, false, "*.so");

    if (libraries.isEmpty())
        return nullptr;

    auto* handle = dlopen (libraries.getFirst().getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);

    if (handle == nullptr)
        return nullptr;

    auto* entry = dlsym (handle, "GetPluginFactory");
    dlclose (handle);
    return entry;
}

/** A DAW's transport while it plays. The plug-in then takes the host's parameter changes in
    its process call only, on the audio thread, as it does with automation during playback;
    stopped, it takes them at once on the message thread as well. */
class Transport final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setIsPlaying (playing.load());
        position.setBpm (120.0);
        return position;
    }

    std::atomic<bool> playing { true };
};

/** The host's audio thread: renders blocks through the plug-in one after another until it is
    destroyed, each processBlock (or processBlockBypassed) call counted by the current counter. */
class AudioThread
{
public:
    AudioThread (juce::AudioPluginInstance& instanceToUse, int numChannels)
        : instance (instanceToUse), buffer (numChannels, blockSize)
    {
        midi.ensureSize (1024);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    /** From now on the blocks count into this counter. */
    void countInto (AllocationCounter& counter) { current = &counter; }

    void setBypassed (bool shouldBeBypassed) { bypassed = shouldBeBypassed; }

    /** Lets the thread render this many more blocks, running the message loop meanwhile (the
        plug-in's timer and its requests to the host run there). */
    bool renderBlocks (int numBlocks)
    {
        return waitUntil ([target = rendered.load() + numBlocks, this] { return rendered.load() >= target; });
    }

    /** Runs the action once on the audio thread, right after a block and counted with it by the
        counter. */
    bool runOnAudioThread (std::function<void()> action, AllocationCounter& counter)
    {
        probeAction = std::move (action);
        probeCounter = &counter;
        probeDone = false;
        probeRequested = true;
        return waitUntil ([this] { return probeDone.load(); });
    }

private:
    static bool waitUntil (const std::function<bool()>& condition)
    {
        // Only a guard against a hang; the thread renders as fast as it can.
        const auto giveUp = juce::Time::getMillisecondCounter() + 60000;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > giveUp)
                return false;

            HostedPlugin::pumpMessages (2);
        }

        return true;
    }

    void fillInput()
    {
        // A tone in the main bus, another in the sidechain.
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            auto* samples = buffer.getWritePointer (c);
            const auto frequency = c < 2 ? 220.0 : 3000.0;

            for (int i = 0; i < blockSize; ++i)
                samples[i] = (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * frequency
                                                      * (double) (position + i) / sampleRate));
        }

        position += blockSize;
    }

    void run()
    {
        while (running)
        {
            fillInput();

            const auto probing = probeRequested.exchange (false);
            auto* counter = probing ? probeCounter : current.load();

            if (counter != nullptr)
                counter->start();

            if (bypassed)
                instance.processBlockBypassed (buffer, midi);
            else
                instance.processBlock (buffer, midi);

            if (probing)
                probeAction();

            if (counter != nullptr)
                counter->stop();

            ++rendered;
            if (probing)
                probeDone = true;

            // A little breath for the message thread, outside the counted calls.
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    }

    juce::AudioPluginInstance& instance;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    int64_t position = 0;

    std::atomic<AllocationCounter*> current { nullptr };
    std::atomic<bool> bypassed { false }, running { true };
    std::atomic<int> rendered { 0 };

    std::function<void()> probeAction;
    AllocationCounter* probeCounter = nullptr;
    std::atomic<bool> probeRequested { false }, probeDone { false };

    std::thread thread;
};

} // namespace

TEST (AudioThreadAllocation, AHostSessionAllocatesNothingInProcessBlock)
{
    if (! AllocationCounter::canCount)
        GTEST_SKIP() << "a sanitizer owns the allocation functions in this build: nothing can be counted";

    juce::String error;
    auto plugin = HostedPlugin::load (bundle(), sampleRate, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;

    Transport transport;
    plugin->getInstance().setPlayHead (&transport);
    ASSERT_TRUE (plugin->setLayout (2, 2));
    plugin->prepare (sampleRate, blockSize);
    HostedPlugin::pumpMessages (60);

    AllocationCounter firstBlocks, steady, automation, bypass, lookAhead,
                      firstBlocksWithoutSidechain, withoutSidechain, probe;

    // Automation from the message thread while the audio thread renders: one value at a time,
    // each delivered in a process call.
    const auto automate = [&plugin] (AudioThread& audio, std::initializer_list<std::pair<const char*, float>> values)
    {
        for (const auto& [identifier, value] : values)
        {
            EXPECT_TRUE (plugin->setParameter (identifier, value)) << identifier;
            EXPECT_TRUE (audio.renderBlocks (3));
        }
    };

    const auto waitForLatency = [&plugin] (AudioThread& audio, const std::function<bool (int)>& expected)
    {
        for (int block = 0; block < 200; ++block)
        {
            if (expected (plugin->getLatency()))
                return true;

            audio.renderBlocks (1);
        }

        return false;
    };

    {
        AudioThread audio (plugin->getInstance(), 4);

        audio.countInto (firstBlocks);
        ASSERT_TRUE (audio.renderBlocks (10));
        audio.countInto (steady);
        ASSERT_TRUE (audio.renderBlocks (200));

        // On purpose, in a counted block: an allocation in the test's own code, and one in the
        // bundle's (the host's parameter asks the plug-in for a value's text).
        void* deliberate = nullptr;
        auto* parameter = plugin->findParameter ("LowBandAboveThreshold");
        ASSERT_NE (parameter, nullptr);
        ASSERT_TRUE (audio.runOnAudioThread ([&deliberate, parameter]
                                             {
                                                 deliberate = ::operator new (64);
                                                 [[maybe_unused]] const auto text = parameter->getText (0.25f, 32);
                                             },
                                             probe));
        ::operator delete (deliberate);

        audio.countInto (automation);
        automate (audio, { { "LowBandAboveThreshold", -30.0f }, { "MidBandAboveRatio", 4.0f },
                           { "HighBandInput", 6.0f }, { "LowBandFrequency", 400.0f },
                           { "HighBandFrequency", 300.0f }, { "DryWet", 60.0f }, { "Knee", 8.0f },
                           { "SidechainMode", 2.0f }, { "SidechainGain", 6.0f },
                           { "SidechainHighPassState", 1.0f }, { "MidBandSolo", 1.0f },
                           { "LowBandSolo", 1.0f }, { "LimiterOnOff", 1.0f }, { "AttackFactor", 50.0f } });
        ASSERT_TRUE (audio.renderBlocks (50));

        // The changes reached the processor (in process: the transport plays).
        const auto values = plugin->getPlainValues();
        EXPECT_NEAR (values.at ("DryWet"), 60.0f, 0.01f);
        EXPECT_NEAR (values.at ("SidechainMode"), 2.0f, 0.01f);

        audio.countInto (bypass);
        audio.setBypassed (true);
        ASSERT_TRUE (audio.renderBlocks (50));
        automate (audio, { { "OutputGain", -6.0f } });
        audio.setBypassed (false);
        ASSERT_TRUE (audio.renderBlocks (50));

        // The look-ahead changes the latency the host is told of: from a change in process while
        // the transport plays, and from one the plug-in takes at once while it is stopped.
        audio.countInto (lookAhead);
        automate (audio, { { "LookAhead", 2.0f } });
        EXPECT_TRUE (waitForLatency (audio, [] (int latency) { return latency > 0; }));
        const auto longest = plugin->getLatency();

        transport.playing = false;
        ASSERT_TRUE (audio.renderBlocks (5));
        automate (audio, { { "LookAhead", 1.0f } });
        EXPECT_TRUE (waitForLatency (audio, [longest] (int latency) { return latency > 0 && latency < longest; }));
        transport.playing = true;
        automate (audio, { { "LookAhead", 0.0f } });
        EXPECT_TRUE (waitForLatency (audio, [] (int latency) { return latency == 0; }));
        ASSERT_TRUE (audio.renderBlocks (50));
    }

    // The host switches the sidechain bus off between two runs of its audio thread (the plug-in
    // must be inactive for it), prepares the plug-in again and renders on.
    ASSERT_TRUE (plugin->setLayout (2, 0));
    plugin->prepare (sampleRate, blockSize);
    HostedPlugin::pumpMessages (30);

    {
        AudioThread audio (plugin->getInstance(), 2);

        audio.countInto (firstBlocksWithoutSidechain);
        ASSERT_TRUE (audio.renderBlocks (10));
        audio.countInto (withoutSidechain);
        ASSERT_TRUE (audio.renderBlocks (100));
        automate (audio, { { "SidechainMode", 1.0f }, { "MidBandAboveThreshold", -20.0f }, { "LookAhead", 2.0f } });
        audio.setBypassed (true);
        ASSERT_TRUE (audio.renderBlocks (20));
        audio.setBypassed (false);
        ASSERT_TRUE (audio.renderBlocks (100));
    }

    plugin->getInstance().setPlayHead (nullptr);

    // The counter sees an allocation on the audio thread, the bundle's included: the bundle's
    // calls reach the executable's allocation functions.
    EXPECT_TRUE (probe.sawCallFromFileHolding (&markerInTestExecutable)) << probe.describeCalls();
    const auto* inBundle = addressInBundleLibrary();
    ASSERT_NE (inBundle, nullptr);
    EXPECT_TRUE (probe.sawCallFromFileHolding (inBundle)) << probe.describeCalls();

    // JUCE's hosting, compiled into this executable, grows its lists of bus channel pointers in
    // the first block after the plug-in was prepared: the host's own allocations. There every
    // call made from anywhere else counts (the bundle, the libraries it calls, the loader).
    for (const auto* counter : { &firstBlocks, &firstBlocksWithoutSidechain })
        EXPECT_EQ (counter->countCallsOutsideFileHolding (&markerInTestExecutable), 0) << counter->describeCalls();

    // Later nothing at all is allocated or freed, by the host either.
    const std::pair<const AllocationCounter*, const char*> phases[] {
        { &steady, "steady playback with a sidechain" }, { &automation, "automation" },
        { &bypass, "bypass on and off" }, { &lookAhead, "look-ahead changes" },
        { &withoutSidechain, "the sidechain bus switched off" }
    };

    for (const auto& [counter, phase] : phases)
        EXPECT_EQ (counter->getAllocations() + counter->getFrees(), 0) << phase << ":\n" << counter->describeCalls();
}
