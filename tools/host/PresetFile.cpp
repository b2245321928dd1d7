#include "PresetFile.h"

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

juce::String PresetFile::find (const juce::String& nameOrPath, const juce::Array<juce::File>& places)
{
    if (juce::File::isAbsolutePath (nameOrPath) && juce::File (nameOrPath).existsAsFile())
        return juce::File (nameOrPath).loadFileAsString();

    const auto wanted = nameOrPath.trim();

    for (const auto& place : places)
    {
        if (place.isDirectory())
        {
            for (const auto& entry : juce::RangedDirectoryIterator (place, true, "*.mbcprs", juce::File::findFiles))
                if (entry.getFile().getFileNameWithoutExtension().equalsIgnoreCase (wanted))
                    return entry.getFile().loadFileAsString();
        }
        else if (place.existsAsFile() && place.hasFileExtension ("zip"))
        {
            juce::ZipFile zip (place);

            for (int i = 0; i < zip.getNumEntries(); ++i)
            {
                const auto* entry = zip.getEntry (i);
                const juce::File entryPath ("/" + entry->filename);

                if (entryPath.hasFileExtension ("mbcprs")
                    && entryPath.getFileNameWithoutExtension().equalsIgnoreCase (wanted))
                {
                    if (std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (i)); stream != nullptr)
                        return stream->readEntireStreamAsString();
                }
            }
        }
    }

    return {};
}

juce::File PresetFile::userPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("KALVOR")
        .getChildFile ("KALVOR Multiband Compressor")
        .getChildFile ("Presets");
}
