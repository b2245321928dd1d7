// Every input kept from the fuzz targets and from testing, replayed through the entry points
// the fuzz targets run (fuzz/entries): each must be refused, and refused cleanly (the entries
// check that a refusal changed nothing). Good inputs beside them must still be accepted.

#include "FuzzEntries.h"

#include "PresetFolders.h"
#include "PresetManager.h"
#include "SafeFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
using Entry = FuzzEntries::Outcome (*) (const std::uint8_t*, std::size_t);
using FuzzEntries::Outcome;

struct Target
{
    const char* folder;
    Entry entry;
};

const Target targets[] = {
    { "xml-reader",    FuzzEntries::xmlReader },
    { "preset-file",   FuzzEntries::presetFile },
    { "user-folder",   FuzzEntries::userFolder },
    { "state-restore", FuzzEntries::stateRestore },
    { "pack-archive",  FuzzEntries::packArchive },
    { "web-reply",     FuzzEntries::webReply },
};

Outcome run (Entry entry, const std::string& bytes)
{
    return entry (reinterpret_cast<const std::uint8_t*> (bytes.data()), bytes.size());
}

Outcome run (Entry entry, const juce::MemoryBlock& bytes)
{
    return entry (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
}

std::string factoryPreset()
{
    const auto file = juce::File (KALVOR_REGRESSION_DIR).getParentDirectory().getParentDirectory()
                          .getChildFile ("Resources/Presets/Factory/BASS BOOST.mbcprs");
    return file.loadFileAsString().toStdString();
}

std::string targetName (const ::testing::TestParamInfo<Target>& target)
{
    return juce::String (target.param.folder).removeCharacters ("-").toStdString();
}

class RegressionReplay : public ::testing::TestWithParam<Target>
{
protected:
    static void TearDownTestSuite()    { FuzzEntries::shutDown(); }
};
} // namespace

TEST_P (RegressionReplay, EveryKeptInputIsRefused)
{
    const auto folder = juce::File (KALVOR_REGRESSION_DIR).getChildFile (GetParam().folder);
    const auto files = SafeFolder::list (folder, SafeFolder::Kind::files).items;

    // The user folder's inputs are made at test time (below): file names cannot live in git.
    if (std::string (GetParam().folder) != "user-folder")
    {
        ASSERT_FALSE (files.empty()) << folder.getFullPathName();
    }

    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        EXPECT_EQ (run (GetParam().entry, bytes), Outcome::refused) << file.getFileName();
    }
}

INSTANTIATE_TEST_SUITE_P (Targets, RegressionReplay, ::testing::ValuesIn (targets), targetName);

TEST (RegressionReplayGoodInputs, WellFormedInputsAreStillAccepted)
{
    const auto preset = factoryPreset();
    ASSERT_FALSE (preset.empty());

    juce::MemoryBlock archive;
    {
        const auto presetFile = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("GOOD", ".mbcprs");
        presetFile.replaceWithText (preset);
        juce::ZipFile::Builder builder;
        builder.addFile (presetFile, 9, "GOOD.mbcprs");
        juce::MemoryOutputStream out (archive, false);
        builder.writeToStream (out, nullptr);
        presetFile.deleteFile();
    }

    EXPECT_EQ (run (FuzzEntries::xmlReader, preset), Outcome::accepted);
    EXPECT_EQ (run (FuzzEntries::presetFile, preset), Outcome::accepted);
    EXPECT_EQ (run (FuzzEntries::userFolder, std::string ("Good/Other one") + '\0' + preset), Outcome::accepted);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML ("<Parameters><PARAM id=\"LowBandAboveThreshold\" value=\"-3\"/></Parameters>"),
                                           chunk);
    EXPECT_EQ (run (FuzzEntries::stateRestore, chunk), Outcome::accepted);
    EXPECT_EQ (run (FuzzEntries::packArchive, archive), Outcome::accepted);
    EXPECT_EQ (run (FuzzEntries::webReply, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n1.3.0"), Outcome::accepted);

    // A header the fetch code does not use is never read as text, whatever its bytes.
    EXPECT_EQ (run (FuzzEntries::webReply, "HTTP/1.1 200 OK\r\nServer: caf\xe9\xe0\x1d\r\nContent-Length: 5\r\n\r\n1.3.0"),
               Outcome::accepted);
}

TEST (RegressionReplayUserFolder, NamesThatAreNotTextAreSkippedAtLoadAndReported)
{
    // A file name holding the bytes that overflowed JUCE's folder iterator, beside a good one.
    const std::string badName ("Bad\xe0\x1d\xd4\xf0\x0b\x0b\x0b\x0b\x0b\x0bn");
    const auto preset = factoryPreset();

    EXPECT_EQ (run (FuzzEntries::userFolder, "Good/" + badName + '\0' + preset), Outcome::refused);

    // The files stay in the user preset folder: a plug-in loading now lists the good one only
    // and says which one it skipped.
    PresetManager manager ("mbcprs", nullptr, 0, {}, std::make_unique<PresetParser>());
    manager.initialise (nullptr, nullptr, juce::ValueTree ("Parameters"));
    manager.waitForCategoryScan();
    manager.handlePendingWork();

    juce::StringArray userPresets;

    for (auto* p : manager.getPresets())
        if (p->source == Preset::userFile)
            userPresets.add (p->name);

    EXPECT_EQ (userPresets, juce::StringArray ("GOOD"));
    ASSERT_EQ (manager.getSkippedItems().size(), 1);
    EXPECT_TRUE (manager.getSkippedItems()[0].contains ("Bad\\xe0\\x1d\\xd4\\xf0\\x0b")) << manager.getSkippedItems()[0];

    // A file whose content is not text is listed by name, refused by the category scan and reported.
    EXPECT_EQ (run (FuzzEntries::userFolder, std::string ("Lines") + '\0' + "<key>Categories</key>\n<string>\xff</string>\n"),
               Outcome::refused);
}
