#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/** One factory preset file as it lies in the repository. */
struct FactoryPresetFile
{
    juce::String fileName;                      // without ".mbcprs"
    bool parsed = false;                        // the file was read and is a property list
    std::vector<juce::String> categories;       // as written (lower case)
    std::vector<juce::String> keys;             // parameter keys, in file order
    std::map<juce::String, juce::String> texts; // key -> value text
    std::map<juce::String, double> values;      // key -> value

    double get (const juce::String& key) const;
};

/** The folder the factory presets are committed in. */
juce::File factoryFolder();

/** The 111 factory file names (without extension), INIT included, in name order. */
const std::vector<juce::String>& factoryFileNames();

/** Reads a factory preset file by its file name (without extension). */
FactoryPresetFile readFactoryPreset (const juce::String& fileName);

/** Every factory preset, read once. */
const std::vector<FactoryPresetFile>& allFactoryPresets();
