#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

/** One plug-in instance loaded from a VST3 bundle through JUCE's VST3 hosting,
    the way a DAW loads it: scan the bundle, instantiate the first effect class,
    choose a bus layout, prepare, process, save and restore state.

    Every call is meant for the thread that created the object (the host's
    message thread), except the ones that say otherwise.
*/
class HostedPlugin
{
public:
    /** Loads the plug-in in the given bundle. On failure returns null and fills the error text. */
    static std::unique_ptr<HostedPlugin> load (const juce::File& bundle, double sampleRate, int blockSize,
                                               juce::String& error);

    ~HostedPlugin();

    juce::AudioPluginInstance& getInstance() noexcept       { return *instance; }
    const juce::PluginDescription& getDescription() const   { return description; }

    /** Main bus channel count (1 or 2) and sidechain channel count (0 disables the bus).
        Deactivates the plug-in first, as a host must; prepare again afterwards. */
    bool setLayout (int mainChannels, int sidechainChannels);

    /** Prepares for playback; call again after a layout change. */
    void prepare (double sampleRate, int maximumBlockSize);
    void release();

    /** The host parameter whose name is the identifier (the plug-in names each parameter by its identifier). */
    juce::AudioProcessorParameter* findParameter (const juce::String& identifier) const;

    /** Sets a parameter to a plain value as a host's automation lane would; returns false for an unknown identifier. */
    bool setParameter (const juce::String& identifier, float plainValue);

    /** The plain values of every parameter, by identifier, read from the plug-in's saved state
        (the only place a VST3 host finds plain values). Empty when the state is not readable. */
    std::map<juce::String, float> getPlainValues();

    /** Sets every parameter of the map; returns the identifiers the plug-in does not know. */
    juce::StringArray setParameters (const std::map<juce::String, float>& values);

    /** The plug-in's latency as it reports it now (its audio processor's own answer, which
        follows the look-ahead as soon as the host has set it). */
    int getLatency();

    /** Runs the host's message loop for a while (the plug-in's requests reach the host there). */
    static void pumpMessages (int milliseconds);

    /** The host's whole saved state for the instance (JUCE's VST3 host wraps the plug-in's
        component and controller states in one XML document). */
    juce::MemoryBlock getState();
    void setState (const juce::MemoryBlock& state);

    /** The plug-in's own component state: the bytes its IComponent::getState writes. */
    juce::MemoryBlock getComponentState();

    /** Hands the plug-in exactly these bytes as its component state, as a host restoring a
        project does (whatever they hold). */
    void setComponentState (const juce::MemoryBlock& componentState);

private:
    HostedPlugin (std::unique_ptr<juce::AudioPluginInstance>, juce::PluginDescription);

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::PluginDescription description;
};
