#pragma once

#include "HostedPlugin.h"
#include "OfflineRenderer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

/** Loads a fresh instance of the built plug-in for every test. */
class PluginFixture : public ::testing::Test
{
protected:
    static juce::File bundle() { return juce::File (juce::String (KALVOR_TEST_BUNDLE)); }

    static std::unique_ptr<HostedPlugin> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::String error;
        auto p = HostedPlugin::load (bundle(), sampleRate, blockSize, error);
        EXPECT_NE (p, nullptr) << error;
        return p;
    }

    void SetUp() override
    {
        plugin = load();
        ASSERT_NE (plugin, nullptr);
        plugin->prepare (48000.0, 512); // as a DAW activates an inserted plug-in
        settle (60);                    // the plug-in's first pushes reach the host
    }

    void TearDown() override { plugin.reset(); }

    juce::AudioPluginInstance& instance() { return plugin->getInstance(); }

    /** Lets the plug-in's timer run a few ticks and its messages reach the host. */
    static void settle (int milliseconds = 150) { HostedPlugin::pumpMessages (milliseconds); }

    float plain (const juce::String& id)
    {
        const auto values = plugin->getPlainValues();
        const auto it = values.find (id);
        EXPECT_NE (it, values.end()) << id;
        return it != values.end() ? it->second : std::nanf ("");
    }

    /** Renders a signal through the plug-in in blocks of the given size. */
    juce::AudioBuffer<float> renderThrough (HostedPlugin& p, const juce::AudioBuffer<float>& in, int blockSize,
                                            const juce::AudioBuffer<float>* sidechain = nullptr)
    {
        OfflineRenderer renderer (p);
        renderer.setBlockSize (blockSize);
        juce::AudioBuffer<float> out;
        renderer.render (in, sidechain, out);
        return out;
    }

    std::unique_ptr<HostedPlugin> plugin;
};

/** Records what the plug-in tells the host about one parameter (from any thread). */
class ParameterRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterRecorder (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterRecorder() override { parameter.removeListener (this); }

    struct Event
    {
        enum Kind { gestureBegin, value, gestureEnd } kind;
        float normalised;
    };

    std::vector<Event> events() const
    {
        const std::scoped_lock lock (mutex);
        return recorded;
    }

    bool sawGestureAroundValue() const
    {
        // begin ... value ... end, in this order
        int stage = 0;
        for (const auto& e : events())
        {
            if (stage == 0 && e.kind == Event::gestureBegin) stage = 1;
            else if (stage == 1 && e.kind == Event::value)   stage = 2;
            else if (stage == 2 && e.kind == Event::gestureEnd) return true;
        }
        return false;
    }

private:
    void parameterValueChanged (int, float v) override        { add ({ Event::value, v }); }
    void parameterGestureChanged (int, bool starting) override { add ({ starting ? Event::gestureBegin : Event::gestureEnd, 0.0f }); }

    void add (Event e)
    {
        const std::scoped_lock lock (mutex);
        recorded.push_back (e);
    }

    juce::AudioProcessorParameter& parameter;
    mutable std::mutex mutex;
    std::vector<Event> recorded;
};

// A state chunk as the plug-in writes one: JUCE's binary wrapper ("VC2!", length) around XML text.
inline juce::MemoryBlock stateChunk (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) xmlText.getNumBytesAsUTF8());
    out << xmlText;
    out.writeByte (0);
    return block;
}
