#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/**
    Lists and removes folders whose content comes from outside (the user's preset
    folders, the packs, the shared pack folder).

    A file name on disk is any run of bytes, and JUCE's own folder iterators make
    each one a juce::String unchecked. Here the folder is read with std::filesystem,
    each name is checked with SafeText first, and only a name that is valid text
    becomes a juce::File; the others are skipped and reported.
*/
struct SafeFolder
{
    enum class Kind { files, folders };

    struct Listing
    {
        std::vector<juce::File> items;    ///< sorted by name (code points)
        juce::StringArray skippedNames;   ///< names that are not valid text, escaped (see SafeText::escape)
    };

    /** The regular files (or the folders) directly in the folder, symbolic links
        followed; with a suffix, only files whose name ends with it (letter case counts).
        Empty when the folder cannot be read. */
    static Listing list (const juce::File& folder, Kind kind, const juce::String& suffix = {});

    /** Removes the file or folder with everything in it, without making any name in it
        a String. True when nothing is left at the path. */
    static bool removeRecursively (const juce::File& target);
};
