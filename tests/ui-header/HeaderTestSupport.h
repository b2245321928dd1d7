#pragma once

#include "LaunchRecorder.h"
#include "PluginHeader.h"
#include "PluginHeaderDelegate.h"
#include "UITestSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class PluginProcessor;

namespace HeaderTest
{
    /** Does what the editor does for the header's actions (preset loads, randomise,
        undo, redo) and records every call. */
    struct EditorStandIn : public PluginHeaderDelegate
    {
        explicit EditorStandIn (PluginProcessor& processor);

        void selectDirectory (PresetDirectory*) override          { calls.add ("selectDirectory"); }
        void selectPreset (Preset* preset) override;
        void overwritePreset (Preset* preset) override;
        void savePresetAs (const juce::String& name, std::vector<juce::String> categories) override;
        void deletePreset (Preset* preset) override;
        void setCategoryFilter (std::vector<juce::String>) override { calls.add ("setCategoryFilter"); }
        void setSearchText (const juce::String&) override         { calls.add ("setSearchText"); }
        void favouritesChanged() override                         { calls.add ("favouritesChanged"); }
        void randomiseParameters() override;
        void undo() override;
        void redo() override;
        void presetBrowserClosed() override                       { calls.add ("presetBrowserClosed"); }

        /** The editor's timer tick as far as the header is concerned. */
        void tick (PluginHeader& header);

        PluginProcessor& processor;
        juce::StringArray calls;
    };

    /** A header as the editor builds it for this product (no logo image, seven categories). */
    std::unique_ptr<PluginHeader> makeHeader (const juce::XmlElement* logoSvg = nullptr);

    /** Runs the message loop until the condition holds (at most about two seconds).
        The value tree takes parameter changes, and so the undo history, from its
        own timer, which slows down to every half second while nothing changes. */
    inline bool pumpUntil (const std::function<bool()>& condition) { return UITest::pumpUntil (condition, 2000); }

    /** Every host parameter's plain value, by identifier. */
    std::map<juce::String, float> captureValues (juce::AudioProcessorValueTreeState& state);
}
