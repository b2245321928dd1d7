// The built plug-in as a VST3 host sees it while scanning and running it: the module is opened,
// its factory read, and the component and controller driven through the VST3 interfaces
// themselves, without JUCE's hosting layer in between.

#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#include <pluginterfaces/base/smartpointer.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Converts a null-terminated VST3 UTF-16 string (bus, unit, program and parameter names) into a
// juce::String. The cast only relabels the 16-bit code unit type.
juce::String toString (const char16* text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

/** The host context handed to the component and the controller: a name, nothing to create. */
class Host : public IHostApplication
{
public:
    // Zeroes all 128 units first, then copies with a byte limit covering 127 units, so the last
    // unit always stays a terminator whatever the copy writes.
    tresult PLUGIN_API getName (String128 name) override
    {
        const juce::String text ("KALVOR conformance host");
        std::fill (name, name + 128, (char16) 0);
        text.copyToUTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (name), (size_t) 127 * sizeof (char16));
        return kResultOk;
    }

    // Refuses every object request and clears the out pointer, so a plug-in that asks this host
    // for objects gets nothing back.
    tresult PLUGIN_API createInstance (TUID, TUID, void** object) override
    {
        *object = nullptr;
        return kResultFalse;
    }

    // Hands out only IHostApplication and FUnknown, adding a reference for each interface
    // returned, as the FUnknown counting rules require.
    tresult PLUGIN_API queryInterface (const TUID interfaceId, void** object) override
    {
        if (FUnknownPrivate::iidEqual (interfaceId, IHostApplication::iid) || FUnknownPrivate::iidEqual (interfaceId, FUnknown::iid))
        {
            addRef();
            *object = static_cast<IHostApplication*> (this);
            return kResultOk;
        }

        *object = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override  { return (uint32) ++references; }
    uint32 PLUGIN_API release() override { return (uint32) --references; } // owned by the test

private:
    // Starts at 1 for the Instance that holds the Host as a member. The count only tracks calls;
    // the object's lifetime is that of its owner.
    std::atomic<int> references { 1 };
};

/** The plug-in's shared object, opened and entered as a host does before it scans. */
class Module
{
public:
    // Searches the bundle's Contents folder recursively and requires exactly one .so. With none,
    // several, or a failed open or entry, factory stays null, and SetUp reports the module as not
    // opening.
    Module()
    {
        juce::Array<juce::File> objects;
        juce::File (juce::String (KALVOR_TEST_BUNDLE)).getChildFile ("Contents")
            .findChildFiles (objects, juce::File::findFiles, true, "*.so");

        if (objects.size() != 1)
            return;

        // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here instead of
        // in the middle of a test. RTLD_LOCAL keeps the plug-in's symbols out of the global
        // namespace.
        handle = ::dlopen (objects.getFirst().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
            return;

        using EntryFunction = bool (*) (void*);
        using FactoryFunction = IPluginFactory* (PLUGIN_API*)();

        // ModuleEntry receives the library handle and must succeed before GetPluginFactory is
        // called, as a Linux VST3 host does. entered then decides whether ModuleExit is owed.
        const auto entry = reinterpret_cast<EntryFunction> (::dlsym (handle, "ModuleEntry"));
        const auto getFactory = reinterpret_cast<FactoryFunction> (::dlsym (handle, "GetPluginFactory"));
        entered = entry != nullptr && entry (handle);

        if (entered && getFactory != nullptr)
            factory = owned (getFactory());
    }

    // Releases the factory before ModuleExit, and calls ModuleExit before dlclose. This keeps the
    // plug-in's own code from running after the library is unloaded.
    ~Module()
    {
        factory = nullptr;

        if (entered)
            if (const auto exit = reinterpret_cast<bool (*)()> (::dlsym (handle, "ModuleExit")))
                exit();

        if (handle != nullptr)
            ::dlclose (handle);
    }

    /** The class info of the first class in the given category. */
    bool findClass (const char* category, PClassInfo2& result) const
    {
        // Queries the factory for IPluginFactory2, which carries categories and versions. A
        // factory without it yields null and no class is found.
        FUnknownPtr<IPluginFactory2> factory2 (factory);

        if (factory2 == nullptr)
            return false;

        // result is overwritten for each class read, so on a false return it holds whatever was
        // read last, not a match.
        for (int32 i = 0; i < factory2->countClasses(); ++i)
            if (factory2->getClassInfo2 (i, &result) == kResultOk && std::strcmp (result.category, category) == 0)
                return true;

        return false;
    }

    // Null when any opening step failed. Tests check it before creating an Instance.
    IPtr<IPluginFactory> factory;

private:
    void* handle = nullptr;
    bool entered = false;

    JUCE_DECLARE_NON_COPYABLE (Module)
};

/** One instance of the plug-in: the component and its controller, initialised and connected. */
struct Instance
{
    // Follows a host's start-up order: create and initialise the component, switch on its default
    // buses, create and initialise the controller it names, then connect the two. Any failure
    // returns early with the later members left null, which isComplete reports.
    explicit Instance (Module& module)
    {
        PClassInfo2 info;

        if (! module.findClass (kVstAudioEffectClass, info))
            return;

        IComponent* rawComponent = nullptr;

        if (module.factory->createInstance (info.cid, IComponent::iid, reinterpret_cast<void**> (&rawComponent)) != kResultOk
            || rawComponent == nullptr)
            return;

        // owned adopts the reference createInstance already added, without adding another.
        component = owned (rawComponent);

        if (component->initialize (&host) != kResultOk)
            return;

        // Hosts switch on the buses the plug-in asks to be active by default.
        for (const auto direction : { kInput, kOutput })
            for (int32 i = 0; i < component->getBusCount (kAudio, direction); ++i)
            {
                BusInfo bus {};

                if (component->getBusInfo (kAudio, direction, i, bus) == kResultOk
                    && (bus.flags & BusInfo::kDefaultActive) != 0
                    && component->activateBus (kAudio, direction, i, true) != kResultOk)
                    return;
            }

        // The processor is the component object itself queried for IAudioProcessor. It stays null
        // when the component does not implement it.
        processor = FUnknownPtr<IAudioProcessor> (component);

        TUID controllerId {};
        IEditController* rawController = nullptr;

        // The controller is a separate class, created from the class ID the component reports
        // rather than from a factory category search.
        if (component->getControllerClassId (controllerId) != kResultOk
            || module.factory->createInstance (controllerId, IEditController::iid, reinterpret_cast<void**> (&rawController)) != kResultOk
            || rawController == nullptr)
            return;

        controller = owned (rawController);

        if (controller->initialize (&host) != kResultOk)
            return;

        // Each side gets the other's connection point. Connecting in both directions lets messages
        // flow either way between component and controller.
        componentPoint = FUnknownPtr<IConnectionPoint> (component);
        controllerPoint = FUnknownPtr<IConnectionPoint> (controller);

        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
    }

    // Tears down in reverse of construction: disconnect, then terminate the controller before the
    // component. The IPtr members release their references afterwards.
    ~Instance()
    {
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }

        if (controller != nullptr)
            controller->terminate();

        if (component != nullptr)
            component->terminate();
    }

    // Checks only the later members. Each one is set only after every earlier step succeeded, so
    // all of them being non-null means the whole chain worked.
    bool isComplete() const
    {
        return processor != nullptr && controller != nullptr && componentPoint != nullptr && controllerPoint != nullptr;
    }

    tresult setup (int maxBlockSize, double sampleRate = 48000.0)
    {
        // Positional fields: realtime mode, 32-bit samples, maxBlockSize as the largest block,
        // then the sample rate.
        ProcessSetup s { kRealtime, kSample32, maxBlockSize, sampleRate };
        return processor->setupProcessing (s);
    }

    // Two input buses, main then sidechain, and one output. The plug-in's answer is returned
    // unchanged; kResultTrue means accepted.
    tresult arrange (SpeakerArrangement input, SpeakerArrangement sidechain, SpeakerArrangement output)
    {
        SpeakerArrangement inputs[] = { input, sidechain };
        return processor->setBusArrangements (inputs, 2, &output, 1);
    }

    // The status of getBusArrangement is ignored, so a failing query shows up as kEmpty.
    SpeakerArrangement arrangement (BusDirection direction, int32 index)
    {
        SpeakerArrangement result = SpeakerArr::kEmpty;
        processor->getBusArrangement (direction, index, result);
        return result;
    }

    // Returns the first parameter whose title matches, where an empty title matches any, and whose
    // flags contain every bit of requiredFlags. For example, ({}, kIsBypass) finds the first
    // bypass parameter. With no match it records a non-fatal failure and returns kNoParamId.
    ParamID findParameter (const juce::String& title, int32 requiredFlags = 0)
    {
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            ParameterInfo info {};

            if (controller->getParameterInfo (i, info) == kResultOk
                && (title.isEmpty() || toString (info.title) == title)
                && (info.flags & requiredFlags) == requiredFlags)
                return info.id;
        }

        ADD_FAILURE() << "no parameter " << title;
        return kNoParamId;
    }

    // The value every output sample starts with. It is not a value the plug-in would write, so any
    // sample still equal to it after process counts as unwritten.
    static constexpr float staleSample = 1.0e6f;

    /** What came out of one process call. */
    struct Result
    {
        tresult status = kResultFalse;
        std::vector<std::vector<float>> output;
        // The output bus flags as the plug-in left them when process returned.
        uint64 silenceFlags = 0;

        // Every sample exactly zero. A leftover staleSample counts as non-silent, and an output
        // with no channels counts as silent.
        bool isSilent() const
        {
            for (const auto& channel : output)
                for (const auto sample : channel)
                    if (sample != 0.0f)
                        return false;

            return true;
        }

        /** Every sample written by the plug-in, and finite. */
        bool allFinite() const
        {
            for (const auto& channel : output)
                for (const auto sample : channel)
                    if (! std::isfinite (sample) || sample == staleSample)
                        return false;

            return true;
        }
    };

    /** Runs one block; every main input channel carries the given signal. The sidechain bus
        gets buffers only when it is active, as hosts do. */
    Result process (int numSamples, int mainChannels, int sidechainChannels, bool sidechainActive,
                    float (*signal) (int), uint64 inputSilenceFlags = 0, uint64 outputSilenceFlagsBefore = 0)
    {
        // Main input is filled from signal below; the sidechain carries zeros throughout.
        std::vector<std::vector<float>> mainIn ((size_t) mainChannels, std::vector<float> ((size_t) numSamples));
        std::vector<std::vector<float>> sideIn ((size_t) sidechainChannels, std::vector<float> ((size_t) numSamples, 0.0f));
        Result result;
        // Stale values: the plug-in must write every output sample.
        result.output.assign ((size_t) mainChannels, std::vector<float> ((size_t) numSamples, staleSample));

        for (auto& channel : mainIn)
            for (int i = 0; i < numSamples; ++i)
                channel[(size_t) i] = signal (i);

        std::vector<float*> mainPointers, sidePointers, outPointers;

        for (auto& c : mainIn)        mainPointers.push_back (c.data());
        for (auto& c : sideIn)        sidePointers.push_back (c.data());
        for (auto& c : result.output) outPointers.push_back (c.data());

        // Index 0 is the main bus and index 1 the sidechain, matching the order arrange sets.
        AudioBusBuffers inputs[2] {};
        inputs[0].numChannels = mainChannels;
        inputs[0].silenceFlags = inputSilenceFlags;
        inputs[0].channelBuffers32 = mainPointers.data();
        inputs[1].numChannels = sidechainChannels;
        // An active sidechain carrying zeros is flagged silent on all its channels. For example, 2
        // channels give (1 << 2) − 1 = 3 (bits 0 and 1); an inactive one gets 0.
        inputs[1].silenceFlags = sidechainActive ? ((uint64) 1 << sidechainChannels) - 1 : 0;
        // An inactive or zero-channel sidechain gets no buffer array at all, as hosts pass it.
        inputs[1].channelBuffers32 = sidechainActive && sidechainChannels > 0 ? sidePointers.data() : nullptr;

        AudioBusBuffers output {};
        output.numChannels = mainChannels;
        output.silenceFlags = outputSilenceFlagsBefore;
        output.channelBuffers32 = outPointers.data();

        // Fields not set here keep ProcessData's defaults, so no parameter changes, events or
        // process context reach the plug-in.
        ProcessData data;
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = numSamples;
        data.numInputs = 2;
        data.numOutputs = 1;
        data.inputs = inputs;
        data.outputs = &output;

        result.status = processor->process (data);
        // Copied back so tests can check which output channels the plug-in declared silent.
        result.silenceFlags = output.silenceFlags;
        return result;
    }

    // Declared before the interface pointers, so it is destroyed after them and outlives any
    // component or controller that holds it as context.
    Host host;
    IPtr<IComponent> component;
    IPtr<IAudioProcessor> processor;
    IPtr<IEditController> controller;
    IPtr<IConnectionPoint> componentPoint, controllerPoint;
};

