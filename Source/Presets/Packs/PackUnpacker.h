#pragma once

#include <juce_core/juce_core.h>

#include <functional>

//==============================================================================
/** Unpacks a downloaded preset pack archive into the pack's folder.

    A downloaded archive is untrusted. Only regular files with a single plain
    name are taken: preset files ("<name>.<extension>"), "packInfo.plist" and
    "packImage.png". Folders, symbolic links, names with a path (absolute, with
    "..", with / or \), hidden names and any other file are skipped. The number
    of entries, each entry's size and the total are capped, counted on the bytes
    actually decompressed (the sizes an archive declares are not trusted, and an
    entry whose data does not match its declared size is corrupt).

    An archive whose directory names any entry with bytes that are not valid text
    is refused as a whole (SafeZip), before juce::ZipFile sees it.

    Files are first written to a staging folder inside the pack folder and are
    moved into place only when the whole archive was read without error; a
    failure leaves the pack folder as it was.
*/
class PackUnpacker
{
public:
    struct Limits
    {
        int maxEntries = 1000;
        juce::int64 maxEntryBytes = 16 * 1024 * 1024;
        juce::int64 maxTotalBytes = 128 * 1024 * 1024;
    };

    struct Outcome
    {
        bool ok = false;
        int filesInstalled = 0;
        int entriesSkipped = 0;
        juce::String error;
    };

    /** Unpacks the archive into the folder, which must exist. shouldStop, when
        given, is polled while decompressing; a stop counts as a failure.
        requiredPresets are preset names (without extension) the archive must hold
        as preset files, letter case aside; when one is missing nothing is installed.
    */
    static Outcome unpack (const juce::File& archive,
                           const juce::File& packFolder,
                           const juce::String& presetExtension,
                           const Limits& limits,
                           const std::function<bool()>& shouldStop = {},
                           const juce::StringArray& requiredPresets = {});

    /** Whether an archive entry name is one the pack folder may hold. */
    static bool isAcceptedEntryName (const juce::String& name, const juce::String& presetExtension);

    /** Whether a pack's name can be used as its folder name inside the "Packs"
        folder: one plain path component (no separators, not "." or "..", no
        control characters), so that it never leads out of that folder.
    */
    static bool isSafePackFolderName (const juce::String& name);

    /** The staging folder's name inside the pack folder. */
    static constexpr const char* stagingFolderName = ".unpacking";
};
