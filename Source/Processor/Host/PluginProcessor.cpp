#include "PluginProcessor.h"

#include "NormalisedParameter.h"

#include "Parameter.h"
#include "ParameterList.h"
#include "ParameterTypes.h"
#include "SafeNumber.h"
#include "SafeXmlReader.h"

#include <cmath>
#include <ctime>

static_assert (PluginProcessor::maxSubBlockSize <= (int) BypassCrossfade::maxBlockSize,
               "the bypass keeps a whole sub-block of dry input");

namespace
{
/** Brings a normalised value to the nearest multiple of 0.001, in single precision. */
float toThousandths (float normalised) noexcept
{
    return std::round (normalised / 0.001f) * 0.001f;
}

juce::String textOf (const Parameter& p, float value)
{
    return juce::String (p.valueToText (value));
}
} // namespace

//==============================================================================
PluginProcessor::PluginProcessor (std::unique_ptr<DSPKernel> kernelToUse, std::string code,
                                  std::unique_ptr<PresetManager> manager, const BusesProperties& buses)
    : juce::AudioProcessor (buses),
      kernel (std::move (kernelToUse)),
      parameters (*this, &undoManager, stateType, createParameterLayout()),
      presetManager (std::move (manager)),
      settingsFile (std::make_unique<SettingsFile>()),
      queuedParameterChanges ((int) kernel->parameterList->size()),
      webQuery (juce::String (code)),
      midiTimeOrigin (juce::Time::getMillisecondCounterHiRes() * 10.0)
{
    const auto& list = *kernel->parameterList;
    identifiers.resize (list.size());
    hostParameters.resize (list.size(), nullptr);
    rawValues.resize (list.size(), nullptr);

    for (size_t i = 0; i < list.size(); ++i)
        if (list.entries[i] != nullptr)
            identifiers[i] = juce::String (list.entries[i]->identifier);

    listenedValues = std::make_unique<std::atomic<float>[]> (list.size());

    for (auto* p : list.ownParameters)
    {
        const auto& id = identifiers[(size_t) p->index];
        hostParameters[(size_t) p->index] = parameters.getParameter (id);
        rawValues[(size_t) p->index] = parameters.getRawParameterValue (id);
        listenedValues[(size_t) p->index] = rawValues[(size_t) p->index]->load();
        ownParameterIndices.push_back (p->index);
    }

    for (auto* p : list.ownParameters)
    {
        parameters.addParameterListener (identifiers[(size_t) p->index], this);
        kernel->setParameter (p->index, p->defaultValue, kernel->smoothingLength.load());
    }

    // Until a host prepares the plug-in, the bypass fits the kernel as it was made.
    bypass.prepare (kernel->numChannels, kernel->sampleRate, kernel->getMaximumLatencySamples());

    presetManager->initialise (this, kernel.get(), parameters.copyState());
    productCode = std::move (code);

    // The start-up web query runs as an asynchronous task; its future goes into
    // pendingTasks so that destruction waits for it.
    pendingTasks.push_back (std::async (std::launch::async, [this] { fetchOnlineInfo(); }));
}

PluginProcessor::~PluginProcessor()
{
    stopProcessorTimer();

    for (auto index : ownParameterIndices)
        parameters.removeParameterListener (identifiers[(size_t) index], this);

    webQuery.cancelAndWait();

    for (auto& task : pendingTasks)
        if (task.valid())
            task.wait();

    pendingTasks.clear();
    presetManager->storeFavourites();
}

