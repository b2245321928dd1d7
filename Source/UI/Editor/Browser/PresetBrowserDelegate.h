/*
 * Receives each user action the preset browser forwards: choosing a folder or a preset, saving,
 * saving under a name with categories, deleting the current preset, changing the category filter
 * or the search text, and toggling a favourite.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class Preset;
class PresetDirectory;

/** The user's actions in the preset browser; the header implements it. */
class PresetBrowserDelegate
{
public:
    virtual ~PresetBrowserDelegate() = default;

    virtual void directorySelected (PresetDirectory* directory) = 0;
    virtual void presetSelected (Preset* preset) = 0;
    virtual void savePreset() = 0;
    virtual void savePresetAs (const juce::String& presetName, const std::vector<juce::String>& categories) = 0;
    virtual void deleteCurrentPreset() = 0;
    virtual void categoryFilterChanged (const std::vector<juce::String>& categories) = 0;
    virtual void searchTextChanged (const juce::String& searchText) = 0;
    virtual void favouritesChanged (Preset* preset) = 0;
};
