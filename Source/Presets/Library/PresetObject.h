#pragma once

#include <juce_core/juce_core.h>

/** Common part of presets and preset directories. */
class PresetObject
{
public:
    enum ObjectType : int { presetObject = 0, directoryObject = 1 };

    explicit PresetObject (const juce::String& objectName);
    virtual ~PresetObject();

    PresetObject (const PresetObject&) = delete;
    PresetObject& operator= (const PresetObject&) = delete;

    juce::String name;          ///< display name (upper case for presets read from files and for pack folders)
    int objectType = presetObject;
    juce::String path;          ///< full path on disk; empty when the object has none
};
