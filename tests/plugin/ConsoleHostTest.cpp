// The console host (kalvor-host) as a user runs it: the built tool started in a folder of its
// own, rendering through the built bundle, finding presets by name or path.

#include "DemoSignal.h"
#include "PresetFile.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

namespace
{
juce::File tool()    { return juce::File (juce::String (KALVOR_TEST_HOST_TOOL)); }
juce::File bundle()  { return juce::File (juce::String (KALVOR_TEST_BUNDLE)); }
juce::File factory() { return juce::File (juce::String (KALVOR_TEST_FACTORY_ARCHIVE)); }

struct ToolRun
{
    int exitCode = -1;
    juce::String output;
};

class ConsoleHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("kalvor-host-test", {}, false);
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** Runs the tool with the test's folder as its current folder (it inherits HOME, which
        the test main points at a temporary folder, so the user preset folders lie there). */
    ToolRun run (const juce::StringArray& arguments) const
    {
        juce::StringArray command { "/usr/bin/env", "--chdir=" + folder.getFullPathName(), tool().getFullPathName(),
                                    "--plugin", bundle().getFullPathName() };
        command.addArray (arguments);

        juce::ChildProcess process;
        ToolRun result;

        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return result;

        result.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        result.exitCode = (int) process.getExitCode();
        return result;
    }

    juce::File folder;
};

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
    ASSERT_NE (stream, nullptr);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));
    ASSERT_NE (writer, nullptr);
    stream.release();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()));
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    juce::AudioBuffer<float> buffer;

    if (reader != nullptr)
    {
        buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    }

    return buffer;
}

int loudestSample (const juce::AudioBuffer<float>& buffer, int channel)
{
    const auto* data = buffer.getReadPointer (channel);
    return (int) (std::max_element (data, data + buffer.getNumSamples(),
                                    [] (float a, float b) { return std::abs (a) < std::abs (b); })
                  - data);
}

/** The factory preset document of that exact name, from the build's archive. */
juce::String factoryPresetText (const juce::String& name)
{
    juce::ZipFile zip (factory());

    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (zip.getEntry (i)->filename.endsWith ("/" + name + ".mbcprs"))
            if (std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i)); in != nullptr)
                return in->readEntireStreamAsString();

    return {};
}
} // namespace

TEST_F (ConsoleHostTest, RendersLineUpWithTheInputUnlessTheLatencyIsKept)
{
    constexpr double rate = 48000.0;
    constexpr int length = 24000, impulseAt = 1000, lookAheadLatency = 239; // 5 ms at 48 kHz

    juce::AudioBuffer<float> impulse (2, length);
    impulse.clear();
    impulse.setSample (0, impulseAt, 0.5f);
    impulse.setSample (1, impulseAt, 0.5f);
    writeWav (folder.getChildFile ("impulse.wav"), impulse, rate);

    // The crossovers' phase response spreads the impulse over the samples after it: it begins
    // where it was put (compensated) or one latency later (kept).
    const struct
    {
        const char* option;
        const char* output;
        int expectedOnset;
    } cases[] = { { nullptr, "compensated.wav", impulseAt },
                  { "--keep-latency", "raw.wav", impulseAt + lookAheadLatency } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.output);
        juce::StringArray arguments { "--input", "impulse.wav", "--output", c.output, "--rate", "48000",
                                      "--set", "LookAhead=2" };
        if (c.option != nullptr)
            arguments.add (c.option);

        const auto result = run (arguments);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_TRUE (result.output.contains ("Latency:      239 samples")) << result.output;

        const auto out = readWav (folder.getChildFile (c.output));
        ASSERT_EQ (out.getNumChannels(), 2);
        EXPECT_EQ (out.getNumSamples(), length);

        for (int channel = 0; channel < 2; ++channel)
        {
            int onset = -1;

            for (int i = 0; i < out.getNumSamples() && onset < 0; ++i)
                if (std::abs (out.getSample (channel, i)) > 1.0e-4f)
                    onset = i;

            EXPECT_EQ (onset, c.expectedOnset) << "channel " << channel;
            EXPECT_NEAR (loudestSample (out, channel), c.expectedOnset, 8) << "channel " << channel;
        }
    }

    // The compensated file is the raw one without its first latency samples, and its end is
    // the response to the extra silence fed after the input.
    const auto compensated = readWav (folder.getChildFile ("compensated.wav"));
    const auto raw = readWav (folder.getChildFile ("raw.wav"));
    ASSERT_EQ (compensated.getNumSamples(), raw.getNumSamples());
    float worst = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i + lookAheadLatency < length; ++i)
            worst = std::max (worst, std::abs (compensated.getSample (channel, i) - raw.getSample (channel, i + lookAheadLatency)));

    EXPECT_LE (worst, 1.0e-6f);
}