//==============================================================================
OutputSlot PluginProcessor::getOutputSlot (int parameterIndex) const noexcept
{
    const auto& list = *kernel->parameterList;

    if (parameterIndex < 0 || (size_t) parameterIndex >= list.size() || list.entries[(size_t) parameterIndex] == nullptr)
        return {};

    OutputSlot slot;
    slot.values = kernel->getOutputSlot (parameterIndex);
    slot.count = slot.values != nullptr ? (int) list.entries[(size_t) parameterIndex]->outputValueCount : 0;
    slot.changed = kernel->getChangeFlag (parameterIndex);
    return slot;
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (auto* param : kernel->parameterList->ownParameters)
    {
        const Parameter& p = *param;
        const juce::ParameterID id { juce::String (p.identifier), 1 };
        const juce::String name (p.identifier);

        if (p.type == ParameterType::integer)
        {
            auto toText = [&p] (float plain)
            {
                const auto value = (int) plain;

                if (p.valueToTextCallback != nullptr)
                    return juce::String (p.valueToTextCallback (value));

                return textOf (p, (float) value);
            };

            layout.add (std::make_unique<NormalisedParameter> (
                id, name, (int) p.minimum, (int) p.maximum, (int) p.defaultValue, toText));
        }
        else if (p.type == ParameterType::boolean)
        {
            layout.add (std::make_unique<juce::AudioParameterBool> (id, name, p.defaultValue != 0.0f));
        }
        else
        {
            juce::NormalisableRange<float> range;

            if (p.fromNormalised != nullptr && p.toNormalised != nullptr)
            {
                range = juce::NormalisableRange<float> (
                    p.minimum, p.maximum,
                    [&p] (float start, float end, float normalised)
                    {
                        auto value = toThousandths (normalised);
                        p.fromNormalised (start, end, &value, 1);
                        return value;
                    },
                    [&p] (float start, float end, float plain)
                    {
                        auto value = plain;
                        p.toNormalised (start, end, &value, 1);
                        return toThousandths (value);
                    });
            }
            else
            {
                range = juce::NormalisableRange<float> (p.minimum, p.maximum, 0.0f, 1.0f, false);
            }

            layout.add (std::make_unique<NormalisedParameter> (id, name, range, p.defaultValue,
                                                               [&p] (float value) { return textOf (p, value); }));
        }
    }

    return layout;
}

//==============================================================================
const juce::String PluginProcessor::getName() const         { return "KALVOR Multiband Compressor"; }
void PluginProcessor::releaseResources()                    {}
double PluginProcessor::getTailLengthSeconds() const        { return 0.0; }
bool PluginProcessor::acceptsMidi() const                   { return false; }
bool PluginProcessor::producesMidi() const                  { return false; }
bool PluginProcessor::supportsMPE() const                   { return false; }
bool PluginProcessor::isMidiEffect() const                  { return false; }
bool PluginProcessor::hasEditor() const                     { return false; }
int PluginProcessor::getNumPrograms()                       { return 1; }
int PluginProcessor::getCurrentProgram()                    { return 0; }
void PluginProcessor::setCurrentProgram (int)               {}
const juce::String PluginProcessor::getProgramName (int)    { return "None"; }
void PluginProcessor::changeProgramName (int, const juce::String&) {}
bool PluginProcessor::wantsMidiNoteListener() const         { return false; }

//==============================================================================
void PluginProcessor::prepareToPlay (double sampleRate, int)
{
    auto* output = getBus (false, 0);
    const auto channels = output != nullptr && output->isEnabled() ? output->getNumberOfChannels() : 0;

    kernel->randomGenerator.setSeed ((uint32_t) std::time (nullptr));

    // The kernel holds the rate in single precision.
    const auto rate = (double) (float) sampleRate;
    kernel->numChannels = channels;
    kernel->sampleRate = rate;

    const auto nyquist = (float) (rate * 0.5);

    if (nyquist != kernel->nyquist)
    {
        kernel->nyquist = nyquist;
        kernel->inverseNyquist = 1.0f / nyquist;
    }

    const auto smoothing = DSPKernel::smoothingLengthFor (rate);
    kernel->smoothingLength = smoothing;
    kernel->parameterList->smoothingLength = smoothing;

    kernel->prepare();
    bypass.prepare (channels, rate, kernel->getMaximumLatencySamples());

    // Hosts prepare a plug-in from their message thread (the VST3 rules say so); parameter
    // changes on that thread report the latency at once (see parameterChanged).
    setUpThread = juce::Thread::getCurrentThreadId();
    reportLatency();

    // The 16 ms timer that pushes the processor's own changes to the host. It starts here,
    // once the host is set up: JUCE's wrappers may run it on a message thread of their own,
    // beside the host's thread that is still constructing and connecting the plug-in.
    if (! isTimerRunning())
    {
        const juce::ScopedLock lock (timerLock);

        if (! timerStopped && ! isTimerRunning())
            startTimer (16);
    }
}

