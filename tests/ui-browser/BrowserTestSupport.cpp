/*
 * Each callback of RecordingBrowserDelegate adds one readable line to calls, so a test can compare
 * every report in order against a single StringArray. A missing directory or preset is written as
 * "null", and a favourite report takes "on" or "off" from the preset's flag at the moment of the
 * call. join, productCategories and listFiles give expectations a fixed form. listFiles turns a
 * folder tree into sorted lines of relative path, size and content hash.
 */
#include "BrowserTestSupport.h"

#include "Preset.h"
#include "PresetDirectory.h"
#include "UITestSupport.h"

namespace BrowserTest
{
    void RecordingBrowserDelegate::directorySelected (PresetDirectory* directory)
    {
        calls.add ("directory " + (directory != nullptr ? directory->name : juce::String ("null")));
    }

    void RecordingBrowserDelegate::presetSelected (Preset* preset)
    {
        calls.add ("preset " + (preset != nullptr ? preset->name : juce::String ("null")));
    }

    void RecordingBrowserDelegate::savePresetAs (const juce::String& name, const std::vector<juce::String>& categories)
    {
        calls.add ("savePresetAs " + name + " [" + join (categories) + "]");
    }

    void RecordingBrowserDelegate::categoryFilterChanged (const std::vector<juce::String>& categories)
    {
        calls.add ("categories [" + join (categories) + "]");
    }

    void RecordingBrowserDelegate::favouritesChanged (Preset* preset)
    {
        calls.add ("favourite " + (preset != nullptr ? preset->name + (preset->favourite ? " on" : " off")
                                                     : juce::String ("null")));
    }

    juce::String join (const std::vector<juce::String>& strings)
    {
        juce::StringArray array;

        for (const auto& s : strings)
            array.add (s);

        return array.joinIntoString (",");
    }

    std::vector<juce::String> productCategories()
    {
        return { "Light", "Hard", "Mix", "Sidechain", "Distortion", "Creative", "Utils" };
    }

    juce::StringArray listFiles (const juce::File& folder)
    {
        juce::StringArray result;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*"))
            result.add (file.getRelativePathFrom (folder) + " " + juce::String (file.getSize()) + " "
                        + juce::String::toHexString (file.loadFileAsString().hashCode64()));

        // Sorting case-sensitively gives a stable order, so two listings compare equal only when
        // every file's path, size and content hash match.
        result.sort (false);
        return result;
    }
}
