// The factory preset files as committed: names, categories, layout, ranges and
// the processor's consistency rules.

#include "FactoryPresetFiles.h"

#include "MultibandCompressorParameterList.h"
#include "Parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
    using List = MultibandCompressorParameterList;

    // The function-local static builds the list once, on first use, and every test shares it.
    const List& parameterList()
    {
        static const List list;
        return list;
    }

    // Linear search by identifier over ownParameters; returns nullptr for a key the list does not
    // hold.
    const Parameter* findParameter (const juce::String& identifier)
    {
        for (auto* p : parameterList().ownParameters)
            if (identifier == juce::String (p->identifier))
                return p;
        return nullptr;
    }

    // The index follows the list's getParameter order, which the processor-rule test offsets from
    // each band's base.
    juce::String identifierOf (int32_t index)
    {
        return juce::String (parameterList().getParameter (index)->identifier);
    }
}

TEST (FactoryFiles, FolderHoldsExactlyTheFactoryPresets)
{
    std::set<juce::String> onDisk;
    // Lists only the files directly in the factory folder, not subfolders, so a stray file there
    // also fails the set comparison.
    for (const auto& entry : juce::RangedDirectoryIterator (factoryFolder(), false, "*", juce::File::findFiles))
        onDisk.insert (entry.getFile().getFileName());

    std::set<juce::String> expected;
    for (const auto& name : factoryFileNames())
        expected.insert (name + ".mbcprs");

    // Both checks must hold: the list has exactly 111 names and no duplicates, which collapsing
    // into a set would otherwise hide.
    EXPECT_EQ (factoryFileNames().size(), 111u);
    EXPECT_EQ (expected.size(), 111u);
    EXPECT_EQ (onDisk, expected);
}

TEST (FactoryFiles, EveryPresetNamesEachParameterOnceInTheStateOrder)
{
    std::vector<juce::String> stateOrder;
    for (auto* p : parameterList().ownParameters)
        stateOrder.push_back (p->identifier);
    // Presets must list their keys in identifiers' sorted order by juce::String::compare, which is
    // what makes up the state order.
    std::sort (stateOrder.begin(), stateOrder.end(),
               [] (const juce::String& a, const juce::String& b) { return a.compare (b) < 0; });

    for (const auto& preset : allFactoryPresets())
    {
        SCOPED_TRACE (preset.fileName.toStdString());
        ASSERT_TRUE (preset.parsed);
        EXPECT_EQ (preset.keys, stateOrder);

        for (const auto& [key, value] : preset.values)
        {
            const auto* p = findParameter (key);
            ASSERT_NE (p, nullptr) << key;
            EXPECT_TRUE (std::isfinite (value)) << key;
            EXPECT_GE ((float) value, p->minimum) << key;
            EXPECT_LE ((float) value, p->maximum) << key;

            // A discrete parameter must hold a whole number in the file.
            if (p->isDiscrete())
            {
                EXPECT_EQ (value, std::round (value)) << key;
            }
        }
    }
}

TEST (FactoryFiles, CategoriesAddUpToTheLibraryTotals)
{
    const std::set<juce::String> known { "light", "hard", "mix", "sidechain", "distortion", "creative", "utils" };
    std::map<juce::String, int> counts;

    for (const auto& preset : allFactoryPresets())
    {
        SCOPED_TRACE (preset.fileName.toStdString());
        EXPECT_FALSE (preset.categories.empty());
        std::set<juce::String> seen;

        for (const auto& c : preset.categories)
        {
            EXPECT_TRUE (known.count (c) == 1) << c;
            // insert returns false in .second when the category is already present, which flags a
            // repeated category.
            EXPECT_TRUE (seen.insert (c).second) << "repeated " << c;
            ++counts[c];
        }
    }

    // The counts add up to 210, more than the 111 presets, because a preset may belong to several
    // categories.
    const std::map<juce::String, int> expected { { "mix", 49 }, { "creative", 40 }, { "hard", 36 }, { "light", 30 },
                                                 { "distortion", 27 }, { "sidechain", 17 }, { "utils", 11 } };
    EXPECT_EQ (counts, expected);

    const auto& init = readFactoryPreset ("INIT");
    EXPECT_EQ (init.categories, (std::vector<juce::String> { "light", "mix" }));
}

