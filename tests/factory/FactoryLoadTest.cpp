// Every factory preset loaded through the preset manager from the built-in
// archive: the values arrive finite and in range, the preset writer gives back
// the very file, and saving and reloading keeps every value.

#include "FactoryPresetFiles.h"
#include "PresetTestSupport.h"

#include <cmath>

namespace
{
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
        Preset* factoryPreset (const juce::String& fileName) const
        {
            return instance.find (fileName.toUpperCase(), Preset::factoryArchive);
        }

        TestInstance instance;
        TestDelegate& delegate = instance.delegate;
        PresetManager& manager = *instance.manager;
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
