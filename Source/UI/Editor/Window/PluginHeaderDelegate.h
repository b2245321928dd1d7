/*
 * An abstract interface of pure virtual callbacks through which the plugin header hands preset
 * browsing, saving, deleting, filtering, favourites, randomising and undo to its implementer;
 * Preset and PresetDirectory are only forward-declared, so callers pass pointers without the full
 * types.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class Preset;
class PresetDirectory;

/** The header's preset, randomise and undo actions; the editor implements it. */
class PluginHeaderDelegate
{
public:
    virtual ~PluginHeaderDelegate() = default;

    virtual void selectDirectory (PresetDirectory* directory) = 0;
    virtual void selectPreset (Preset* preset) = 0;
    virtual void overwritePreset (Preset* preset) = 0;
    /* The category list arrives by value, so the implementer may keep or move it. */
    virtual void savePresetAs (const juce::String& presetName, std::vector<juce::String> categories) = 0;
    virtual void deletePreset (Preset* preset) = 0;
    virtual void setCategoryFilter (std::vector<juce::String> categories) = 0;
    virtual void setSearchText (const juce::String& searchText) = 0;
    virtual void favouritesChanged() = 0;
    virtual void randomiseParameters() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void presetBrowserClosed() = 0;
};
