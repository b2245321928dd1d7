#include "SettingsFile.h"
#include "PresetFolders.h"
#include "SafeFolder.h"
#include "SafeText.h"
#include "SafeXmlReader.h"

#include <cstring>

namespace
{
    constexpr const char* fileSuffix = "settings";
    constexpr const char* makerFolder = "KALVOR";

    // The two binary forms juce::PropertiesFile writes (this product writes the compressed one).
    const auto plainMagic = (juce::uint32) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P');
    const auto compressedMagic = (juce::uint32) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P');

    /** True when every key and value of the binary form is valid text: after the 4-byte
        count, juce::PropertiesFile reads NUL-terminated strings up to the end. */
    bool hasOnlyTextValues (const void* data, size_t numBytes)
    {
        if (numBytes <= 4)
            return true;

        const auto* bytes = static_cast<const char*> (data);
        const auto* const end = bytes + numBytes;

        for (auto* start = bytes + 4; start < end;)
        {
            const auto* stop = static_cast<const char*> (std::memchr (start, 0, (size_t) (end - start)));

            if (stop == nullptr)
                stop = end;

            if (! SafeText::isValidUtf8 (start, (size_t) (stop - start)))
                return false;

            start = stop + 1;
        }

        return true;
    }

    bool isAcceptableContent (const juce::MemoryBlock& bytes)
    {
        if (bytes.getSize() >= 4)
        {
            const auto magic = juce::ByteOrder::littleEndianInt (bytes.getData());

            if (magic == plainMagic)
                return hasOnlyTextValues (juce::addBytesToPointer (bytes.getData(), 4), bytes.getSize() - 4);

            if (magic == compressedMagic)
            {
                // Unpacked within the same cap, so a small file cannot expand without end.
                juce::MemoryInputStream packed (juce::addBytesToPointer (bytes.getData(), 4), bytes.getSize() - 4, false);
                juce::GZIPDecompressorInputStream unpacked (packed);
                juce::MemoryBlock content;
                return SafeXmlReader::readLimited (unpacked, SettingsFile::maxFileBytes, content)
                    && hasOnlyTextValues (content.getData(), content.getSize());
            }
        }

        // Anything else would be read as XML.
        SafeXmlReader::Limits limits;
        limits.maxBytes = SettingsFile::maxFileBytes;
        limits.maxDepth = 32;
        return SafeXmlReader::isAcceptable (bytes.getData(), bytes.getSize(), limits);
    }
}

bool SettingsFile::isAcceptableFile (const juce::File& file)
{
    if (! file.exists())
        return true;

    if (! file.existsAsFile() || file.getSize() > maxFileBytes)
        return false;

    juce::FileInputStream stream (file);
    juce::MemoryBlock bytes;

    if (stream.failedToOpen() || ! SafeXmlReader::readLimited (stream, maxFileBytes, bytes))
        return false;

    return isAcceptableContent (bytes);
}

juce::File SettingsFile::getRefusedFileLocation (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".refused");
}

bool SettingsFile::screenFileOnDisk (const juce::File& file)
{
    if (file == juce::File() || isAcceptableFile (file))
        return true;

    // Kept beside the settings for the user to inspect; the settings start afresh.
    const auto refused = getRefusedFileLocation (file);
    SafeFolder::removeRecursively (refused);
    return file.moveFileTo (refused) && ! file.exists();
}

juce::PropertiesFile::Options SettingsFile::createOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
    options.filenameSuffix = fileSuffix;
    options.osxLibrarySubFolder = "Application Support";

   #if JUCE_LINUX || JUCE_BSD
    // The per-user configuration folder (~/.config unless XDG says otherwise).
    const auto configFolder = PresetFolders::getSpecialFolder (juce::File::userApplicationDataDirectory);

    if (configFolder != juce::File())
        options.folderName = configFolder.getChildFile (makerFolder).getChildFile (productName).getFullPathName();
   #else
    options.folderName = juce::String (makerFolder) + "/" + productName;
   #endif

    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    return options;
}

juce::File SettingsFile::getSettingsFileLocation()
{
   #if JUCE_LINUX || JUCE_BSD
    // Without a configuration folder whose name is text, the settings live in memory only.
    if (createOptions().folderName.isEmpty())
        return {};
   #endif

    return createOptions().getDefaultFile();
}

SettingsFile::SettingsFile()
{
    // A file that may not be read and cannot be set aside is left alone: the settings
    // then live in memory only and writing them reports failure.
    const auto file = getSettingsFileLocation();
    properties = std::make_unique<juce::PropertiesFile> (screenFileOnDisk (file) ? file : juce::File(),
                                                         createOptions());

    const juce::ScopedLock sl (properties->getLock());

    if (properties->getValue (productKey) != productName)
    {
        properties->setValue (productKey, productName);
        properties->saveIfNeeded();
    }
}

SettingsFile::~SettingsFile() = default;

bool SettingsFile::storeFavourites (const juce::String& favouritesText)
{
    const juce::ScopedLock sl (properties->getLock());

    if (! screenFileOnDisk (properties->getFile()))
        return false;

    // Take in what other instances wrote, so that writing the file keeps it.
    properties->reload();
    properties->setValue (favouritesKey, favouritesText);
    return properties->save();
}

juce::String SettingsFile::readFavourites()
{
    const juce::ScopedLock sl (properties->getLock());

    // A fresh read: a key another instance removed must not survive in memory.
    const auto file = properties->getFile();

    if (! file.existsAsFile() || ! screenFileOnDisk (file) || ! file.existsAsFile())
        return {};

    juce::PropertiesFile onDisk (file, createOptions());
    const auto text = onDisk.getValue (favouritesKey);
    onDisk.setNeedsToBeSaved (false);

    properties->setValue (favouritesKey, text);
    properties->setNeedsToBeSaved (false);
    return text;
}