float silence (int)   { return 0.0f; }
// Amplitude 0.25 at 0.05 radians per sample: a period of about 126 samples, with i = 10 giving
// 0.25·sin(0.5) ≈ 0.12.
float sine (int i)    { return 0.25f * std::sin (0.05f * (float) i); }

class Vst3Conformance : public ::testing::Test
{
protected:
    // One module is opened for the whole suite and shared by every test. Each test builds its own
    // Instance in SetUp and drops it in TearDown.
    static void SetUpTestSuite()    { module = new Module(); }
    static void TearDownTestSuite() { delete module; module = nullptr; }

    void SetUp() override
    {
        // Stops the test in SetUp, so no test body runs against a module or instance that did not
        // come up.
        ASSERT_NE (module->factory, nullptr) << "the module does not open as a VST3 module";
        instance = std::make_unique<Instance> (*module);
        ASSERT_TRUE (instance->isComplete()) << "component and controller could not be created and connected";
    }

    // Releases the instance before TearDownTestSuite unloads the module it came from.
    void TearDown() override { instance.reset(); }

    static Module* module;
    std::unique_ptr<Instance> instance;
};

Module* Vst3Conformance::module = nullptr;
} // namespace

TEST_F (Vst3Conformance, FactoryListsANamedEffectAndItsController)
{
    PFactoryInfo factoryInfo;
    ASSERT_EQ (module->factory->getFactoryInfo (&factoryInfo), kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "KALVOR");

    PClassInfo2 effect, controllerClass;
    ASSERT_TRUE (module->findClass (kVstAudioEffectClass, effect));
    ASSERT_TRUE (module->findClass (kVstComponentControllerClass, controllerClass));

    EXPECT_STREQ (effect.name, "KALVOR Multiband Compressor");
    EXPECT_NE (std::string (effect.subCategories).find ("Fx"), std::string::npos) << effect.subCategories;
    EXPECT_STREQ (effect.vendor, "KALVOR");
    EXPECT_STREQ (effect.version, "1.2.0");
    EXPECT_STRNE (controllerClass.name, "");

    // The component names the controller class the factory lists.
    TUID controllerId {};
    ASSERT_EQ (instance->component->getControllerClassId (controllerId), kResultOk);
    // The component's controller class ID must equal the controller class listed in the factory,
    // compared as FUIDs rather than raw bytes.
    EXPECT_TRUE (FUID::fromTUID (controllerId) == FUID::fromTUID (controllerClass.cid));
}

