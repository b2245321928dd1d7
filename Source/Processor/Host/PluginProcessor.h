#pragma once

#include "QueuedParameterChanges.h"
#include "SettingsFile.h"
#include "StartupWebQuery.h"

#include "BypassCrossfade.h"
#include "DSPKernel.h"
#include "OutputSlotSource.h"
#include "PresetManager.h"
#include "PresetDownloadQueue.h"
#include "PresetManagerDelegate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

/**
    The host-facing processor: owns the DSP kernel, publishes the kernel's
    parameters through an AudioProcessorValueTreeState, owns the preset manager
    (and is its delegate) and the settings file, and pushes the parameter changes
    it makes by itself to the host from a 16 ms timer.

    Threads
    -------
    - Message thread: construction, the timer, randomisation, the editor, the undo
      manager. Destruction may come from another thread (a host tearing down a
      plug-in from its own thread while the plug-in's message thread runs): the
      teardown then holds the message manager's lock, so that no timer or message
      of the plug-in runs while its parts are destroyed.
    - Any thread: parameterChanged (the host may automate from its audio or a
      worker thread); it touches only the kernel's thread-safe setter, atomics and
      the lock-free change queue.
    - The host's state thread (any thread): getStateInformation / setStateInformation.
      Saving reads the parameters' atomic values and never touches the value tree
      or the undo manager; restoring off the message thread sets the parameters at
      once and leaves the value tree (and the undo history) to the message thread.
      Saves and restores are serialised with each other, so a save never sees a
      restore half applied.
    - Audio thread: processBlock and processBlockBypassed (see MidiProcessor /
      EffectProcessor); they never allocate, touch the disk or wait on a lock.
*/
class PluginProcessor : public juce::AudioProcessor,
                        public PresetManagerDelegate,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::Timer,
                        public OutputSlotSource
{
public:
    /** Sub-blocks handed to the kernel are never longer than this. */
    static constexpr int maxSubBlockSize = 4096;

    PluginProcessor (std::unique_ptr<DSPKernel> kernel, std::string productCode,
                     std::unique_ptr<PresetManager> presetManager, const BusesProperties& buses);
    ~PluginProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    /** The host's bypass: the kernel renders on, and its output gives way to the input delayed
        by the latency the plug-in reports, with a short crossfade at each switch (BypassCrossfade). */
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool supportsMPE() const override;
    bool isMidiEffect() const override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    //==============================================================================
    virtual bool wantsMidiNoteListener() const;
    /** Sets random values (one undo step) for the parameters that take part in randomisation. */
    virtual void randomiseParameters();
    /** Hands one MIDI event of the current sub-block to the kernel. Audio thread. */
    virtual void handleMidiMessage (const juce::MidiMessageMetadata& message, int64_t timeOffset);
    /** Renders length samples (at most maxSubBlockSize) of the host buffer from start. Audio thread. */
    virtual void renderSubBlock (juce::AudioBuffer<float>& buffer, int64_t length, int64_t start) = 0;
    virtual void resetKernel();
    /** Adds the kernel's outgoing MIDI to the (emptied) host buffer. Audio thread. */
    virtual void collectOutputMidi (juce::MidiBuffer& midi);

    //==============================================================================
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback() override;

    /** Queues a change the processor makes by itself; nothing happens while queueing is
        off, or when blockingIndex (>= 0) is itself queued (being pushed). */
    void queueParameterChange (int index, float value, int blockingIndex = -1);

    /** The current plain value of a parameter (its host parameter's value, updated at once
        on every change); 0 for a display-only entry. */
    float getParameterValue (int index) const;

    /** True when the kernel's entry at index has exactly this identifier. */
    bool isParameterId (const juce::String& identifier, int index) const;

    /** The host parameter of a parameter index, or null for a display-only entry. */
    juce::RangedAudioParameter* getHostParameter (int index) const;

    /** The parameter index of an identifier, or -1. */
    int getParameterIndex (const juce::String& identifier) const;

    /** The kernel's published values of an index (empty when it publishes none). */
    OutputSlot getOutputSlot (int parameterIndex) const noexcept override;

    //==============================================================================
    // PresetManagerDelegate
    void replaceParameterState (juce::ValueTree newState) override;
    void storeFavourites (const juce::String& favouritesText) override;
    void restoreFavourites() override;
    ParameterList* getParameterList() override;
    juce::ValueTree copyParameterState() override;

    //==============================================================================
    DSPKernel& getKernel() noexcept                     { return *kernel; }
    PresetManager& getPresetManager() noexcept          { return *presetManager; }
    juce::AudioProcessorValueTreeState& getParameters() { return parameters; }
    juce::UndoManager& getUndoManager() noexcept        { return undoManager; }
    const std::string& getProductCode() const noexcept  { return productCode; }

    /** The texts the start-up web query fetched (empty until it answered). Any thread. */
    juce::String getLatestVersionText() const;
    juce::String getMessageText() const;
    void setStartupTexts (const juce::String& latestVersion, const juce::String& message);

    /** The start-up web query's task body: asks for the version and the message
        and stores what it accepted. Runs once, on its own thread. */
    void fetchOnlineInfo();

    /** The queue the preset browser hands pack downloads to. */
    PresetDownloadQueue& getDownloadQueue() noexcept    { return downloadQueue; }

    /** Whether processor-made changes are queued (off while a state is being applied). */
    bool isQueueingEnabled() const noexcept             { return queueingEnabled.load(); }

    /** How many host parameters the layout holds (the kernel's own parameters). */
    int getNumHostParameters() const noexcept           { return (int) ownParameterIndices.size(); }

    //==============================================================================
    // Editor state kept for the processor's lifetime (not saved with the plug-in state).
    int currentPageIndex = 0;
    bool savedEditorSizeValid = false;
    float savedEditorWidth = -1.0f;
    float savedEditorHeight = -1.0f;

    static constexpr const char* stateType = "Parameters";
    static constexpr const char* presetNameProperty = "PresetName";
    static constexpr const char* presetModifiedProperty = "HasPresetBeenModified";
    /** A PARAM's normalised value, saved only where its plain value would not give it back. */
    static constexpr const char* normalisedProperty = "normalised";

    /** Largest state chunk text restored (the plug-in writes about 3 KB); larger chunks are refused. */
    static constexpr int maxStateChunkBytes = 64 * 1024;

protected:
    /** Called by parameterChanged after the kernel and preset flags were updated; the
        product's cross-parameter rules go here. index is the changed parameter's index. */
    virtual void applyParameterRules (int index, float newValue);

    /** Stops the timer for good and waits for a tick in flight; off the message thread it
        also takes the message manager's lock until the processor is gone, so that no timer
        (the processor's, the value-tree state's, the preset manager's) and no message runs
        during the teardown. The most derived class calls it first thing in its destructor. */
    void stopProcessorTimer();

    /** Writes straight into the queue, ignoring blocking (still honours queueingEnabled). */
    void storeQueuedChange (int index, float value);

    /** Held from the start of a teardown off the message thread until the processor is gone
        (see stopProcessorTimer). Declared first: released after every other part. */
    std::unique_ptr<juce::MessageManagerLock> teardownLock;

    /** The kernel; owned for the processor's whole life. Declared before everything else
        that refers to it. */
    const std::unique_ptr<DSPKernel> kernel;

private:
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    /** Renders a host block, processed or bypassed. Audio thread. */
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&, bool bypassed);
    void updateKernelTransport();
    /** Tells the host the latency of the parameters' current values when it differs from the one
        reported. Never on the audio thread (the host's notification allocates). */
    void reportLatency();
    /** True on the plug-in's message thread and on the thread the host prepares the plug-in from. */
    bool mayReportLatencyHere() const;
    juce::ValueTree sanitiseRestoredState (const juce::XmlElement& xml) const;
    /** The parameters' current values as a saved state's tree: plain values, and the host's
        normalised values where they differ from their plain values' own. Any thread; touches
        neither the value-tree state nor the undo manager. */
    juce::ValueTree createStateFromParameters() const;
    /** Restores a sanitised state, on any thread: sets every parameter at once to its saved
        normalised value, as a host's automation would, with no rule queueing a correction, and
        asks the kernel to reset before its next block. Leaves the value tree alone. */
    void applyStateToParameters (const juce::ValueTree& state);
    /** On the message thread, after a restore: the value tree takes the parameters' current
        values and the undo history is cleared. */
    void adoptParameterValuesAsState();

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;

    // Serialises saving, restoring and replacing the state (never taken by the audio thread).
    juce::CriticalSection stateLock;

    // Serialises reporting the latency: the timer, prepareToPlay and parameter changes on the
    // host's set-up thread (never taken by the audio thread).
    juce::CriticalSection latencyLock;
    std::atomic<juce::Thread::ThreadID> setUpThread { nullptr };

    // The host's bypass; audio thread only, after prepareToPlay.
    BypassCrossfade bypass;

    std::vector<int> ownParameterIndices;                         // in declaration order
    std::vector<juce::String> identifiers;                         // per parameter index
    std::vector<juce::RangedAudioParameter*> hostParameters;       // per parameter index (null for display entries)
    std::vector<std::atomic<float>*> rawValues;                    // per parameter index (null for display entries)

    // Per parameter index: the value the parameter listener last saw. The value-tree state
    // calls its listeners the first time a parameter is notified whether or not its value
    // changed, and hosts echo values back; only a value that differs from this one is an edit.
    std::unique_ptr<std::atomic<float>[]> listenedValues;

    const std::unique_ptr<PresetManager> presetManager;
    const std::unique_ptr<SettingsFile> settingsFile;

    std::string productCode;
    mutable juce::SpinLock startupTextLock;
    juce::String latestVersionText, messageText;

    QueuedParameterChanges queuedParameterChanges;
    std::atomic<bool> queueingEnabled { true };

    // The timer starts when the host first prepares the plug-in (until then the host may
    // still be wiring up its side of it on its own thread) and is stopped, with any tick
    // in flight finished, before the processor's parts are destroyed.
    juce::CriticalSection timerLock;
    bool timerStopped = false;

    // The start-up web query and other asynchronous tasks the processor waits for
    // when it is destroyed (the query is cancelled first, so that never hangs).
    std::vector<std::future<void>> pendingTasks;
    StartupWebQuery webQuery;

    // Declared after the preset manager: destroyed (its downloads cancelled) before it.
    PresetDownloadQueue downloadQueue;

    const double midiTimeOrigin;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
