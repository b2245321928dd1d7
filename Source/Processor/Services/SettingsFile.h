#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/**
    The product's per-user settings file (a JUCE properties file in compressed
    binary form, in the per-user configuration folder: ~/.config/KALVOR/... on
    Linux). It holds the product name and the favourites text.

    The file is screened before it is read: one larger than maxFileBytes, one whose
    compressed content unpacks beyond that, or one that is not a well-formed XML
    properties file within the XML reader's limits (SafeXmlReader), or one holding a key
    or value that is not valid text (SafeText), is never parsed.
    It is moved aside to "<name>.refused" and the settings start afresh.

    Several plug-in instances share the file: the favourites are read fresh from
    disk before every use and written at once, so no instance works from a stale copy.
*/
class SettingsFile
{
public:
    static constexpr const char* productName  = "KALVOR Multiband Compressor";
    static constexpr const char* productKey   = "ProductName";
    static constexpr const char* favouritesKey = "Favourites";

    /** Largest settings file read, also the cap on its unpacked content. */
    static constexpr juce::int64 maxFileBytes = 1024 * 1024;

    /** Opens (or starts) the file and writes the product name at once when it changed. */
    SettingsFile();
    ~SettingsFile();

    /** The options the file is opened with. */
    static juce::PropertiesFile::Options createOptions();

    /** Where the settings file lies. */
    static juce::File getSettingsFileLocation();

    /** Sets the favourites text and writes the file at once. False when it could not be written. */
    bool storeFavourites (const juce::String& favouritesText);

    /** The favourites text as the file on disk holds it now (empty when absent). */
    juce::String readFavourites();

    juce::PropertiesFile& getPropertiesFile() noexcept     { return *properties; }

    /** True when the file is absent or may be read (see the class description). */
    static bool isAcceptableFile (const juce::File& file);

    /** Where a refused settings file is moved. */
    static juce::File getRefusedFileLocation (const juce::File& file);

private:
    /** True when the file may be read now: it was acceptable, or it was moved aside. */
    static bool screenFileOnDisk (const juce::File& file);

    std::unique_ptr<juce::PropertiesFile> properties;

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};