void PluginProcessor::stopProcessorTimer()
{
    // A host may tear the plug-in down from a thread of its own while the plug-in's message
    // thread runs its timers. Holding the message manager's lock from here until the processor
    // is gone keeps every timer and message of the plug-in out of the teardown.
    if (teardownLock == nullptr)
        if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
            messageManager != nullptr && ! messageManager->isThisTheMessageThread())
            teardownLock = std::make_unique<juce::MessageManagerLock>();

    {
        const juce::ScopedLock lock (timerLock); // waits for a tick in flight
        timerStopped = true;
    }

    stopTimer();
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderBlock (buffer, midi, false);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderBlock (buffer, midi, true);
}

void PluginProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed)
{
    const juce::ScopedNoDenormals noDenormals;

    // Only raises a flag; the reload itself runs on the message thread.
    presetManager->finishPendingPackLoads();
    updateKernelTransport();

    const auto numSamples = (int64_t) buffer.getNumSamples();
    const auto timeOffset = (int64_t) (juce::Time::getMillisecondCounterHiRes() * 10.0 - midiTimeOrigin);

    // The kernel renders whether or not the host bypasses the plug-in: when the bypass ends,
    // what it plays follows from the present input, and the crossfade has both signals.
    bypass.setBypassed (bypassed);
    const auto mainChannels = juce::jmin (getMainBusNumInputChannels(), getMainBusNumOutputChannels(),
                                          buffer.getNumChannels());

    const auto renderRange = [this, &buffer, mainChannels] (int64_t start, int64_t end)
    {
        // Long stretches go to the kernel in pieces of at most maxSubBlockSize samples.
        for (auto position = start; position < end; position += maxSubBlockSize)
        {
            const auto length = std::min<int64_t> (maxSubBlockSize, end - position);
            bypass.keepDry (buffer.getArrayOfReadPointers(), mainChannels, (uint64_t) position, (uint64_t) length);
            renderSubBlock (buffer, length, position);
            bypass.mix (buffer.getArrayOfWritePointers(), mainChannels, (uint64_t) position, (uint64_t) length,
                        kernel->getLatencySamples());
        }
    };

    // Sub-blocks are cut at note events: every event is handed to the kernel before the
    // sub-block it belongs to is rendered; other events travel with their sub-block.
    int64_t subBlockStart = 0;

    for (const auto event : midi)
    {
        const auto* data = event.data;
        const auto status = event.numBytes > 0 ? (data[0] & 0xf0) : 0;
        const auto isNote = status == 0x90 || status == 0x80;
        const auto position = juce::jlimit<int64_t> (0, numSamples, event.samplePosition);

        if (isNote && position != subBlockStart)
        {
            renderRange (subBlockStart, position);
            subBlockStart = position;
        }

        handleMidiMessage (event, timeOffset);
    }

    renderRange (subBlockStart, numSamples);

    midi.clear();
    collectOutputMidi (midi);
}

void PluginProcessor::updateKernelTransport()
{
    auto* hostPlayHead = getPlayHead();

    if (hostPlayHead == nullptr)
        return;

    const auto position = hostPlayHead->getPosition();

    if (! position.hasValue())
        return;

    if (const auto bpm = position->getBpm())
        kernel->tempo = *bpm;

    if (const auto ppq = position->getPpqPosition())
        kernel->ppqPosition = *ppq;

    if (const auto signature = position->getTimeSignature())
    {
        kernel->timeSignatureDenominator = signature->denominator;
        kernel->timeSignatureNumerator = (double) signature->numerator;
    }

    kernel->isPlaying = position->getIsPlaying();

    if (const auto samples = position->getTimeInSamples())
        kernel->timeInSamples = (double) *samples;

    if (const auto loop = position->getLoopPoints())
    {
        kernel->loopStart = loop->ppqStart;
        kernel->loopEnd = loop->ppqEnd;
    }
}

void PluginProcessor::handleMidiMessage (const juce::MidiMessageMetadata& message, int64_t timeOffset)
{
    kernel->handleMidiEvent (message.data, message.numBytes, message.samplePosition + timeOffset,
                             (int64_t) message.samplePosition);
}

void PluginProcessor::resetKernel()
{
    kernel->reset();
}

void PluginProcessor::collectOutputMidi (juce::MidiBuffer&) {}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto output = layout.getMainOutputChannelSet();

    return (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo())
        && layout.getMainInputChannelSet() == output;
}

