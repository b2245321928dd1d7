#pragma once

#include <juce_core/juce_core.h>

/**
    The folders presets live in, and the checks every file name made from a preset
    or pack name goes through.

    Folders: the shared data folder (machine-wide, root-owned: "C:/ProgramData" on
    Windows, JUCE's common application data folder elsewhere) and the user's
    Documents, each followed by "KALVOR" / "KALVOR Multiband Compressor".
*/
struct PresetFolders
{
    static constexpr const char* makerFolderName   = "KALVOR";
    static constexpr const char* productFolderName = "KALVOR Multiband Compressor";
    static constexpr const char* presetsFolderName = "Presets";
    static constexpr const char* packsFolderName   = "Packs";

    /** Longest name (in characters) accepted for a file. */
    static constexpr int maxNameLength = 100;

    /** The shared data folder with the sub-folder, created level by level; an empty
        file when a level cannot be created. */
    static juce::File getSharedPresetFolder (const juce::String& subFolder);

    /** The product folder in Documents, or the sub-folder in it when not empty,
        created level by level; an empty file when a level cannot be created. */
    static juce::File getUserPresetFolder (const juce::String& subFolder);

    /** True when something exists at the path afterwards (creating the folder and its parents when needed). */
    static bool createFolderIfMissing (const juce::File& folder);

    /** JUCE's special folder of that type; an empty file when what it is found from (HOME,
        and ~/.config/user-dirs.dirs on Linux) is not valid text, as JUCE reads both into
        Strings unchecked. */
    static juce::File getSpecialFolder (juce::File::SpecialLocationType type);

    /** The base the shared data folder starts from. */
    static juce::File getSharedDataBase();

    /** Replaces the shared data base (tests); an empty file restores the default. */
    static void setSharedDataBase (const juce::File& base);

    /** False when the folder can be written by other users (world-writable, or owned
        by another user than root or the current one): its content is not trusted. */
    static bool isTrustedSharedFolder (const juce::File& folder);

    //==============================================================================
    /** The name as it may become a file name (before the extension), or an empty
        string when it cannot: empty or blank, longer than maxNameLength, containing
        a path separator, "..", a leading ".", a control character or one of <>:"|?*. */
    static juce::String sanitiseName (const juce::String& name);

    /** True when file is a direct child of folder. */
    static bool isDirectChildOf (const juce::File& file, const juce::File& folder);

    /** The file directly in the folder whose name equals fileName ignoring case
        (the exact name preferred); a non-existent file when there is none. */
    static juce::File findChildIgnoringCase (const juce::File& folder, const juce::String& fileName);

    /** The upper-cased name of a preset file: the file name up to its last ".". */
    static juce::String presetNameFromFile (const juce::File& file);

    /** Writes the text as UTF-8 (no byte-order mark) to a temporary file beside the
        target and moves it over the target in one step; false when any step failed
        (the target is then unchanged). */
    static bool replaceFileAtomically (const juce::File& target, const juce::String& text);
};