TEST_F (Vst3Conformance, EveryBusUnitAndProgramHasAName)
{
    // The bus layout a host will show: main input, auxiliary sidechain and main output, each named
    // and with at least one channel.
    struct ExpectedBus { MediaType type; BusDirection direction; int32 index; const char* name; BusType busType; };
    const ExpectedBus expected[] = { { kAudio, kInput, 0, "Input", kMain },
                                     { kAudio, kInput, 1, "Sidechain", kAux },
                                     { kAudio, kOutput, 0, "Output", kMain } };

    EXPECT_EQ (instance->component->getBusCount (kAudio, kInput), 2);
    EXPECT_EQ (instance->component->getBusCount (kAudio, kOutput), 1);

    for (const auto& bus : expected)
    {
        BusInfo info {};
        ASSERT_EQ (instance->component->getBusInfo (bus.type, bus.direction, bus.index, info), kResultOk) << bus.name;
        EXPECT_EQ (toString (info.name), bus.name);
        EXPECT_EQ (info.busType, bus.busType) << bus.name;
        EXPECT_GT (info.channelCount, 0) << bus.name;
    }

    // Event buses are optional. The test only requires that any that exist carry a name.
    for (const auto direction : { kInput, kOutput })
        for (int32 i = 0; i < instance->component->getBusCount (kEvent, direction); ++i)
        {
            BusInfo info {};
            ASSERT_EQ (instance->component->getBusInfo (kEvent, direction, i, info), kResultOk);
            EXPECT_TRUE (toString (info.name).isNotEmpty()) << "event bus " << i;
        }

    // Unit and program names come from the controller through IUnitInfo. Without it, the rest of
    // this test cannot run.
    FUnknownPtr<IUnitInfo> units (instance->controller);
    ASSERT_NE (units, nullptr) << "hosts read units and program lists through IUnitInfo";
    ASSERT_GE (units->getUnitCount(), 1);

    for (int32 i = 0; i < units->getUnitCount(); ++i)
    {
        UnitInfo info {};
        ASSERT_EQ (units->getUnitInfo (i, info), kResultOk);
        EXPECT_TRUE (toString (info.name).isNotEmpty()) << "unit " << i;
    }

    for (int32 list = 0; list < units->getProgramListCount(); ++list)
    {
        ProgramListInfo info {};
        ASSERT_EQ (units->getProgramListInfo (list, info), kResultOk);
        EXPECT_TRUE (toString (info.name).isNotEmpty()) << "program list " << list;
        EXPECT_GE (info.programCount, 1);

        for (int32 program = 0; program < info.programCount; ++program)
        {
            String128 name {};
            // Programs are addressed by list ID, not by list index.
            ASSERT_EQ (units->getProgramName (info.id, program, name), kResultOk);
            EXPECT_TRUE (toString (name).isNotEmpty()) << "program " << program << " of list " << list;
        }
    }

    for (int32 i = 0; i < instance->controller->getParameterCount(); ++i)
    {
        ParameterInfo info {};
        ASSERT_EQ (instance->controller->getParameterInfo (i, info), kResultOk);
        EXPECT_TRUE (toString (info.title).isNotEmpty()) << "parameter " << i;
    }
}

