#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** Reads the plug-in's ".mbcprs" preset files (a property list of categories and one real value
    per parameter identifier) so that the host can apply a preset as parameter changes. */
struct PresetFile
{
    /** Parses a preset document; an unreadable or foreign document gives an empty map. */
    static std::map<juce::String, float> parse (const juce::String& text);

    /** What a look-up found: the document text, or an error saying why there is none. */
    struct Lookup
    {
        juce::String text;        ///< the preset document; empty when nothing was found
        juce::String description; ///< the preset's name or the file it came from
        juce::String error;       ///< why nothing was found (empty on success)
    };

    /** Finds a preset the way the plug-in names presets.

        A path to an existing file (absolute, or relative to the current folder) is read
        directly. Otherwise the argument is a preset name: a preset's name is its file name up
        to the last "." in capitals (as the plug-in shows it, trailing spaces included), and
        the argument in capitals must equal it. The folders (searched recursively) and the ZIP
        archives among the places are searched in order and the first preset of that name
        wins. When no name is equal, a name that differs only by trailing spaces is accepted
        if exactly one such name exists ("LOW LOCK" finds "LOW LOCK "). */
    static Lookup find (const juce::String& nameOrPath, const juce::Array<juce::File>& places);

    /** The plug-in's preset name of a file or archive entry name: up to the last ".", in capitals. */
    static juce::String presetNameOf (const juce::String& fileName);

    /** The folders where the plug-in keeps its user presets (the "Presets" folder first, then
        the product folder), whether or not they exist. */
    static juce::Array<juce::File> userPresetFolders();
};
