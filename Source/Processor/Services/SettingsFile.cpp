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

    /** The keys and values of the binary form, read as juce::PropertiesFile reads them: the
        count, then key and value pairs; a pair with an empty key is passed over. */
    juce::StringPairArray readBinaryValues (const void* data, size_t numBytes)
    {
        juce::StringPairArray values (false);
        juce::MemoryInputStream in (data, numBytes, false);

        for (auto numValues = in.readInt(); --numValues >= 0 && ! in.isExhausted();)
        {
            const auto key = in.readString();
            const auto value = in.readString();

            if (key.isNotEmpty())
                values.set (key, value);
        }

        return values;
    }

    /** The keys and values of the XML form, read as juce::PropertiesFile reads them: the
        "VALUE" elements of a "PROPERTIES" document, a value that is XML as its one-line text. */
    juce::StringPairArray readXmlValues (const juce::XmlElement& document)
    {
        juce::StringPairArray values (false);

        if (! document.hasTagName ("PROPERTIES"))
            return values;

        for (auto* element : document.getChildWithTagNameIterator ("VALUE"))
        {
            const auto name = element->getStringAttribute ("name");

            if (name.isEmpty())
                continue;

            if (auto* xmlValue = element->getFirstChildElement())
                values.set (name, xmlValue->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
            else
                values.set (name, element->getStringAttribute ("val"));
        }

        return values;
    }

    /** Screens a settings file's bytes and reads them: their keys and values, or nothing when
        they may not be read (see the class description). */
    std::optional<juce::StringPairArray> readAcceptedValues (const juce::MemoryBlock& bytes)
    {
        if (bytes.getSize() >= 4)
        {
            const auto magic = juce::ByteOrder::littleEndianInt (bytes.getData());
            const auto* const body = juce::addBytesToPointer (bytes.getData(), 4);
            const auto bodySize = bytes.getSize() - 4;

            if (magic == plainMagic)
            {
                if (! hasOnlyTextValues (body, bodySize))
                    return std::nullopt;

                return readBinaryValues (body, bodySize);
            }

            if (magic == compressedMagic)
            {
                // Unpacked within the same cap, so a small file cannot expand without end.
                juce::MemoryInputStream packed (body, bodySize, false);
                juce::GZIPDecompressorInputStream unpacked (packed);
                juce::MemoryBlock content;

                if (! SafeXmlReader::readLimited (unpacked, SettingsFile::maxFileBytes, content)
                     || ! hasOnlyTextValues (content.getData(), content.getSize()))
                    return std::nullopt;

                return readBinaryValues (content.getData(), content.getSize());
            }
        }

        // Anything else is read as XML, from the tree of the reader that screened it.
        SafeXmlReader::Limits limits;
        limits.maxBytes = SettingsFile::maxFileBytes;
        limits.maxDepth = 32;
        const auto document = SafeXmlReader::parse (bytes.getData(), bytes.getSize(), limits);

        if (document == nullptr)
            return std::nullopt;

        return readXmlValues (*document);
    }
}

bool SettingsFile::isAcceptableFile (const juce::File& file)
{
    if (! file.exists())
        return true;

    juce::MemoryBlock bytes;
    return SafeXmlReader::readFileLimited (file, maxFileBytes, bytes) && readAcceptedValues (bytes).has_value();
}

juce::File SettingsFile::getRefusedFileLocation (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".refused");
}

bool SettingsFile::setAside (const juce::File& file)
{
    // Kept beside the settings for the user to inspect; the settings start afresh.
    const auto refused = getRefusedFileLocation (file);
    SafeFolder::removeRecursively (refused);
    return file.moveFileTo (refused) && ! file.exists();
}

bool SettingsFile::screenFileOnDisk (const juce::File& file)
{
    return file == juce::File() || isAcceptableFile (file) || setAside (file);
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

SettingsFile::FileRead SettingsFile::takeInFileOnDisk (const juce::File& file)
{
    lastRead.reset();

    if (file == juce::File() || ! file.exists())
        return FileRead::absent;

    // Taken before the read: a change that lands after it is seen by the next look.
    const auto stamp = FileStamp::of (file);
    juce::MemoryBlock bytes;
    const auto values = SafeXmlReader::readFileLimited (file, maxFileBytes, bytes) ? readAcceptedValues (bytes)
                                                                                   : std::nullopt;

    if (! values.has_value())
        return setAside (file) ? FileRead::setAside : FileRead::stuck;

    // As a reload does, the file's values replace those in memory and other keys stay;
    // the favourites are the file's, none when it holds none.
    auto& inMemory = properties->getAllProperties();
    inMemory.addArray (*values);
    inMemory.set (favouritesKey, values->getValue (favouritesKey, {}));
    lastRead = stamp;
    return FileRead::takenIn;
}

std::optional<SettingsFile::FileStamp> SettingsFile::FileStamp::of (const juce::File& file)
{
    namespace fs = std::filesystem;
    const fs::path path (file.getFullPathName().toStdString());
    std::error_code error;
    const auto size = fs::file_size (path, error);

    if (error)
        return {};

    const auto modified = fs::last_write_time (path, error);

    if (error)
        return {};

    return FileStamp { size, modified };
}

bool SettingsFile::isUnchangedSinceRead (const juce::File& file) const
{
    if (! lastRead.has_value())
        return false;

    const auto now = FileStamp::of (file);
    return now.has_value() && *now == *lastRead;
}

bool SettingsFile::storeFavourites (const juce::String& favouritesText)
{
    const juce::ScopedLock sl (properties->getLock());
    const auto file = properties->getFile();

    // Take in what other instances wrote since the last read, so that writing the file keeps it.
    if (! isUnchangedSinceRead (file) && takeInFileOnDisk (file) == FileRead::stuck)
        return false;

    lastRead.reset();
    properties->setValue (favouritesKey, favouritesText);
    return properties->save();
}

juce::String SettingsFile::readFavourites()
{
    const juce::ScopedLock sl (properties->getLock());

    // A fresh read: a key another instance removed must not survive in memory.
    const auto file = properties->getFile();

    if (! file.existsAsFile() || takeInFileOnDisk (file) != FileRead::takenIn)
    {
        lastRead.reset();
        return {};
    }

    return properties->getValue (favouritesKey);
}