TEST_F (ConsoleHostTest, PresetsAreFoundByNameAndByRelativePath)
{
    // A user's copy of a factory preset in a sub-folder of the current folder.
    const auto text = factoryPresetText ("LOW LOCK ");
    ASSERT_TRUE (text.isNotEmpty());
    ASSERT_TRUE (folder.getChildFile ("mine").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("mine/copy.mbcprs").replaceWithText (text));

    const struct
    {
        const char* preset;
        bool found;
    } cases[] = {
        { "LOW LOCK ", true },
        { "LOW LOCK", true },
        { "low lock", true },
        { "DRUMBUS TECHNO STABILIZE ", true },
        { "DRUMBUS TECHNO STABILIZE", true },
        { "Vox Glow", true },
        { "mine/copy.mbcprs", true },
        { "./mine/../mine/copy.mbcprs", true },
        { "NO SUCH PRESET", false },
        { "mine/missing.mbcprs", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preset);
        const auto result = run ({ "--preset", c.preset, "--list-parameters" });

        if (c.found)
        {
            EXPECT_EQ (result.exitCode, 0) << result.output;
            EXPECT_TRUE (result.output.contains ("58 values applied")) << result.output;
        }
        else
        {
            EXPECT_EQ (result.exitCode, 1) << result.output;
            EXPECT_FALSE (result.output.contains ("values applied")) << result.output;
        }
    }
}

TEST_F (ConsoleHostTest, ListingParametersOnlyLists)
{
    for (const auto& arguments : { juce::StringArray { "--list-parameters" },
                                   juce::StringArray { "--list-parameters", "--output", "listed.wav", "--set", "DryWet=40" } })
    {
        SCOPED_TRACE (arguments.joinIntoString (" "));
        const auto result = run (arguments);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_TRUE (result.output.contains ("LowBandFrequency")) << result.output;
        EXPECT_FALSE (result.output.contains ("Rendered")) << result.output;
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "the tool wrote a file";
    }

    // The value set is the one listed, in the plug-in's own plain value too.
    const auto result = run ({ "--list-parameters", "--set", "DryWet=40" });
    juce::String dryWetLine;

    for (const auto& line : juce::StringArray::fromLines (result.output))
        if (line.contains (" DryWet "))
            dryWetLine = line;

    EXPECT_TRUE (dryWetLine.contains ("(40")) << result.output;
}

TEST_F (ConsoleHostTest, HelpAndTheDemoRenderWorkAsDocumented)
{
    // The README's example.
    const auto help = run ({ "--help" });
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.output.contains ("Usage: kalvor-host")) << help.output;
    EXPECT_TRUE (help.output.contains ("--keep-latency")) << help.output;

    // The set-up's demo render.
    const auto demo = run ({ "--output", "demo.wav", "--rate", "48000", "--block", "512" });
    ASSERT_EQ (demo.exitCode, 0) << demo.output;
    const auto out = readWav (folder.getChildFile ("demo.wav"));
    EXPECT_EQ (out.getNumChannels(), 2);
    EXPECT_EQ (out.getNumSamples(), 4 * 48000);

    // The README's render of a file of one's own, with a preset and a parameter.
    writeWav (folder.getChildFile ("mix.wav"), DemoSignal::make (44100.0, 2, 1.0), 44100.0);
    const auto render = run ({ "--input", "mix.wav", "--output", "out.wav", "--preset", "low lock", "--set", "LookAhead=2" });
    ASSERT_EQ (render.exitCode, 0) << render.output;
    EXPECT_TRUE (render.output.contains ("58 values applied")) << render.output;
    EXPECT_EQ (readWav (folder.getChildFile ("out.wav")).getNumSamples(), 44100);
}

