#pragma once

#include "PresetObject.h"

#include <vector>

class PresetDirectory;

/**
    One entry of the preset tree. It holds no parameter values: only its name, where
    its values come from, its categories and the directories it shows in.
*/
class Preset : public PresetObject
{
public:
    enum Source : int { userFile = 1, defaultState = 2, factoryArchive = 3, packFile = 4 };

    /** A preset without a file (source 2); appends itself to the directory's preset list. */
    Preset (const juce::String& presetName, PresetDirectory* ownDirectory,
            const std::vector<juce::String>& extraDirectoryNames,
            const std::vector<juce::String>& presetCategories);

    /** A preset read from a file (source 4 until the caller says otherwise). */
    Preset (const juce::String& filePath, const juce::String& presetName, PresetDirectory* ownDirectory,
            const std::vector<juce::String>& extraDirectoryNames,
            const std::vector<juce::String>& presetCategories);

    /** Removes this preset from its directory's preset list. */
    ~Preset() override;

    /** Marks or unmarks the preset as favourite and adds or removes "FAVOURITES" in
        directoryNames. It does not store the favourites (PresetManager::storeFavourites does). */
    void setFavourite (bool shouldBeFavourite);

    /** True when the directory of that name lists this preset. */
    bool showsIn (const juce::String& directoryName) const;

    /** "directory name/preset name": this preset's line in the favourites text (without the line feed). */
    juce::String getFavouriteLine() const;

    int source = defaultState;
    PresetDirectory* directory = nullptr;            ///< not owned
    bool favourite = false;
    std::vector<juce::String> directoryNames;        ///< "ALL" first, then its own directory, then "FAVOURITES" when favourite
    std::vector<juce::String> categories;            ///< lower case
    int archiveIndex = -1;                           ///< entry index in the factory archive (source 3)
};

/** Preset order: the default-state entry first, then by name (code points, case-sensitive). */
bool comparePresetObjects (const Preset* a, const Preset* b);
