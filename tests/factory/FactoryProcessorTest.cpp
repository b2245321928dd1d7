// Every factory preset loaded by the plug-in itself: its host parameters hold
// in-range values, saving writes the very file back, and saving and reloading
// gives the same values and the same file again.

#include "FactoryPresetFiles.h"

#include "MultibandCompressorProcessor.h"
#include "Parameter.h"
#include "ParameterList.h"
#include "PresetManager.h"
#include "PresetParser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    /** The values the plug-in's host parameters hold. */
    std::map<juce::String, float> heldValues (MultibandCompressorProcessor& processor, const ParameterList& list)
    {
        std::map<juce::String, float> values;
        for (auto* p : list.ownParameters)
            if (auto* raw = processor.getParameters().getRawParameterValue (p->identifier))
                values[p->identifier] = raw->load();
        return values;
    }

    Preset* factoryPreset (PresetManager& manager, const juce::String& fileName)
    {
        for (auto* p : manager.getPresets())
            if (p->source == Preset::factoryArchive && p->name == fileName.toUpperCase())
                return p;
        return nullptr;
    }

    /** Loads a preset even when it is the current one (loading the current preset does nothing). */
    bool load (PresetManager& manager, Preset* preset)
    {
        if (manager.getCurrentPreset() == preset)
            for (auto* other : manager.getPresets())
                if (other != preset && other->source == Preset::factoryArchive && manager.loadPreset (other))
                    break;

        return manager.loadPreset (preset);
    }
}

TEST (FactoryInPlugIn, EveryPresetIsHeldAsStoredAndSavesBackToItsFile)
{
    MultibandCompressorProcessor processor;
    auto& manager = processor.getPresetManager();
    const auto* list = processor.getKernel().parameterList.get();
    const PresetParser parser;

    for (const auto& file : allFactoryPresets())
    {
        SCOPED_TRACE (file.fileName.toStdString());
        auto* preset = factoryPreset (manager, file.fileName);
        ASSERT_NE (preset, nullptr);
        ASSERT_TRUE (load (manager, preset));

        const auto values = heldValues (processor, *list);
        ASSERT_EQ (values.size(), 58u);

        for (auto* p : list->ownParameters)
        {
            const auto v = values.at (p->identifier);
            EXPECT_TRUE (std::isfinite (v)) << p->identifier;
            EXPECT_GE (v, p->minimum) << p->identifier;
            EXPECT_LE (v, p->maximum) << p->identifier;
        }

        const auto saved = processor.copyParameterState();
        const auto text = parser.writePreset (saved, list, preset->categories)->toString();

        // INIT's values were written by the archive builder; the plug-in holds them on its own grid.
        if (file.fileName != "INIT")
        {
            EXPECT_EQ (text, factoryFolder().getChildFile (file.fileName + ".mbcprs").loadFileAsString());
        }

        // Save and reload: the plug-in holds the same values, and saving again writes the same file.
        const auto document = PresetParser::parseText (text);
        processor.replaceParameterState (parser.readPreset (saved, document.get(), list).state);
        EXPECT_EQ (heldValues (processor, *list), values);
        EXPECT_EQ (parser.writePreset (processor.copyParameterState(), list, preset->categories)->toString(), text);
    }
}
