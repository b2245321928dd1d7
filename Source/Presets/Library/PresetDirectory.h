#pragma once

#include "DownloadItemDelegate.h"
#include "PackInfo.h"
#include "PresetDirectoryDelegate.h"
#include "PresetObject.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

class Preset;
class PresetDownloadQueue;

/**
    A directory of the preset tree: one of the roots "ALL", "USER", "FAVOURITES", or a
    pack (a folder on disk, or the factory archive's folder).
*/
class PresetDirectory : public PresetObject,
                        public DownloadItemDelegate
{
public:
    /** A root or an archive folder: kinds 0, 1 and 2 are named "ALL", "USER" and
        "FAVOURITES"; any other kind keeps the given name. */
    PresetDirectory (int kind, const juce::String& directoryName);

    /** A pack folder on disk: named after the folder, upper-cased. */
    explicit PresetDirectory (const juce::File& folder);

    ~PresetDirectory() override;

    /** The pack's folder in the user's product folder, created when missing; empty
        when the pack has no package address. */
    juce::String getPackFolder() const;

    /** Requests the download of this pack (message thread). The pack ends "installed"
        only when every preset it lists is a file in its folder; a request that cannot
        start a download, and a download that fails or lacks a listed preset, end
        "downloadable" with a message (getDownloadMessage). */
    void downloadPack (PresetDownloadQueue* queue);

    /** Why the last download request did not install the pack; empty after a success. Thread-safe. */
    juce::String getDownloadMessage() const;

    /** Empty when the pack lists presets and every listed name can be a file name, else the reason. */
    juce::String checkListedNames() const;

    /** Empty when the listed names pass checkListedNames() and every listed preset has its
        file in the pack folder, else the reason. */
    juce::String checkInstalledPresets (const juce::String& packFolder) const;

    void downloadProgress (float fraction) override;
    void downloadFinished (bool success) override;

    /** The directory's kind (PackInfo::Type). */
    int getKind() const noexcept       { return packInfo.type; }

    PresetDirectoryDelegate* delegate = nullptr;   ///< the preset manager; null for the roots
    PackInfo packInfo;
    juce::Image packImage;
    std::vector<Preset*> presets;                  ///< presets whose directory this is, in creation order (not owned)
    juce::File tempArchive;
    juce::CriticalSection lock;

private:
    void setDownloadMessage (const juce::String& message);

    juce::CriticalSection messageLock;
    juce::String downloadMessage;
};

/** Directory order: by kind, then the maker's packs first, then by name (code points). */
bool comparePresetDirectories (const PresetDirectory* a, const PresetDirectory* b);
