/*
 * Gives the header tests a delegate that stands in for the editor and names each header action it
 * receives in calls, a factory for a header set up as the editor does it, and a snapshot of every
 * parameter's plain value. Preset loads, randomise, undo and redo are passed on to the processor
 * as well as recorded; the other preset actions are only recorded. tick copies the processor's
 * texts into the header and enables undo and redo from the history, as the editor's timer does.
 */
#include "HeaderTestSupport.h"
#include "HostParameter.h"

#include "ControlEditorParameter.h"
#include "PluginProcessor.h"
#include "PresetManager.h"

namespace HeaderTest
{
    EditorStandIn::EditorStandIn (PluginProcessor& p) : processor (p) {}

    void EditorStandIn::selectPreset (Preset* preset)
    {
        calls.add ("selectPreset");
        processor.getPresetManager().loadPreset (preset);
    }

    namespace
    {
        // A null preset is written as (none), so the recorded call stays readable.
        juce::String nameOf (const Preset* preset)  { return preset != nullptr ? preset->name : juce::String ("(none)"); }
    }

    void EditorStandIn::overwritePreset (Preset* preset)
    {
        calls.add ("overwritePreset " + nameOf (preset));
    }

    void EditorStandIn::savePresetAs (const juce::String& name, std::vector<juce::String> categories)
    {
        juce::StringArray joined;

        for (const auto& category : categories)
            joined.add (category);

        // Categories are joined inside brackets, for example savePresetAs Name [Light,Mix], and an
        // empty list gives [].
        calls.add ("savePresetAs " + name + " [" + joined.joinIntoString (",") + "]");
    }

    void EditorStandIn::deletePreset (Preset* preset)
    {
        calls.add ("deletePreset " + nameOf (preset));
    }

    void EditorStandIn::randomiseParameters()
    {
        calls.add ("randomiseParameters");
        processor.randomiseParameters();
    }

    void EditorStandIn::undo()
    {
        calls.add ("undo");

        // With an empty history the call is still recorded but changes nothing.
        if (processor.getUndoManager().canUndo())
            processor.getUndoManager().undo();
    }

    void EditorStandIn::redo()
    {
        calls.add ("redo");

        if (processor.getUndoManager().canRedo())
            processor.getUndoManager().redo();
    }

    void EditorStandIn::tick (PluginHeader& header)
    {
        const auto version = processor.getLatestVersionText();
        const auto message = processor.getMessageText();

        // Each text is assigned only when it differs from the header's current one.
        if (header.latestVersionText != version)
            header.latestVersionText = version;

        if (header.messageText != message)
            header.messageText = message;

        // update runs before the buttons are enabled from the current undo and redo state.
        header.update();
        header.undoButton->setEnabled (processor.getUndoManager().canUndo());
        header.redoButton->setEnabled (processor.getUndoManager().canRedo());
    }

    std::unique_ptr<PluginHeader> makeHeader (const juce::XmlElement* logoSvg)
    {
        // No logo images, and the seven categories this product's header offers.
        return std::make_unique<PluginHeader> (logoSvg, juce::Image(), juce::Image(),
                                               std::vector<juce::String> { "Light", "Hard", "Mix", "Sidechain",
                                                                           "Distortion", "Creative", "Utils" },
                                               false, "kalvmbcp");
    }

    std::map<juce::String, float> captureValues (juce::AudioProcessorValueTreeState& state)
    {
        std::map<juce::String, float> values;

        // Parameters that are not ranged are skipped; each value is stored under its identifier.
        for (auto* p : state.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->getParameterID()] = HostParameter::getPlainValue (ranged);

        return values;
    }
}