TEST_F (Vst3Conformance, ArrangementsAndSidechainActivationAreFollowed)
{
    struct Case { SpeakerArrangement main, sidechain; int mainChannels, sidechainChannels; };
    const Case accepted[] = { { SpeakerArr::kStereo, SpeakerArr::kStereo, 2, 2 },
                              { SpeakerArr::kStereo, SpeakerArr::kMono,   2, 1 },
                              { SpeakerArr::kMono,   SpeakerArr::kStereo, 1, 2 },
                              { SpeakerArr::kMono,   SpeakerArr::kMono,   1, 1 },
                              { SpeakerArr::kStereo, SpeakerArr::kEmpty,  2, 0 },
                              { SpeakerArr::kMono,   SpeakerArr::kEmpty,  1, 0 } };

    ASSERT_EQ (instance->setup (512), kResultOk);

    for (const auto& c : accepted)
    {
        const auto label = juce::String (c.mainChannels) + " main, " + juce::String (c.sidechainChannels) + " sidechain";
        // Main input and output always get the same arrangement. The sidechain varies
        // independently, including kEmpty.
        ASSERT_EQ (instance->arrange (c.main, c.sidechain, c.main), kResultTrue) << label;
        EXPECT_EQ (instance->arrangement (kInput, 0), c.main) << label;
        EXPECT_EQ (instance->arrangement (kOutput, 0), c.main) << label;

        // An empty sidechain is a switched-off bus: it keeps reporting its last layout, and the
        // host deactivates it. Otherwise the host switches the sidechain on and off as its
        // routing changes.
        if (c.sidechainChannels > 0)
        {
            EXPECT_EQ (instance->arrangement (kInput, 1), c.sidechain) << label;
        }

        // With a sidechain, each layout is processed with the bus on, off and on again. An empty
        // sidechain is only ever processed switched off.
        const auto activations = c.sidechainChannels > 0 ? std::vector<bool> { true, false, true }
                                                         : std::vector<bool> { false };

        for (const bool sidechainActive : activations)
        {
            // Bus activation changes while the component is inactive, so each pass ends with
            // setActive(false) before the next one starts.
            ASSERT_EQ (instance->component->activateBus (kAudio, kInput, 1, sidechainActive), kResultTrue) << label;
            ASSERT_EQ (instance->component->setActive (true), kResultOk) << label;
            instance->processor->setProcessing (true);

            const auto result = instance->process (512, c.mainChannels, c.sidechainChannels, sidechainActive, sine);
            EXPECT_EQ (result.status, kResultOk) << label;
            // The sine on the main input must reach the output whether or not the sidechain is
            // active.
            EXPECT_FALSE (result.isSilent()) << label << (sidechainActive ? "" : " (sidechain off)");
            EXPECT_TRUE (result.allFinite()) << label;

            instance->processor->setProcessing (false);
            ASSERT_EQ (instance->component->setActive (false), kResultOk) << label;
        }
    }

    // Main input and output must match: a host asking otherwise is refused and left with a
    // layout the plug-in supports.
    EXPECT_NE (instance->arrange (SpeakerArr::kMono, SpeakerArr::kStereo, SpeakerArr::kStereo), kResultTrue);
    EXPECT_EQ (instance->arrangement (kInput, 0), instance->arrangement (kOutput, 0));
    // A 5.1 main layout is outside the accepted set and must be refused. The plug-in is still left
    // with matching main input and output.
    EXPECT_NE (instance->arrange (SpeakerArr::k51, SpeakerArr::kStereo, SpeakerArr::k51), kResultTrue);
    EXPECT_EQ (instance->arrangement (kInput, 0), instance->arrangement (kOutput, 0));
}

