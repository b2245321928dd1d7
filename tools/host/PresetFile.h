#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** Reads the plug-in's ".mbcprs" preset files (a property list of categories and one real value
    per parameter identifier) so that the host can apply a preset as parameter changes. */
struct PresetFile
{
    /** Parses a preset document; an unreadable or foreign document gives an empty map. */
    static std::map<juce::String, float> parse (const juce::String& text);

    /** Finds a preset by name (file name without extension, any letter case) in the folders,
        searched recursively, and in ZIP archives among them ("Presets/..." entries). A name that
        is the path of an existing file is read directly. Returns the document text, or empty. */
    static juce::String find (const juce::String& nameOrPath, const juce::Array<juce::File>& places);

    /** The folder where the plug-in keeps its user presets. */
    static juce::File userPresetFolder();
};