//==============================================================================
void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    const auto index = getParameterIndex (parameterID);

    if (index < 0)
        return;

    kernel->setParameter (index, newValue, kernel->smoothingLength.load());

    // A look-ahead set on the host's message or set-up thread reaches the host's latency at once,
    // before a block is rendered with it. One set on the audio thread waits for the timer: telling
    // the host from there would post a message.
    if (mayReportLatencyHere())
        reportLatency();

    // Only a new value is an edit: the value-tree state also reports a parameter's first
    // notification when its value did not change (the processor's own first push of the
    // band selector, a host or wrapper echoing the value it already has).
    if (listenedValues[(size_t) index].exchange (newValue) == newValue)
        return;

    presetManager->presetModified = true;
    presetManager->currentPresetChanged = true;

    applyParameterRules (index, newValue);
}

void PluginProcessor::applyParameterRules (int, float) {}

void PluginProcessor::queueParameterChange (int index, float value, int blockingIndex)
{
    if (! queueingEnabled.load())
        return;

    if (blockingIndex >= 0 && queuedParameterChanges.isQueued (blockingIndex))
        return;

    queuedParameterChanges.queue (index, value);
}

void PluginProcessor::storeQueuedChange (int index, float value)
{
    if (queueingEnabled.load())
        queuedParameterChanges.queue (index, value);
}

void PluginProcessor::timerCallback()
{
    const juce::ScopedLock lock (timerLock);

    if (timerStopped)
        return;

    queuedParameterChanges.drain ([this] (int index, float value)
    {
        if (auto* p = getHostParameter (index))
        {
            p->beginChangeGesture();
            p->setValueNotifyingHost (p->convertTo0to1 (value));
            p->endChangeGesture();
        }
    });

    reportLatency();
}