TEST_F (Vst3Conformance, SuspendAndResumeWithProcessingInBetween)
{
    ASSERT_EQ (instance->arrange (SpeakerArr::kStereo, SpeakerArr::kStereo, SpeakerArr::kStereo), kResultTrue);

    // The block size changes between activations, going both smaller and larger than before. setup
    // is called while inactive, before each setActive(true).
    for (const int blockSize : { 512, 64, 1024, 512 })
    {
        ASSERT_EQ (instance->setup (blockSize), kResultOk);
        ASSERT_EQ (instance->component->setActive (true), kResultOk);

        // A host pauses processing (transport stopped, track frozen) without deactivating.
        for (int round = 0; round < 2; ++round)
        {
            instance->processor->setProcessing (true);

            for (int block = 0; block < 4; ++block)
            {
                const auto result = instance->process (blockSize, 2, 2, true, sine);
                ASSERT_EQ (result.status, kResultOk) << blockSize;
                EXPECT_TRUE (result.allFinite()) << blockSize;
                EXPECT_FALSE (result.isSilent()) << blockSize;
            }

            instance->processor->setProcessing (false);
        }

        ASSERT_EQ (instance->component->setActive (false), kResultOk);
    }
}

TEST_F (Vst3Conformance, SilenceFlagsAreHonest)
{
    // Look-ahead is set to zero before activation, so the reported latency must then be 0.
    instance->controller->setParamNormalized (instance->findParameter ("LookAhead"), 0.0); // no look-ahead
    ASSERT_EQ (instance->arrange (SpeakerArr::kStereo, SpeakerArr::kStereo, SpeakerArr::kStereo), kResultTrue);
    ASSERT_EQ (instance->setup (256), kResultOk);
    ASSERT_EQ (instance->component->setActive (true), kResultOk);
    EXPECT_EQ (instance->processor->getLatencySamples(), 0u);
    instance->processor->setProcessing (true);

    // Silent input, flagged silent: every output sample is written, and is zero; a channel
    // flagged silent on the way out really is.
    for (int block = 0; block < 4; ++block)
    {
        // 0x3 flags both main input channels silent while they carry zeros.
        const auto result = instance->process (256, 2, 2, true, silence, 0x3);
        ASSERT_EQ (result.status, kResultOk);
        EXPECT_TRUE (result.isSilent()) << "block " << block;
    }

    // Signal: the output is not silent, and no output channel claims to be. The plug-in never
    // raises the flags itself; the host clears them before each call.
    for (int block = 0; block < 4; ++block)
    {
        const auto result = instance->process (256, 2, 2, true, sine);
        ASSERT_EQ (result.status, kResultOk);
        EXPECT_TRUE (result.allFinite());

        for (size_t c = 0; c < result.output.size(); ++c)
        {
            const auto channelIsSilent = std::all_of (result.output[c].begin(), result.output[c].end(),
                                                      [] (float s) { return s == 0.0f; });
            EXPECT_FALSE (channelIsSilent) << "channel " << c;
            // Bit c of the returned flags belongs to output channel c. With a sine on the input,
            // none may be set.
            EXPECT_EQ ((result.silenceFlags >> c) & 1u, 0u) << "channel " << c << " claims silence";
        }
    }

    // Signal after silence flagged on the input but carrying samples (a host whose flags lag):
    // the plug-in processes the samples, it does not trust the flags blindly.
    const auto lagging = instance->process (256, 2, 2, true, sine, 0x3);
    EXPECT_FALSE (lagging.isSilent());
    EXPECT_TRUE (lagging.allFinite());
    EXPECT_EQ (lagging.silenceFlags, 0u);

    instance->processor->setProcessing (false);
    instance->component->setActive (false);
}

