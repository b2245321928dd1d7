// Every factory preset loaded through the preset manager from the built-in
// archive: the values arrive finite and in range, the preset writer gives back
// the very file, and saving and reloading keeps every value.

#include "FactoryPresetFiles.h"

#include "BinaryData.h"
#include "MultibandCompressorParameterList.h"
#include "Parameter.h"
#include "PresetManager.h"
#include "PresetManagerDelegate.h"
#include "PresetParser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    /** The parameter state as the processor keeps it: one child per parameter, sorted by identifier. */
    juce::ValueTree makeDefaultState (const ParameterList& list)
    {
        std::vector<const Parameter*> parameters (list.ownParameters.begin(), list.ownParameters.end());
        std::sort (parameters.begin(), parameters.end(), [] (auto* a, auto* b) { return a->identifier < b->identifier; });

        juce::ValueTree state ("Parameters");
        for (auto* p : parameters)
        {
            juce::ValueTree child ("PARAM");
            child.setProperty ("id", juce::String (p->identifier), nullptr);
            child.setProperty ("value", (double) p->defaultValue, nullptr);
            state.appendChild (child, nullptr);
        }
        return state;
    }

    struct Delegate : public PresetManagerDelegate
    {
        void replaceParameterState (juce::ValueTree newState) override   { state = newState; }
        void storeFavourites (const juce::String&) override              {}
        void restoreFavourites() override                                {}
        ParameterList* getParameterList() override                       { return &list; }
        juce::ValueTree copyParameterState() override                    { return state.createCopy(); }

        MultibandCompressorParameterList list;
        juce::ValueTree state { makeDefaultState (list) };
    };

    std::map<juce::String, float> valuesOf (const juce::ValueTree& state)
    {
        std::map<juce::String, float> values;
        for (const auto& child : state)
            values[child.getProperty ("id").toString()] = (float) (double) child.getProperty ("value");
        return values;
    }

    class FactoryLoad : public ::testing::Test
    {
    protected:
        FactoryLoad()
            : manager ("mbcprs", BinaryData::FactoryPresets_zip, BinaryData::FactoryPresets_zipSize, "INIT",
                       std::make_unique<PresetParser>())
        {
            manager.initialise (&delegate, nullptr, makeDefaultState (delegate.list));
            manager.waitForCategoryScan();
            manager.handlePendingWork();
        }

        Preset* factoryPreset (const juce::String& fileName) const
        {
            for (auto* p : manager.getPresets())
                if (p->source == Preset::factoryArchive && p->name == fileName.toUpperCase())
                    return p;
            return nullptr;
        }

        Delegate delegate;
        PresetManager manager;
        PresetParser parser;
    };
}

TEST_F (FactoryLoad, EveryPresetLoadsWritesBackAsItsFileAndSurvivesSaveAndReload)
{
    for (const auto& file : allFactoryPresets())
    {
        SCOPED_TRACE (file.fileName.toStdString());
        auto* preset = factoryPreset (file.fileName);
        ASSERT_NE (preset, nullptr);
        EXPECT_EQ (preset->categories, file.categories);

        delegate.state = makeDefaultState (delegate.list);
        ASSERT_TRUE (manager.loadPreset (preset) || manager.getCurrentPreset() == preset);
        const auto loaded = delegate.copyParameterState();
        const auto values = valuesOf (loaded);
        ASSERT_EQ (values.size(), 58u);

        for (auto* p : delegate.list.ownParameters)
        {
            const auto v = values.at (p->identifier);
            EXPECT_TRUE (std::isfinite (v)) << p->identifier;
            EXPECT_GE (v, p->minimum) << p->identifier;
            EXPECT_LE (v, p->maximum) << p->identifier;
            EXPECT_EQ (v, (float) file.get (p->identifier)) << p->identifier;
        }

        // Saving writes exactly the factory file.
        const auto written = parser.writePreset (loaded, &delegate.list, preset->categories);
        ASSERT_NE (written, nullptr);
        const auto text = written->toString();
        EXPECT_EQ (text, factoryFolder().getChildFile (file.fileName + ".mbcprs").loadFileAsString());

        // Reloading the saved text gives the same values.
        const auto document = PresetParser::parseText (text);
        const auto reloaded = parser.readPreset (makeDefaultState (delegate.list), document.get(), &delegate.list);
        EXPECT_EQ (valuesOf (reloaded.state), values);
    }
}