void PluginProcessor::reportLatency()
{
    // The latency follows from the parameters, not from the kernel's rendering: the host hears of
    // a look-ahead change before the first block that has it.
    const juce::ScopedLock lock (latencyLock);
    const auto latency = kernel->getTargetLatencySamples();

    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

bool PluginProcessor::mayReportLatencyHere() const
{
    return juce::MessageManager::existsAndIsCurrentThread()
        || juce::Thread::getCurrentThreadId() == setUpThread.load();
}

float PluginProcessor::getParameterValue (int index) const
{
    if (index < 0 || index >= (int) rawValues.size() || rawValues[(size_t) index] == nullptr)
        return 0.0f;

    return rawValues[(size_t) index]->load();
}

bool PluginProcessor::isParameterId (const juce::String& identifier, int index) const
{
    return index >= 0 && index < (int) identifiers.size() && identifiers[(size_t) index] == identifier;
}

juce::RangedAudioParameter* PluginProcessor::getHostParameter (int index) const
{
    return index >= 0 && index < (int) hostParameters.size() ? hostParameters[(size_t) index] : nullptr;
}

int PluginProcessor::getParameterIndex (const juce::String& identifier) const
{
    for (auto index : ownParameterIndices)
        if (identifiers[(size_t) index] == identifier)
            return index;

    return -1;
}

//==============================================================================
void PluginProcessor::randomiseParameters()
{
    undoManager.beginNewTransaction();

    for (const auto& random : kernel->makeRandomParameterValues())
    {
        if (random.parameter == nullptr)
            continue;

        auto* p = getHostParameter (random.parameter->index);

        if (p == nullptr)
            continue;

        if (! juce::approximatelyEqual (getParameterValue (random.parameter->index), random.value))
            p->setValueNotifyingHost (p->convertTo0to1 (random.value));
    }
}

//==============================================================================
juce::String PluginProcessor::getLatestVersionText() const
{
    const juce::SpinLock::ScopedLockType lock (startupTextLock);
    return latestVersionText;
}

juce::String PluginProcessor::getMessageText() const
{
    const juce::SpinLock::ScopedLockType lock (startupTextLock);
    return messageText;
}

void PluginProcessor::fetchOnlineInfo()
{
    webQuery.fetchOnlineInfo();

    const auto version = webQuery.getLatestVersionText();
    const auto message = webQuery.getMessageText();

    if (version.isNotEmpty() || message.isNotEmpty())
        setStartupTexts (version, message);
}

void PluginProcessor::setStartupTexts (const juce::String& latestVersion, const juce::String& message)
{
    const juce::SpinLock::ScopedLockType lock (startupTextLock);
    latestVersionText = latestVersion;
    messageText = message;
}

//==============================================================================
void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Hosts save from threads of their own: the state is read from the parameters' atomic
    // values, never through the value-tree state (whose copy flushes into the tree through
    // the undo manager, which belongs to the message thread).
    juce::ValueTree state;

    {
        const juce::ScopedLock lock (stateLock);

        auto name = presetManager->getCurrentPresetName();

        if (name.isEmpty())
            name = "Default";

        state = createStateFromParameters();
        state.setProperty (presetNameProperty, name, nullptr);
        state.setProperty (presetModifiedProperty, presetManager->presetModified.load(), nullptr);
    }

    presetManager->getParser().addExtraState (state);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

juce::ValueTree PluginProcessor::sanitiseRestoredState (const juce::XmlElement& xml) const
{
    // Only what this plug-in writes is taken: PARAM children with a known identifier and a
    // finite value, clamped to the parameter's range, in the chunk's order. Parameters the
    // chunk lacks (older versions wrote fewer) take their defaults. A chunk without any
    // usable parameter is refused.
    juce::ValueTree state (stateType);

    if (xml.hasAttribute (presetNameProperty))
        state.setProperty (presetNameProperty, xml.getStringAttribute (presetNameProperty), nullptr);

    if (xml.hasAttribute (presetModifiedProperty))
        state.setProperty (presetModifiedProperty, xml.getBoolAttribute (presetModifiedProperty), nullptr);

    std::vector<bool> seen (identifiers.size(), false);
    int accepted = 0;

    for (auto* child : xml.getChildIterator())
    {
        if (! child->hasTagName ("PARAM") || ! child->hasAttribute ("value"))
            continue;

        const auto index = getParameterIndex (child->getStringAttribute ("id"));

        if (index < 0 || seen[(size_t) index])
            continue;

        const auto parsed = SafeNumber::parse (child->getStringAttribute ("value").trim());

        if (! parsed.has_value() || ! std::isfinite (*parsed))
            continue;

        const auto value = *parsed;

        const auto* host = hostParameters[(size_t) index];
        const auto& range = host->getNormalisableRange();
        const auto clamped = juce::jlimit ((double) range.start, (double) range.end, value);

        juce::ValueTree param ("PARAM");
        param.setProperty ("id", identifiers[(size_t) index], nullptr);
        param.setProperty ("value", clamped, nullptr);

        // The host's own value is taken only when it belongs to the saved plain value;
        // otherwise the plain value decides, as in a chunk that has none.
        if (const auto normalised = SafeNumber::parse (child->getStringAttribute (normalisedProperty).trim());
            normalised.has_value() && *normalised >= 0.0 && *normalised <= 1.0
            && host->convertFrom0to1 ((float) *normalised) == (float) clamped)
        {
            param.setProperty (normalisedProperty, (float) *normalised, nullptr);
        }

        state.appendChild (param, nullptr);
        seen[(size_t) index] = true;
        ++accepted;
    }

    if (accepted == 0)
        return {};

    for (auto index : ownParameterIndices)
    {
        if (seen[(size_t) index])
            continue;

        auto* p = hostParameters[(size_t) index];
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", identifiers[(size_t) index], nullptr);
        param.setProperty ("value", p->convertFrom0to1 (p->getDefaultValue()), nullptr);
        param.setProperty (normalisedProperty, p->getDefaultValue(), nullptr);
        state.appendChild (param, nullptr);
    }

    return state;
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    // A chunk comes from a project file: it is read by the bounded reader, never by a
    // recursive parser, and anything larger or deeper than this plug-in writes is refused.
    SafeXmlReader::Limits limits;
    limits.maxBytes = maxStateChunkBytes;
    limits.maxDepth = 8;
    const auto xml = SafeXmlReader::parseBinaryChunk (data, (size_t) sizeInBytes, limits);

    if (xml == nullptr || ! xml->hasTagName (stateType))
        return;

    auto state = sanitiseRestoredState (*xml);

    if (! state.isValid())
        return;

    const auto name = xml->getStringAttribute (presetNameProperty);
    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();

    {
        const juce::ScopedLock lock (stateLock);

        // The parameters take the state at once, on any thread: the host reads back exactly
        // the normalised values it saved. The value tree and the undo manager belong to the
        // message thread: the tree follows there, at once or soon.
        applyStateToParameters (state);

        if (onMessageThread)
            adoptParameterValuesAsState();

        presetManager->getParser().restoreExtraState (*xml);
        presetManager->presetModified = xml->getBoolAttribute (presetModifiedProperty, false);
    }

    // The preset manager's name and selection belong to the message thread.
    if (onMessageThread)
    {
        presetManager->presetName = name;
    }
    else
    {
        juce::WeakReference<PluginProcessor> weakThis (this);
        juce::MessageManager::callAsync ([weakThis, name]
        {
            if (auto* self = weakThis.get())
            {
                self->adoptParameterValuesAsState();
                self->presetManager->presetName = name;
            }
        });
    }

    presetManager->requestPresetSelection (name);
}

juce::ValueTree PluginProcessor::createStateFromParameters() const
{
    juce::ValueTree state (stateType);

    for (auto index : ownParameterIndices)
    {
        // One read of the value the host sees; the plain value follows from it, so the two
        // belong together even while automation moves the parameter. A normalised value that
        // its plain value does not give back (a switch left between its steps, a host's value
        // finer than the parameter's grid) is saved beside it.
        const auto* host = hostParameters[(size_t) index];
        const auto normalised = host->getValue();
        const auto plain = host->convertFrom0to1 (normalised);

        juce::ValueTree param ("PARAM");
        param.setProperty ("id", identifiers[(size_t) index], nullptr);
        param.setProperty ("value", plain, nullptr);

        if (host->convertTo0to1 (plain) != normalised)
            param.setProperty (normalisedProperty, normalised, nullptr);

        state.appendChild (param, nullptr);
    }

    return state;
}

void PluginProcessor::applyStateToParameters (const juce::ValueTree& state)
{
    const auto wasQueueing = queueingEnabled.exchange (false);
    kernel->resetPending = true;

    for (const auto& param : state)
    {
        const auto index = getParameterIndex (param.getProperty ("id").toString());
        auto* host = getHostParameter (index);

        if (host == nullptr)
            continue;

        const auto target = param.hasProperty (normalisedProperty)
                                ? (float) param.getProperty (normalisedProperty)
                                : host->convertTo0to1 ((float) param.getProperty ("value"));

        // Every parameter ends on the normalised value saved, also one whose plain value already
        // matches (a switch the host left at 0.29 reads 0 again). Only a new plain value reaches
        // the parameter listener, so a parameter whose step stays the same leaves the kernel and
        // the modified flag alone.
        if (host->getValue() != target)
            host->setValueNotifyingHost (target);
    }

    queuedParameterChanges.clear();
    queueingEnabled = wasQueueing;
}

void PluginProcessor::adoptParameterValuesAsState()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());

    // The tree catches up with the parameters: the value-tree state writes their values into it
    // (copying flushes them), never the other way round, so a host's edit made meanwhile on
    // another thread stands, as do corrections queued since the restore. The undo history is
    // cleared, as every restore does.
    const juce::ScopedLock lock (stateLock);
    parameters.copyState();
    undoManager.clearUndoHistory();
}

//==============================================================================
void PluginProcessor::replaceParameterState (juce::ValueTree newState)
{
    // A preset load comes here too: it is serialised with the host's saves and restores, so
    // the two never interleave their suspending of the queue below.
    const juce::ScopedLock lock (stateLock);
    const auto wasQueueing = queueingEnabled.exchange (false);
    kernel->resetPending = true;
    parameters.replaceState (newState); // under the value-tree state's own lock

    // Corrections still waiting were made for the values just replaced (such as the band
    // selector's value the constructor queued, when a host restores a project before the
    // first tick); pushed now they would overwrite the new state.
    queuedParameterChanges.clear();
    queueingEnabled = wasQueueing;
}

void PluginProcessor::storeFavourites (const juce::String& favouritesText)
{
    settingsFile->storeFavourites (favouritesText);
}

void PluginProcessor::restoreFavourites()
{
    presetManager->restoreFavourites (settingsFile->readFavourites());
}

ParameterList* PluginProcessor::getParameterList()
{
    return kernel->parameterList.get();
}

juce::ValueTree PluginProcessor::copyParameterState()
{
    return parameters.copyState();
}
