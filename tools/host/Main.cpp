// kalvor-host: a small console host for the plug-in. It loads the VST3 bundle the way a DAW does,
// optionally applies a preset or parameter values, renders a WAV file (or a built-in demo mix) to a
// WAV file and prints latency, levels and band meters. Renders are latency-compensated, as a DAW's
// export is: the output file lines up with the input and has its length.

#include "DemoSignal.h"
#include "EditorScreenshot.h"
#include "HostedPlugin.h"
#include "OfflineRenderer.h"
#include "PresetFile.h"
#include "PresetFolders.h"
#include "SafeNumber.h"
#include "SafeText.h"
#include "WavInput.h"
#include "XServerAtoms.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <vector>

#ifndef KALVOR_DEFAULT_BUNDLE
 #define KALVOR_DEFAULT_BUNDLE ""
#endif

#ifndef KALVOR_FACTORY_PRESET_ARCHIVE
 #define KALVOR_FACTORY_PRESET_ARCHIVE ""
#endif

namespace
{
const char* usage = R"(Usage: kalvor-host [options]
  --plugin PATH        VST3 bundle to load (default: the build's bundle, else ~/.vst3)
  --input FILE.wav     signal to render (default: a built-in 4 s demo mix)
  --output FILE.wav    where to write the result (default: kalvor-demo-out.wav); it has the
                       input's length and lines up with it (the plug-in's latency is compensated)
  --keep-latency       write the raw output instead: late by the plug-in's latency (look-ahead)
  --rate HZ            sample rate (default: the input file's, else 48000)
  --block N            host block size in samples (default 512)
  --channels 1|2       main bus channels (default: the input's, at most 2; demo: 2)
  --sidechain FILE.wav key signal for the sidechain bus
  --sidechain-channels 0|1|2   sidechain bus layout (default 2; 0 disables the bus)
  --preset NAME|PATH   apply a preset: a file path (absolute or relative to the current folder),
                       or a preset name as the plug-in shows it, in any letter case (searched in
                       --preset-dir folders/archives, the user preset folders and the build's
                       factory preset archive; a name whose trailing space is left out is found
                       when no other preset fits it, e.g. "LOW LOCK")
  --preset-dir PATH    extra folder or .zip archive to search for presets (repeatable)
  --set ID=VALUE       set a parameter by identifier to a plain value (repeatable, after the preset)
  --list-parameters    only print every parameter with its range, default and current text (after
                       --preset and --set), then stop: nothing is rendered or written
  --seconds S          length of the demo mix (default 4)
  --screenshot FILE.png after rendering, open the plug-in's own editor through its VST3 view in a
                       host window (needs an X display, e.g. xvfb-run) and write the X server's
                       picture of it
  --editor-size WxH    ask the plug-in's view for this size before the screenshot
)";

// Zero or default values mean "not given": rate 0 takes the input file's rate (else 48000),
// channels 0 takes the input's channel count limited to 1..2, an unset input means the demo mix,
// an unset screenshot means none, and an empty editorSize leaves the view at its own size.
struct Options
{
    // The default output is resolved against the working folder once, when Options is constructed.
    juce::File plugin, input, output { juce::File::getCurrentWorkingDirectory().getChildFile ("kalvor-demo-out.wav") };
    juce::File sidechainFile;
    double rate = 0.0;
    int block = 512, channels = 0, sidechainChannels = 2;
    juce::String preset;
    juce::Array<juce::File> presetPlaces;
    // Keeps the --set pairs; a later --set with the same key replaces the earlier value.
    juce::StringPairArray sets;
    bool listParameters = false;
    bool keepLatency = false;
    double seconds = 4.0;
    juce::File screenshot;
    juce::Rectangle<int> editorSize;
};

/** A number argument; NaN when the text is not one. */
double number (const juce::String& text)
{
    // NaN is never stored silently: every later range check is written so that a NaN comparison
    // fails it, e.g. --rate abc makes !(NaN >= 8000) true and is rejected.
    return SafeNumber::parse (text).value_or (std::numeric_limits<double>::quiet_NaN());
}

/** A whole-number argument; -1 when the text is not one that fits an int. */
int wholeNumber (const juce::String& text)
{
    // Examples: "512" gives 512; "1.5", "-3", "3e9" (above int's range) and "abc" (NaN, all
    // comparisons false) give -1, which then fails the range checks in parseArguments.
    const auto value = number (text);
    return value >= 0.0 && value <= (double) std::numeric_limits<int>::max() && value == std::floor (value) ? (int) value : -1;
}

juce::File defaultBundle()
{
    const juce::File built (juce::String (KALVOR_DEFAULT_BUNDLE));

    // An empty build path falls through to the home folder, so a build without a bundle path still
    // finds an installed copy.
    if (built.getFullPathName().isNotEmpty() && built.exists())
        return built;

    const auto home = PresetFolders::getSpecialFolder (juce::File::userHomeDirectory);
    // Without a home folder this yields an empty File, and HostedPlugin::load then reports that no
    // plug-in is at that path.
    return home == juce::File() ? juce::File() : home.getChildFile (".vst3/KALVOR Multiband Compressor.vst3");
}

bool parseArguments (const juce::StringArray& args, Options& o, juce::String& error)
{
    // Set before the loop so that an explicit --plugin overrides it.
    o.plugin = defaultBundle();

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        // Consumes the option's value by advancing i, so the loop does not see it again; when the
        // value is missing it sets the error, which the check after the branch chain turns into a
        // failure.
        const auto next = [&]() -> juce::String
        {
            if (i + 1 >= args.size())
            {
                error = a + " needs a value";
                return {};
            }
            return args[++i];
        };
        // Relative values are taken from the working folder; returns false for an empty value so
        // that the caller stops.
        const auto file = [&] (juce::File& f)
        {
            const auto v = next();
            f = juce::File::getCurrentWorkingDirectory().getChildFile (v);
            return v.isNotEmpty();
        };

        if (a == "--plugin")                  { if (! file (o.plugin)) return false; }
        else if (a == "--input")              { if (! file (o.input)) return false; }
        else if (a == "--output")             { if (! file (o.output)) return false; }
        else if (a == "--sidechain")          { if (! file (o.sidechainFile)) return false; }
        else if (a == "--rate")               { o.rate = number (next()); }
        else if (a == "--block")              { o.block = wholeNumber (next()); }
        else if (a == "--channels")           { o.channels = wholeNumber (next()); }
        else if (a == "--sidechain-channels") { o.sidechainChannels = wholeNumber (next()); }
        else if (a == "--seconds")            { o.seconds = number (next()); }
        else if (a == "--preset")             { o.preset = next(); }
        else if (a == "--preset-dir")         { juce::File f; if (! file (f)) return false; o.presetPlaces.add (f); }
        else if (a == "--list-parameters")    { o.listParameters = true; }
        else if (a == "--keep-latency")       { o.keepLatency = true; }
        else if (a == "--screenshot")         { if (! file (o.screenshot)) return false; }
        else if (a == "--editor-size")
        {
            const auto v = next();
            // The split ignores letter case, so "800X600" works too; without any x the height part
            // is empty, wholeNumber gives -1 and the check below rejects it.
            const auto w = v.upToFirstOccurrenceOf ("x", false, true), h = v.fromFirstOccurrenceOf ("x", false, true);

            const auto width = wholeNumber (w), height = wholeNumber (h);

            // The digit check rejects forms that wholeNumber would still accept, such as "1e3x600"
            // or "800.0x600"; empty parts are caught by the size checks because they give -1.
            if (! w.containsOnly ("0123456789") || ! h.containsOnly ("0123456789")
                || width < 1 || height < 1 || width > 8192 || height > 8192)
            {
                error = "--editor-size wants WIDTHxHEIGHT, not " + v;
                return false;
            }

            o.editorSize = { width, height };
        }
        else if (a == "--set")
        {
            const auto v = next();
            if (! v.contains ("="))
            {
                error = "--set wants ID=VALUE, not " + v;
                return false;
            }
            // Only the first '=' splits, so a value may itself hold '='; both parts are trimmed
            // ("gain = -3" gives "gain" and "-3"), and the value is parsed only in run.
            o.sets.set (v.upToFirstOccurrenceOf ("=", false, false).trim(), v.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (a == "--help" || a == "-h") { error = {}; return false; }
        else
        {
            error = "Unknown option " + a;
            return false;
        }

        // Catches a missing value in the branches that ignore next()'s result, such as a trailing
        // --rate.
        if (error.isNotEmpty())
            return false;
    }

    // Ranges are checked after all arguments so that their order does not matter; -1 from
    // wholeNumber fails each of these.
    if (o.block < 1 || o.block > 65536)               { error = "--block must be 1 to 65536"; return false; }
    // 0 is the "take the file's rate" default, so only a given rate is range-checked.
    if (o.rate != 0.0 && ! (o.rate >= 8000.0 && o.rate <= 768000.0)) { error = "--rate must be 8000 to 768000"; return false; }
    // 0 is accepted here as "follow the input".
    if (o.channels < 0 || o.channels > 2)             { error = "--channels must be 1 or 2"; return false; }
    if (o.sidechainChannels < 0 || o.sidechainChannels > 2) { error = "--sidechain-channels must be 0, 1 or 2"; return false; }
    if (! (o.seconds > 0.0 && o.seconds <= 600.0))    { error = "--seconds must be above 0 and at most 600"; return false; }
    return true;
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& rate, juce::String& error)
{
    const auto reader = WavInput::open (file, error);

    if (reader == nullptr)
        return false;

    // The cap counts samples, not time: 86,400,000 samples, which fits an int for the casts below;
    // at 96 kHz it is 15 minutes.
    if (reader->lengthInSamples > (juce::int64) 48000 * 60 * 30)
    {
        error = "Input longer than the host renders (30 minutes at 48 kHz)";
        return false;
    }

    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    rate = reader->sampleRate;
    return true;
}

juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& in, double fromRate, double toRate)
{
    // Equal rates or an unknown source rate return the buffer unchanged.
    if (fromRate == toRate || fromRate <= 0.0)
        return in;

    const auto ratio = fromRate / toRate;
    // Example: 44100 Hz to 48000 Hz gives ratio 0.91875, so 44100 input samples become floor(44100
    // / 0.91875) = 48000 output samples.
    const auto length = (int) std::floor (in.getNumSamples() / ratio);
    juce::AudioBuffer<float> out (in.getNumChannels(), juce::jmax (0, length));

    for (int c = 0; c < in.getNumChannels(); ++c)
    {
        // A fresh interpolator per channel, so no channel's history leaks into the next.
        juce::LagrangeInterpolator interpolator;
        interpolator.process (ratio, in.getReadPointer (c), out.getWritePointer (c), out.getNumSamples(),
                              in.getNumSamples(), 0);
    }

    return out;
}

juce::AudioBuffer<float> withChannels (const juce::AudioBuffer<float>& in, int channels)
{
    juce::AudioBuffer<float> out (channels, in.getNumSamples());

    // Missing channels repeat the last source channel: mono to stereo duplicates it, stereo to
    // mono keeps only the left channel.
    for (int c = 0; c < channels; ++c)
        out.copyFrom (c, 0, in, juce::jmin (c, in.getNumChannels() - 1), 0, in.getNumSamples());

    return out;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate, juce::String& error)
{
    // Deleted first because JUCE's file output stream writes at the end of an existing file;
    // without this a new render would be appended to the old one.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());

    if (stream == nullptr)
    {
        error = "Cannot write " + file.getFullPathName();
        return false;
    }

    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));