TEST_F (Vst3Conformance, BypassPersistsThroughTheComponentState)
{
    // Looked up by the bypass flag rather than by title, because the flag is how hosts find it.
    const auto bypass = instance->findParameter ({}, ParameterInfo::kIsBypass);
    ASSERT_NE (bypass, kNoParamId);
    EXPECT_EQ (instance->controller->getParamNormalized (bypass), 0.0);

    for (const double value : { 1.0, 0.0 })
    {
        ASSERT_EQ (instance->controller->setParamNormalized (bypass, value), kResultOk);

        // owned adopts the reference a new MemoryStream starts with, so the IPtr is its only
        // owner.
        IPtr<MemoryStream> state = owned (new MemoryStream());
        ASSERT_EQ (instance->component->getState (state), kResultOk);
        ASSERT_GT (state->getSize(), 0);

        // A project reopened: a fresh instance gets the saved component state, and its
        // controller the same state, as hosts do.
        Instance restored (*module);
        ASSERT_TRUE (restored.isComplete());
        // The previous call left the stream position at the end. Each reader must start from
        // position 0.
        state->seek (0, IBStream::kIBSeekSet, nullptr);
        ASSERT_EQ (restored.component->setState (state), kResultOk);
        state->seek (0, IBStream::kIBSeekSet, nullptr);
        restored.controller->setComponentState (state); // the controller shares the component's parameters

        EXPECT_EQ (restored.controller->getParamNormalized (restored.findParameter ({}, ParameterInfo::kIsBypass)), value);

        // And the restored instance's state carries it on.
        IPtr<MemoryStream> again = owned (new MemoryStream());
        ASSERT_EQ (restored.component->getState (again), kResultOk);
        // Saving the restored state yields the same number of bytes as the original save.
        EXPECT_EQ (again->getSize(), state->getSize());
    }
}
