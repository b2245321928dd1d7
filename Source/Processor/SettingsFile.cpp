/*
 * Builds the settings file's options and keeps the favourites in step with the file that all
 * instances share: storeFavourites reloads, sets and saves under the PropertiesFile lock, and
 * readFavourites reads the file through a second PropertiesFile and copies the value into memory
 * without scheduling a write.
 */
#include "SettingsFile.h"

namespace
{
    constexpr const char* fileSuffix = "settings";
    constexpr const char* makerFolder = "KALVOR";
}

juce::PropertiesFile::Options SettingsFile::createOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
    options.filenameSuffix = fileSuffix;
    options.osxLibrarySubFolder = "Application Support";

   #if JUCE_LINUX || JUCE_BSD
    // The per-user configuration folder (~/.config unless XDG says otherwise).
    options.folderName = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                             .getChildFile (makerFolder).getChildFile (productName).getFullPathName();
   #else
    // On other platforms the folder name is relative, and getDefaultFile places it under the
    // platform's per-user location.
    options.folderName = juce::String (makerFolder) + "/" + productName;
   #endif

    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // Values set through getPropertiesFile are written 3 s after the last change; the favourites
    // paths save at once instead.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    return options;
}

juce::File SettingsFile::getSettingsFileLocation()
{
    return createOptions().getDefaultFile();
}

SettingsFile::SettingsFile()
    : properties (std::make_unique<juce::PropertiesFile> (createOptions()))
{
    const juce::ScopedLock sl (properties->getLock());

    if (properties->getValue (productKey) != productName)
    {
        properties->setValue (productKey, productName);
        // Writes now rather than after the saving delay; when the stored name already matches,
        // nothing is written.
        properties->saveIfNeeded();
    }
}

SettingsFile::~SettingsFile() = default;

bool SettingsFile::storeFavourites (const juce::String& favouritesText)
{
    const juce::ScopedLock sl (properties->getLock());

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

    if (! file.existsAsFile())
        return {};

    juce::PropertiesFile onDisk (file, createOptions());
    const auto text = onDisk.getValue (favouritesKey);
    // A PropertiesFile writes itself on destruction when it needs saving; clearing the flag keeps
    // this read-only copy from rewriting the file.
    onDisk.setNeedsToBeSaved (false);

    properties->setValue (favouritesKey, text);
    // The setValue above marks the main copy as changed; clearing that keeps the timed save from
    // writing back a value that was just read.
    properties->setNeedsToBeSaved (false);
    return text;
}