    if (writer == nullptr)
    {
        error = "Cannot write WAV at this rate to " + file.getFullPathName();
        return false;
    }

    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

void listParameters (HostedPlugin& plugin)
{
    // The plain values come from the saved state and are keyed by identifier, which is also each
    // parameter's name, so the lookup below matches them up.
    const auto values = plugin.getPlainValues();
    int index = 0;

    for (auto* p : plugin.getInstance().getParameters())
    {
        const auto name = p->getName (1024);
        const auto it = values.find (name);
        // The range shows the texts at normalised 0 and 1; the plain value in parentheses appears
        // only for parameters the state listed.
        std::cout << juce::String (index++).paddedLeft (' ', 3) << "  " << name.paddedRight (' ', 36)
                  << " range [" << p->getText (0.0f, 64) << " .. " << p->getText (1.0f, 64) << "]"
                  << "  default " << p->getText (p->getDefaultValue(), 64)
                  << "  now " << p->getCurrentValueAsText()
                  << (it != values.end() ? "  (" + juce::String (it->second) + ")" : juce::String())
                  << "\n";
    }
}

int run (const juce::StringArray& args)
{
    Options o;
    juce::String error;

    if (! parseArguments (args, o, error))
    {
        if (error.isNotEmpty())
            std::cerr << "kalvor-host: " << error << "\n\n";
        std::cerr << usage;
        // Exit codes: 0 after --help, 2 for bad arguments (and bad --set values), 1 for failures
        // while running.
        return error.isEmpty() ? 0 : 2;
    }

    juce::AudioBuffer<float> input;
    double rate = o.rate > 0.0 ? o.rate : 48000.0;

    // Listing renders nothing: then no signal is read or made.
    if (o.listParameters)
        input.setSize (2, 0);
    else if (o.input != juce::File())
    {
        double fileRate = 0.0;
        if (! readWav (o.input, input, fileRate, error))
        {
            std::cerr << "kalvor-host: " << error << "\n";
            return 1;
        }
        // A given --rate wins over the file's rate, and the input is resampled to it.
        rate = o.rate > 0.0 ? o.rate : fileRate;
        input = resample (input, fileRate, rate);
    }
    else
    {
        // The demo is always stereo, so without --channels the main bus gets 2 channels.
        input = DemoSignal::make (rate, 2, o.seconds);
    }

    // Example: a 6-channel file without --channels gives jlimit (1, 2, 6) = 2.
    const auto channels = o.channels > 0 ? o.channels : juce::jlimit (1, 2, input.getNumChannels());
    input = withChannels (input, channels);

    juce::AudioBuffer<float> key;
    const juce::AudioBuffer<float>* keyPointer = nullptr;

    if (o.sidechainFile != juce::File() && ! o.listParameters)
    {
        double keyRate = 0.0;
        if (! readWav (o.sidechainFile, key, keyRate, error))
        {
            std::cerr << "kalvor-host: " << error << "\n";
            return 1;
        }
        key = resample (key, keyRate, rate);
        // The key keeps its own channel count but takes the input's length: a 1 s key under a 4 s
        // input leaves the last 3 s silent, and a longer key is cut.
        juce::AudioBuffer<float> sized (juce::jmax (1, key.getNumChannels()), input.getNumSamples());
        sized.clear();
        for (int c = 0; c < key.getNumChannels(); ++c)
            sized.copyFrom (c, 0, key, c, 0, juce::jmin (key.getNumSamples(), input.getNumSamples()));
        key = std::move (sized);
        keyPointer = &key;
    }

    std::cout << "Loading " << o.plugin.getFullPathName() << "\n";
    // Rate and block size are given at creation, but prepare below runs again because setLayout
    // deactivates the plug-in.
    auto plugin = HostedPlugin::load (o.plugin, rate, o.block, error);

    if (plugin == nullptr)
    {
        std::cerr << "kalvor-host: " << error << "\n";
        return 1;
    }

    const auto& desc = plugin->getDescription();
    std::cout << desc.name << " " << desc.version << " by " << desc.manufacturerName << " ("
              << desc.pluginFormatName << ", " << plugin->getInstance().getParameters().size() << " parameters)\n";

    if (! plugin->setLayout (channels, o.sidechainChannels))
    {
        std::cerr << "kalvor-host: the plug-in refuses " << channels << " main channels with a "
                  << o.sidechainChannels << "-channel sidechain\n";
        return 1;
    }

    // Preparing before the preset and --set values means they are applied to an active plug-in, as
    // in a running session.
    plugin->prepare (rate, o.block);

    if (o.preset.isNotEmpty())
    {
        // Search order: --preset-dir places first, then the user preset folders, then the factory
        // archive if the build names one.
        auto places = o.presetPlaces;
        places.addArray (PresetFile::userPresetFolders());

        if (const juce::File factory (juce::String (KALVOR_FACTORY_PRESET_ARCHIVE)); factory.getFullPathName().isNotEmpty())
            places.add (factory);

        const auto found = PresetFile::find (o.preset, places);

        if (found.error.isNotEmpty())
        {
            std::cerr << "kalvor-host: " << found.error << "\n";
            return 1;
        }

        const auto values = PresetFile::parse (found.text);

        if (values.empty())
        {
            std::cerr << "kalvor-host: no readable preset in " << found.description << "\n";
            return 1;
        }

        // Keys the plug-in does not know are reported, not treated as failures.
        const auto unknown = plugin->setParameters (values);
        std::cout << "Preset \"" << o.preset << "\" (" << found.description << "): "
                  << (int) values.size() - unknown.size() << " values applied";
        if (! unknown.isEmpty())
            std::cout << ", unknown keys ignored: " << unknown.joinIntoString (", ");
        std::cout << "\n";
    }

    // Applied after the preset so that a --set value overrides the preset's value for the same
    // parameter.
    for (const auto& id : o.sets.getAllKeys())
    {
        const auto text = o.sets[id];
        const auto value = number (text);

        if (! std::isfinite (value))
        {
            std::cerr << "kalvor-host: " << id << " needs a number, not " << text << "\n";
            return 2;
        }

        if (! plugin->setParameter (id, (float) value))
        {
            std::cerr << "kalvor-host: the plug-in has no parameter " << id << "\n";
            return 2;
        }
    }

    if (o.listParameters)
    {
        // Values the host sets reach the plug-in's processor with its next block: play one
        // silent block (nothing is kept) so that the listed plain values are the ones in effect.
        juce::AudioBuffer<float> silence (juce::jmax (1, channels), juce::jmin (o.block, 512));
        silence.clear();
        juce::AudioBuffer<float> ignored;
        OfflineRenderer (*plugin).render (silence, nullptr, ignored);
        // Lets messages the plug-in sends to the host arrive before its state is read for the
        // listing.
        HostedPlugin::pumpMessages (100);

        listParameters (*plugin);
        return 0;
    }

    // Parameter changes reach the plug-in's processor with the next block; let the plug-in's
    // own corrections settle first, as they would in a running session.
    HostedPlugin::pumpMessages (100);

    OfflineRenderer renderer (*plugin);
    renderer.setBlockSize (o.block);
    juce::AudioBuffer<float> output;
    // The last argument asks for latency compensation unless --keep-latency was given.
    const auto report = renderer.renderAndMeasure (input, keyPointer, output, rate, ! o.keepLatency);

    if (! writeWav (o.output, output, rate, error))
    {
        std::cerr << "kalvor-host: " << error << "\n";
        return 1;
    }

    std::cout << "Rendered " << input.getNumSamples() << " samples (" << channels << " ch, "
              << rate << " Hz, blocks of " << o.block << ") to " << o.output.getFullPathName() << "\n";
    std::cout << report.toText();

    if (o.screenshot != juce::File())
    {
        // The editor gets 1000 ms to draw; the plug-in is still prepared after the render when its
        // editor opens.
        const auto shot = EditorScreenshot::capture (plugin->getInstance(), 1000, o.editorSize);

        if (! shot.image.isValid() || ! EditorScreenshot::writePng (shot.image, o.screenshot, error))
        {
            // The capture's own error is preferred; otherwise the error is the one writePng filled
            // in.
            std::cerr << "kalvor-host: no editor screenshot: " << (shot.error.isNotEmpty() ? shot.error : error) << "\n";
            return 1;
        }

        std::cout << "Editor " << shot.editorBounds.getWidth() << " x " << shot.editorBounds.getHeight()
                  << ", screenshot written to " << o.screenshot.getFullPathName() << "\n";
    }

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
    {
        // Arguments that are not valid UTF-8 are rejected before JUCE turns them into strings.
        const auto argument = SafeText::fromCString (argv[i]);

        if (! argument.has_value())
        {
            std::cerr << "kalvor-host: argument " << i << " is not valid UTF-8 text: "
                      << SafeText::escape (argv[i], std::strlen (argv[i])) << "\n";
            return 2;
        }

        args.add (*argument);
    }

    // Relative paths are resolved against the current folder, whose name JUCE reads unchecked.
    {
        // A path longer than 4096 bytes makes getcwd fail, and the check is then skipped.
        std::vector<char> folder (4096);

        if (::getcwd (folder.data(), folder.size()) != nullptr && ! SafeText::fromCString (folder.data()).has_value())
        {
            std::cerr << "kalvor-host: the current folder's path is not valid UTF-8 text: "
                      << SafeText::escape (folder.data(), std::strlen (folder.data())) << "\n";
            return 2;
        }
    }

    // The editor's window needs the atoms a bare X server lacks; made before JUCE looks them up.
    const auto atoms = args.contains ("--screenshot") ? std::make_unique<XServerAtoms>() : nullptr;

    juce::ScopedJuceInitialiser_GUI juce;

    const auto result = run (args);
    // Objects registered for deletion at shutdown go before the initialiser leaves scope, while
    // JUCE is still set up.
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
