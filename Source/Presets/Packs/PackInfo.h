#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

/**
    A preset pack's description as read from its "packInfo.plist", together with
    the directory's own state (kind, download state and progress).

    `state` and `progress` are written by a download thread and read by the editor
    without a lock, so they are atomics; copying a record copies their values.
*/
struct PackInfo
{
    /** Download states of a pack. */
    enum State : int { notRequested = 0, downloadable = 1, downloading = 2, installed = 3 };

    /** Directory kinds. */
    enum Type : int { allType = 0, userType = 1, favouritesType = 2, packType = 3 };

    PackInfo() = default;
    PackInfo (const PackInfo& other)                 { *this = other; }

    PackInfo& operator= (const PackInfo& other)
    {
        if (this != &other)
        {
            state.store (other.state.load());
            type = other.type;
            packName = other.packName;
            packDescription = other.packDescription;
            webUrl = other.webUrl;
            packageUrl = other.packageUrl;
            downloadablePresets = other.downloadablePresets;
            progress.store (other.progress.load());
            makerPack = other.makerPack;
        }

        return *this;
    }

    std::atomic<int> state { 0 };
    int type = 0;
    juce::String packName;
    juce::String packDescription;
    juce::URL webUrl;
    juce::URL packageUrl;
    std::vector<juce::String> downloadablePresets;   ///< names from "IAPPresets", upper-cased, in file order
    std::atomic<float> progress { 0.0f };
    bool makerPack = false;
};