TEST (FactoryFiles, PresetsKeepTheProcessorRules)
{
    // For each band's state index, offset 3 must not exceed offset 1, and at most one band may
    // have a nonzero value at offset 10.
    const int32_t bases[] = { List::LowBandCompressorState, List::MidBandCompressorState, List::HighBandCompressorState };

    for (const auto& preset : allFactoryPresets())
    {
        SCOPED_TRACE (preset.fileName.toStdString());
        EXPECT_LT (preset.get ("LowBandFrequency"), preset.get ("HighBandFrequency"));

        int solos = 0;
        for (const auto base : bases)
        {
            const auto above = preset.get (identifierOf (base + 1));
            const auto below = preset.get (identifierOf (base + 3));
            EXPECT_LE (below, above) << identifierOf (base + 3);
            solos += preset.get (identifierOf (base + 10)) != 0.0 ? 1 : 0;
        }
        EXPECT_LE (solos, 1);
    }
}

TEST (FactoryFiles, MappedValuesAreHeldAsThePlugInHoldsThem)
{
    // A host parameter with a mapping holds its value on a grid of 0.001 in its
    // normalised range; a factory value must come back unchanged from that grid, so
    // that loading and saving a preset reproduces its file.
    for (const auto& preset : allFactoryPresets())
    {
        SCOPED_TRACE (preset.fileName.toStdString());

        for (const auto& [key, value] : preset.values)
        {
            const auto* p = findParameter (key);
            // Only parameters with a normalising mapping are held on the 0.001 grid, so the rest
            // are skipped.
            if (p == nullptr || p->toNormalised == nullptr)
                continue;

            const auto normalised = p->toNormalisedValue ((float) value);
            // The normalised value must lie within 0.05 of a whole number of thousandths.
            EXPECT_NEAR (normalised * 1000.0, std::round (normalised * 1000.0), 0.05) << key << " = " << value;

            // For example, 0.2504 snaps to 0.250. Mapping it back and printing with %g must give
            // exactly the text stored in the file.
            const auto snapped = std::round (normalised / 0.001f) * 0.001f;
            char held[32];
            std::snprintf (held, sizeof (held), "%g", (double) p->fromNormalisedValue (snapped));

            if (preset.fileName != "INIT") // INIT's values come from the archive builder
            {
                EXPECT_EQ (preset.texts.at (key), juce::String (held)) << key;
            }
        }
    }
}

TEST (FactoryFiles, FilesUseThePresetWritersLayout)
{
    for (const auto& preset : allFactoryPresets())
    {
        SCOPED_TRACE (preset.fileName.toStdString());

        // Rebuilds the exact file with CRLF line ends. Each value is cast to float and printed
        // with %g, so both the whole file and each stored number text must match the writer's
        // format.
        juce::String expected;
        const juce::String nl ("\r\n");
        expected << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << nl << nl << "<plist version=\"1.0\">" << nl
                 << "  <dict>" << nl << "    <key>Categories</key>" << nl << "    <array>" << nl;
        for (const auto& c : preset.categories)
            expected << "      <string>" << c << "</string>" << nl;
        expected << "    </array>" << nl;
        for (const auto& key : preset.keys)
        {
            char number[32];
            std::snprintf (number, sizeof (number), "%g", (double) (float) preset.get (key));
            expected << "    <key>" << key << "</key>" << nl << "    <real>" << number << "</real>" << nl;
            EXPECT_EQ (preset.texts.at (key), juce::String (number)) << key;
        }
        expected << "  </dict>" << nl << "</plist>" << nl;

        if (preset.fileName != "INIT") // the archive builder's file; the reader accepts LF line ends too
        {
            EXPECT_EQ (factoryFolder().getChildFile (preset.fileName + ".mbcprs").loadFileAsString(), expected);
        }
    }
}
