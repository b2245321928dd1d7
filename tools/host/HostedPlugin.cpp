#include "HostedPlugin.h"
#include "SafeNumber.h"
#include "SafeXmlReader.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

namespace
{
/** A state chunk as the plug-in (or the VST3 layer) gave it, read as untrusted XML. */
std::unique_ptr<juce::XmlElement> parseStateChunk (const juce::MemoryBlock& state)
{
    SafeXmlReader::Limits limits;
    limits.maxBytes = 64 * 1024 * 1024;
    return SafeXmlReader::parseBinaryChunk (state.getData(), state.getSize(), limits);
}
} // namespace

std::unique_ptr<HostedPlugin> HostedPlugin::load (const juce::File& bundle, double sampleRate, int blockSize,
                                                  juce::String& error)
{
    if (! bundle.exists())
    {
        error = "No plug-in at " + bundle.getFullPathName();
        return {};
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());

    for (auto* desc : found)
    {
        if (desc->isInstrument)
            continue;

        auto instance = format.createInstanceFromDescription (*desc, sampleRate, blockSize, error);

        if (instance != nullptr)
            return std::unique_ptr<HostedPlugin> (new HostedPlugin (std::move (instance), *desc));

        return {};
    }

    error = "No VST3 effect class in " + bundle.getFullPathName();
    return {};
}

HostedPlugin::HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> p, juce::PluginDescription d)
    : instance (std::move (p)), description (std::move (d))
{
}

HostedPlugin::~HostedPlugin()
{
    // The plug-in pushes its own corrections from its message thread; give a push just made the
    // time to reach the host before the host takes the plug-in apart (JUCE's wrapper would
    // otherwise walk its listeners while the host removes them).
    pumpMessages (30);

    if (instance != nullptr)
        instance->releaseResources();

    instance.reset();
    // Let the plug-in's pending messages to the host drain before the next instance is made.
    pumpMessages (0);
}

bool HostedPlugin::setLayout (int mainChannels, int sidechainChannels)
{
    // A VST3 plug-in takes a new arrangement only while it is inactive.
    instance->releaseResources();
    auto layout = instance->getBusesLayout();
    const auto mainSet = juce::AudioChannelSet::canonicalChannelSet (mainChannels);

    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;

    layout.inputBuses.getReference (0) = mainSet;
    layout.outputBuses.getReference (0) = mainSet;

    if (layout.inputBuses.size() > 1)
        layout.inputBuses.getReference (1) = sidechainChannels > 0
                                                 ? juce::AudioChannelSet::canonicalChannelSet (sidechainChannels)
                                                 : juce::AudioChannelSet::disabled();

    return instance->setBusesLayout (layout);
}

void HostedPlugin::prepare (double sampleRate, int maximumBlockSize)
{
    instance->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    instance->prepareToPlay (sampleRate, maximumBlockSize);
}

void HostedPlugin::release()
{
    instance->releaseResources();
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (const juce::String& identifier) const
{
    for (auto* p : instance->getParameters())
        if (p->getName (1024) == identifier)
            return p;

    return nullptr;
}

bool HostedPlugin::setParameter (const juce::String& identifier, float plainValue)
{
    auto* p = findParameter (identifier);

    if (p == nullptr)
        return false;

    // A VST3 host only sees normalised values; the plug-in converts the plain value's text.
    const auto normalised = p->getValueForText (juce::String (plainValue, 6));
    p->beginChangeGesture();
    p->setValueNotifyingHost (normalised);
    p->endChangeGesture();
    return true;
}

std::map<juce::String, float> HostedPlugin::getPlainValues()
{
    std::map<juce::String, float> values;
    const auto state = getComponentState();

    if (auto xml = parseStateChunk (state))
        for (auto* child : xml->getChildIterator())
            if (child->hasAttribute ("id"))
                values[child->getStringAttribute ("id")] = (float) SafeNumber::parse (child->getStringAttribute ("value")).value_or (0.0);

    return values;
}

juce::StringArray HostedPlugin::setParameters (const std::map<juce::String, float>& values)
{
    juce::StringArray unknown;

    for (const auto& [identifier, value] : values)
        if (! setParameter (identifier, value))
            unknown.add (identifier);

    return unknown;
}

int HostedPlugin::getLatency()
{
    // Asked of the plug-in's audio processor itself, as a DAW does when it compensates: JUCE's
    // hosting layer keeps a copy that follows only once the plug-in's restart request has
    // travelled through the plug-in's message thread and then the host's.
    struct AskTheProcessor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            auto* component = client.getIComponentPtr();
            Steinberg::Vst::IAudioProcessor* processor = nullptr;

            if (component != nullptr
                && component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor))
                       == Steinberg::kResultOk
                && processor != nullptr)
            {
                latency = (int) processor->getLatencySamples();
                processor->release();
            }
        }

        int latency = -1;
    };

    AskTheProcessor visitor;
    instance->getExtensions (visitor);
    return visitor.latency >= 0 ? visitor.latency : instance->getLatencySamples();
}

void HostedPlugin::pumpMessages (int milliseconds)
{
    auto* mm = juce::MessageManager::getInstance();

    if (mm->isThisTheMessageThread())
        mm->runDispatchLoopUntil (juce::jmax (1, milliseconds));
    else
        juce::Thread::sleep (milliseconds);
}

juce::MemoryBlock HostedPlugin::getState()
{
    juce::MemoryBlock block;
    instance->getStateInformation (block);
    return block;
}

void HostedPlugin::setState (const juce::MemoryBlock& state)
{
    instance->setStateInformation (state.getData(), (int) state.getSize());
}

juce::MemoryBlock HostedPlugin::getComponentState()
{
    const auto state = getState();
    juce::MemoryBlock component;

    if (auto xml = parseStateChunk (state))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

void HostedPlugin::setComponentState (const juce::MemoryBlock& componentState)
{
    juce::XmlElement xml ("VST3PluginState");
    xml.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (xml, state);
    setState (state);
}
