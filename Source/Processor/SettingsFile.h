#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/**
    The product's per-user settings file (a JUCE properties file in compressed
    binary form, in the per-user configuration folder: ~/.config/KALVOR/... on
    Linux). It holds the product name and the favourites text.

    Several plug-in instances share the file: the favourites are read fresh from
    disk before every use and written at once, so no instance works from a stale copy.
*/
class SettingsFile
{
public:
    static constexpr const char* productName  = "KALVOR Multiband Compressor";
    static constexpr const char* productKey   = "ProductName";
    static constexpr const char* favouritesKey = "Favourites";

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

private:
    std::unique_ptr<juce::PropertiesFile> properties;

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};
