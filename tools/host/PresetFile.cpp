#include "PresetFile.h"

#include "PresetFolders.h"
#include "SafeFolder.h"
#include "SafeNumber.h"
#include "SafeText.h"
#include "SafeXmlReader.h"
#include "SafeZip.h"

#include <iostream>
#include <memory>
#include <vector>

namespace
{
/** Largest preset document read (real ones are a few kB). */
constexpr juce::int64 maxPresetBytes = 1024 * 1024;

/** Deepest folder level searched below a place. */
constexpr int maxFolderDepth = 8;

/** The stream's bytes as text; empty when larger than a preset can be or not valid text. */
juce::String readPresetText (juce::InputStream& stream)
{
    juce::MemoryBlock bytes;

    if (! SafeXmlReader::readLimited (stream, maxPresetBytes, bytes))
        return {};

    return SafeText::fromBytes (bytes).value_or (juce::String());
}

void reportSkippedNames (const juce::File& folder, const juce::StringArray& names)
{
    for (const auto& name : names)
        std::cerr << "kalvor-host: skipped a file in " << folder.getFullPathName()
                  << " whose name is not valid text: " << name << "\n";
}

/** The preset files in the folder and below it, in a stable order. */
void addPresetFiles (const juce::File& folder, int depth, juce::Array<juce::File>& files)
{
    const auto presets = SafeFolder::list (folder, SafeFolder::Kind::files, ".mbcprs");
    reportSkippedNames (folder, presets.skippedNames);

    for (const auto& file : presets.items)
        files.add (file);

    if (depth >= maxFolderDepth)
        return;

    const auto folders = SafeFolder::list (folder, SafeFolder::Kind::folders);
    reportSkippedNames (folder, folders.skippedNames);

    for (const auto& child : folders.items)
        if (! child.isSymbolicLink())
            addPresetFiles (child, depth + 1, files);
}

/** One preset the look-up can choose: its name and how to read it. */
struct Candidate
{
    juce::String name;
    juce::File file;           // a preset file, or the archive holding it
    int archiveEntry = -1;     // entry index inside the archive, -1 for a plain file

    juce::String read() const
    {
        if (archiveEntry < 0)
        {
            juce::FileInputStream stream (file);
            return stream.openedOk() ? readPresetText (stream) : juce::String();
        }

        const auto zip = SafeZip::open (file);

        if (zip == nullptr)
            return {};

        const std::unique_ptr<juce::InputStream> stream (zip->createStreamForEntry (archiveEntry));
        return stream != nullptr ? readPresetText (*stream) : juce::String();
    }

    juce::String describe() const
    {
        return archiveEntry < 0 ? file.getFullPathName() : "\"" + name + "\" in " + file.getFullPathName();
    }
};

std::vector<Candidate> collectCandidates (const juce::Array<juce::File>& places)
{
    std::vector<Candidate> candidates;

    for (const auto& place : places)
    {
        if (place.isDirectory())
        {
            juce::Array<juce::File> files;
            addPresetFiles (place, 0, files);
            files.sort(); // a stable order whatever the file system lists first

            for (const auto& file : files)
                candidates.push_back ({ PresetFile::presetNameOf (file.getFileName()), file, -1 });
        }
        else if (place.existsAsFile() && place.hasFileExtension ("zip"))
        {
            const auto zip = SafeZip::open (place);

            if (zip == nullptr)
            {
                std::cerr << "kalvor-host: skipped " << place.getFullPathName()
                          << ": an entry name in it is not valid text\n";
                continue;
            }

            for (int i = 0; i < zip->getNumEntries(); ++i)
            {
                const auto entryName = zip->getEntry (i)->filename;
                const auto fileName = entryName.fromLastOccurrenceOf ("/", false, false);

                if (fileName.endsWithIgnoreCase (".mbcprs"))
                    candidates.push_back ({ PresetFile::presetNameOf (fileName), place, i });
            }
        }
    }

    return candidates;
}

/** True when the argument is meant as a path rather than a preset name. */
bool looksLikePath (const juce::String& argument)
{
    return argument.containsAnyOf ("/\\") || argument.endsWithIgnoreCase (".mbcprs");
}
} // namespace

std::map<juce::String, float> PresetFile::parse (const juce::String& text)
{
    std::map<juce::String, float> values;
    SafeXmlReader::Limits limits;
    limits.maxBytes = maxPresetBytes;
    const auto xml = SafeXmlReader::parse (text, limits);

    if (xml == nullptr || ! xml->hasTagName ("plist"))
        return values;

    const auto* dict = xml->getChildByName ("dict");

    if (dict == nullptr)
        return values;

    juce::String key;

    for (auto* e : dict->getChildIterator())
    {
        if (e->hasTagName ("key"))
        {
            key = e->getAllSubText().trim();
        }
        else if ((e->hasTagName ("real") || e->hasTagName ("integer")) && key.isNotEmpty())
        {
            const auto value = SafeNumber::parse (e->getAllSubText().trim());

            if (value.has_value() && std::isfinite (*value))
                values[key] = (float) *value;

            key.clear();
        }
        else
        {
            key.clear();
        }
    }

    return values;
}

juce::String PresetFile::presetNameOf (const juce::String& fileName)
{
    return PresetFolders::presetNameFromFile (juce::File ("/" + fileName.fromLastOccurrenceOf ("/", false, false)));
}

PresetFile::Lookup PresetFile::find (const juce::String& nameOrPath, const juce::Array<juce::File>& places)
{
    if (nameOrPath.isEmpty())
        return { {}, {}, "an empty preset name" };

    // A path, absolute or relative to the folder the host was started in.
    const auto asPath = juce::File::getCurrentWorkingDirectory().getChildFile (nameOrPath);

    if (asPath.existsAsFile())
    {
        juce::FileInputStream stream (asPath);
        const auto text = stream.openedOk() ? readPresetText (stream) : juce::String();

        if (text.isEmpty())
            return { {}, {}, "the file " + asPath.getFullPathName() + " is not a readable preset (too large or not valid text)" };

        return { text, asPath.getFullPathName(), {} };
    }

    if (looksLikePath (nameOrPath))
        return { {}, {}, "no preset file at " + asPath.getFullPathName() };

    // A name, compared as the plug-in compares preset names: in capitals, exactly.
    const auto wanted = nameOrPath.toUpperCase();
    const auto candidates = collectCandidates (places);

    for (const auto& c : candidates)
        if (c.name == wanted)
            return { c.read(), c.describe(), {} };

    // The same name without (or with other) trailing spaces, when only one name fits.
    const Candidate* match = nullptr;
    juce::StringArray fitting;

    for (const auto& c : candidates)
    {
        if (c.name.trimEnd() != wanted.trimEnd())
            continue;

        if (match == nullptr)
            match = &c;

        fitting.addIfNotAlreadyThere ("\"" + c.name + "\"");
    }

    if (fitting.size() > 1)
        return { {}, {}, "the name \"" + nameOrPath + "\" fits several presets: " + fitting.joinIntoString (", ") };

    if (match != nullptr)
        return { match->read(), match->describe(), {} };

    return { {}, {}, "no preset named \"" + nameOrPath + "\"" };
}

juce::Array<juce::File> PresetFile::userPresetFolders()
{
    const auto product = PresetFolders::getSpecialFolder (juce::File::userDocumentsDirectory)
                             .getChildFile (PresetFolders::makerFolderName)
                             .getChildFile (PresetFolders::productFolderName);

    return { product.getChildFile (PresetFolders::presetsFolderName), product };
}
