/*
 * Keeps a preset's place in the tree. Constructing a preset registers it in its directory's
 * presets list, and destroying it removes it again, so that list and each preset's directory
 * pointer stay in step. directoryNames decides which directory views show the preset, and
 * setFavourite changes only that list and the flag.
 */
#include "Preset.h"

#include "PresetDirectory.h"

#include <algorithm>

namespace
{
    const juce::String allName ("ALL");
    const juce::String favouritesName ("FAVOURITES");
}

Preset::Preset (const juce::String& presetName, PresetDirectory* ownDirectory,
                const std::vector<juce::String>& extraDirectoryNames,
                const std::vector<juce::String>& presetCategories)
    : PresetObject (presetName),
      directory (ownDirectory),
      categories (presetCategories)
{
    objectType = presetObject;
    // Leaves room for "ALL" plus the single "FAVOURITES" entry that setFavourite may add.
    directoryNames.reserve (extraDirectoryNames.size() + 2);
    directoryNames.push_back (allName);
    directoryNames.insert (directoryNames.end(), extraDirectoryNames.begin(), extraDirectoryNames.end());

    if (directory != nullptr)
        directory->presets.push_back (this);
}

Preset::Preset (const juce::String& filePath, const juce::String& presetName, PresetDirectory* ownDirectory,
                const std::vector<juce::String>& extraDirectoryNames,
                const std::vector<juce::String>& presetCategories)
    : Preset (presetName, ownDirectory, extraDirectoryNames, presetCategories)
{
    source = packFile;
    path = filePath;
}

Preset::~Preset()
{
    if (directory != nullptr)
    {
        auto& list = directory->presets;
        // Erases every entry for this pointer, so a duplicate registration cannot remain.
        list.erase (std::remove (list.begin(), list.end(), this), list.end());
    }
}

void Preset::setFavourite (bool shouldBeFavourite)
{
    favourite = shouldBeFavourite;

    // true appends "FAVOURITES" on every call. false removes every copy, so one call with false
    // undoes repeated calls with true.
    if (shouldBeFavourite)
        directoryNames.push_back (favouritesName);
    else
        directoryNames.erase (std::remove (directoryNames.begin(), directoryNames.end(), favouritesName),
                              directoryNames.end());
}

bool Preset::showsIn (const juce::String& directoryName) const
{
    return std::find (directoryNames.begin(), directoryNames.end(), directoryName) != directoryNames.end();
}

juce::String Preset::getFavouriteLine() const
{
    // A preset "PAD" in directory "USER" gives "USER/PAD"; with no directory it gives "/PAD".
    return (directory != nullptr ? directory->name : juce::String()) + "/" + name;
}

bool comparePresetObjects (const Preset* a, const Preset* b)
{
    const bool aIsDefault = a->source == Preset::defaultState;
    const bool bIsDefault = b->source == Preset::defaultState;

    // The default-state preset sorts before all others. Two presets of equal standing then compare
    // by name, case-sensitively, so "Bass" comes before "bass".
    if (aIsDefault != bIsDefault)
        return aIsDefault;

    return a->name.compare (b->name) < 0;
}