TEST (PresetFileLookup, NamesAreMatchedAsThePluginMatchesThem)
{
    const auto places = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("kalvor-preset-lookup", {}, false);
    ASSERT_TRUE (places.createDirectory());
    const auto text = factoryPresetText ("Vox Glow");
    ASSERT_TRUE (text.isNotEmpty());

    // Two names that differ only by trailing spaces, and one without a twin.
    for (const auto* name : { "TWIN .mbcprs", "TWIN  .mbcprs", "Single.v2.mbcprs" })
        ASSERT_TRUE (places.getChildFile (name).replaceWithText (text));

    const juce::Array<juce::File> where { places, factory() };

    const struct
    {
        const char* name;
        const char* expectedIn; // part of the description of what was found; null: nothing
    } cases[] = {
        { "TWIN ", "TWIN .mbcprs" },            // exact names win
        { "twin  ", "TWIN  .mbcprs" },
        { "TWIN", nullptr },                    // fits two presets: refused
        { "SINGLE.V2", "Single.v2.mbcprs" },    // the name runs to the last "."
        { "single.v2 ", "Single.v2.mbcprs" },   // a trailing space too many, unambiguous
        { "LOW LOCK", "LOW LOCK " },            // from the archive
        { "drumbus techno stabilize ", "DRUMBUS TECHNO STABILIZE " },
        { " LOW LOCK", nullptr },               // leading spaces are part of the name
        { "", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("\"") + c.name + "\"");
        const auto found = PresetFile::find (c.name, where);

        if (c.expectedIn == nullptr)
        {
            EXPECT_TRUE (found.text.isEmpty());
            EXPECT_TRUE (found.error.isNotEmpty());
        }
        else
        {
            EXPECT_TRUE (found.error.isEmpty()) << found.error;
            EXPECT_TRUE (found.description.contains (c.expectedIn)) << found.description;
            EXPECT_FALSE (PresetFile::parse (found.text).empty());
        }
    }

    places.deleteRecursively();
}

TEST_F (ConsoleHostTest, BytesThatAreNotTextAreRefusedOrNeverRead)
{
    // A command-line argument that is not text: refused before anything runs.
    const juce::StringArray shellCommand { "/bin/sh", "-c", "exec \"$0\" --preset \"$(printf 'a\\340\\035')\" --list-parameters",
                                           tool().getFullPathName() };
    juce::ChildProcess shell;
    ASSERT_TRUE (shell.start (shellCommand, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto shellOutput = shell.readAllProcessOutput();
    shell.waitForProcessToFinish (60000);
    EXPECT_EQ (shell.getExitCode(), 2u) << shellOutput;
    EXPECT_TRUE (shellOutput.contains ("a\\xe0\\x1d")) << shellOutput;

    // A preset file that is not text: refused, nothing applied.
    const std::string badPreset ("<plist><dict><key>Categories</key>\n<string>\xe0\x1d</string></dict></plist>");
    ASSERT_TRUE (folder.getChildFile ("bad.mbcprs").replaceWithData (badPreset.data(), badPreset.size()));
    const auto preset = run ({ "--preset", "bad.mbcprs", "--list-parameters" });
    EXPECT_EQ (preset.exitCode, 1) << preset.output;
    EXPECT_FALSE (preset.output.contains ("values applied")) << preset.output;

    // A WAV file whose INFO list holds bytes that are not text: the audio is read, the list never.
    writeWav (folder.getChildFile ("plain.wav"), DemoSignal::make (44100.0, 2, 0.5), 44100.0);
    juce::MemoryBlock wav;
    ASSERT_TRUE (folder.getChildFile ("plain.wav").loadFileAsData (wav));
    const std::string name ("\xe0\x1d\xd4\xf0\x0b\x0b\x0b\x0b\x0b\x0bn");
    juce::MemoryOutputStream tagged;
    tagged.write (wav.getData(), 12);
    tagged.write ("LIST", 4);
    tagged.writeInt ((int) (4 + 8 + name.size() + 1));
    tagged.write ("INFOINAM", 8);
    tagged.writeInt ((int) name.size());
    tagged.write (name.data(), name.size());
    tagged.writeByte (0);
    tagged.write (juce::addBytesToPointer (wav.getData(), 12), wav.getSize() - 12);
    juce::MemoryBlock bytes (tagged.getData(), tagged.getDataSize());
    const auto riffLength = (juce::uint32) (bytes.getSize() - 8);

    for (size_t i = 0; i < 4; ++i)
        bytes[i + 4] = (char) ((riffLength >> (8 * i)) & 0xff);

    ASSERT_TRUE (folder.getChildFile ("tagged.wav").replaceWithData (bytes.getData(), bytes.getSize()));
    const auto render = run ({ "--input", "tagged.wav", "--output", "out.wav" });
    ASSERT_EQ (render.exitCode, 0) << render.output;
    EXPECT_EQ (readWav (folder.getChildFile ("out.wav")).getNumSamples(), 22050);
}
