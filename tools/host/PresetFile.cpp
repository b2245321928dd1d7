#include "PresetFile.h"

#include "PresetFolders.h"

#include <memory>
#include <vector>

namespace
{
/** One preset the look-up can choose: its name and how to read it. */
struct Candidate
{
    juce::String name;
    juce::File file;           // a preset file, or the archive holding it
    int archiveEntry = -1;     // entry index inside the archive, -1 for a plain file

    juce::String read() const
    {
        if (archiveEntry < 0)
            return file.loadFileAsString();

        juce::ZipFile zip (file);
        const std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (archiveEntry));
        return stream != nullptr ? stream->readEntireStreamAsString() : juce::String();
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
            auto files = place.findChildFiles (juce::File::findFiles, true, "*.mbcprs");
            files.sort(); // a stable order whatever the file system lists first

            for (const auto& file : files)
                candidates.push_back ({ PresetFile::presetNameOf (file.getFileName()), file, -1 });
        }
        else if (place.existsAsFile() && place.hasFileExtension ("zip"))
        {
            juce::ZipFile zip (place);

            for (int i = 0; i < zip.getNumEntries(); ++i)
            {
                const auto entryName = zip.getEntry (i)->filename;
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
    const auto xml = juce::parseXML (text);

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
            const auto value = e->getAllSubText().trim().getDoubleValue();

            if (std::isfinite (value))
                values[key] = (float) value;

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
        return { asPath.loadFileAsString(), asPath.getFullPathName(), {} };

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
    const auto product = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                             .getChildFile (PresetFolders::makerFolderName)
                             .getChildFile (PresetFolders::productFolderName);

    return { product.getChildFile (PresetFolders::presetsFolderName), product };
}
