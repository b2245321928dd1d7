#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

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
    A read takes in the whole file (one read, one screen); a write right after it, with
    the file unchanged since, writes without reading it again.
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

    /** Moves a refused file aside; false when it is still in place. */
    static bool setAside (const juce::File& file);

    enum class FileRead { absent, takenIn, setAside, stuck };

    /** Reads the file once and screens what it read: its values are taken into memory,
        or the file is moved aside (stuck when it cannot be). Call with the lock held. */
    FileRead takeInFileOnDisk (const juce::File& file);

    /** True when the file is the one last taken in (same size and modification time). */
    bool isUnchangedSinceRead (const juce::File& file) const;

    /** Size and modification time as the file system keeps them (to the nanosecond on Linux;
        juce::File gives whole seconds there, too coarse to tell two quick writes apart). */
    struct FileStamp
    {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;

        bool operator== (const FileStamp& other) const noexcept  { return size == other.size && modified == other.modified; }

        /** Nothing when the file cannot be looked at. */
        static std::optional<FileStamp> of (const juce::File& file);
    };

    std::unique_ptr<juce::PropertiesFile> properties;
    std::optional<FileStamp> lastRead;   ///< unset when memory may be older than the file

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};
