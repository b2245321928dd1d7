// Preset packs: the shared preset folder, the pack folders and their downloads.
//
// Packs are not read yet: these definitions keep the rest of the preset code
// working without them (no pack presets, no pack folders, no downloads).

#include "PresetDirectory.h"
#include "PresetManager.h"

void PresetManager::loadPresetsFromFolder()
{
}

void PresetManager::loadPackPresets (PresetDirectory*)
{
}

juce::String PresetDirectory::getPackFolder() const
{
    return {};
}

void PresetDirectory::downloadPack (PresetDownloadQueue*)
{
    const juce::ScopedLock sl (lock);
    packInfo.state = PackInfo::downloading;
}

void PresetDirectory::downloadProgress (float fraction)
{
    packInfo.progress = fraction;
}

void PresetDirectory::downloadFinished (bool)
{
}
