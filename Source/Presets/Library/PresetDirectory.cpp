/*
 * Builds preset-tree directories, names the roots after their kind, and orders directories for
 * display. A directory does not own its presets; destroying it only clears the back-pointers of
 * presets still listed.
 */
#include "PresetDirectory.h"

#include "Preset.h"

namespace
{
    juce::String rootName (int kind, const juce::String& givenName)
    {
        switch (kind)
        {
            case PackInfo::allType:        return "ALL";
            case PackInfo::userType:       return "USER";
            case PackInfo::favouritesType: return "FAVOURITES";
            default:                       return givenName;
        }
    }
}

PresetDirectory::PresetDirectory (int kind, const juce::String& directoryName)
    : PresetObject (rootName (kind, directoryName))
{
    objectType = directoryObject;
    packInfo.type = kind;
}

PresetDirectory::PresetDirectory (const juce::File& folder)
    : PresetObject (folder.getFileName().toUpperCase())
{
    objectType = directoryObject;
    path = folder.getFullPathName();
    packInfo.type = PackInfo::packType;
}

PresetDirectory::~PresetDirectory()
{
    // Presets are deleted before their directories; any left simply forget this one.
    for (auto* preset : presets)
        if (preset != nullptr && preset->directory == this)
            preset->directory = nullptr;
}

bool comparePresetDirectories (const PresetDirectory* a, const PresetDirectory* b)
{
    // Kind decides first. Within a kind the maker's packs come before the others, and then names
    // compare case-sensitively.
    if (a->packInfo.type != b->packInfo.type)
        return a->packInfo.type < b->packInfo.type;

    if (a->packInfo.makerPack != b->packInfo.makerPack)
        return a->packInfo.makerPack;

    return a->name.compare (b->name) < 0;
}
