#pragma once

#include "PresetBrowserDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace BrowserTest
{
    /** Records every action of a preset browser as one readable line. */
    struct RecordingBrowserDelegate : public PresetBrowserDelegate
    {
        void directorySelected (PresetDirectory* directory) override;
        void presetSelected (Preset* preset) override;
        void savePreset() override                                    { calls.add ("savePreset"); }
        void savePresetAs (const juce::String& name, const std::vector<juce::String>& categories) override;
        void deleteCurrentPreset() override                           { calls.add ("deleteCurrentPreset"); }
        void categoryFilterChanged (const std::vector<juce::String>& categories) override;
        void searchTextChanged (const juce::String& text) override    { calls.add ("search " + text); }
        void favouritesChanged (Preset* preset) override;

        juce::StringArray calls;
    };

    /** The strings joined with "," (for readable expectations). */
    juce::String join (const std::vector<juce::String>& strings);

    /** The product's seven category names, as the design spells them. */
    std::vector<juce::String> productCategories();

    /** Every file below a folder, as paths relative to it with their sizes and contents' hash. */
    juce::StringArray listFiles (const juce::File& folder);
}
