#pragma once

#include "BinaryData.h"
#include "MultibandCompressorParameterList.h"
#include "PresetFolders.h"
#include "PresetManager.h"
#include "SettingsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <thread>
#include <memory>

/** The parameter state as the processor keeps it: "Parameters", one "PARAM" child per
    parameter (id, value), sorted by identifier, every value at its default. */
inline juce::ValueTree makeDefaultState (const ParameterList& list)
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

inline double stateValue (const juce::ValueTree& state, const juce::String& id)
{
    return (double) state.getChildWithProperty ("id", id).getProperty ("value");
}

/** Stands in for the processor: keeps a parameter state and stores favourites in the settings file. */
struct TestDelegate : public PresetManagerDelegate
{
    TestDelegate() : state (makeDefaultState (list)) {}

    void replaceParameterState (juce::ValueTree newState) override   { state = newState; ++replaceCount; }
    void storeFavourites (const juce::String& text) override         { ++storeCount; settings.storeFavourites (text); }
    void restoreFavourites() override                                { manager->restoreFavourites (settings.readFavourites()); }
    ParameterList* getParameterList() override                       { return &list; }
    juce::ValueTree copyParameterState() override                    { return state.createCopy(); }

    MultibandCompressorParameterList list;
    SettingsFile settings;
    juce::ValueTree state;
    PresetManager* manager = nullptr;
    int replaceCount = 0;
    int storeCount = 0;
};

/** One plug-in instance's preset side: settings file, delegate and manager over the built archive. */
struct TestInstance
{
    TestInstance()
        : manager (std::make_unique<PresetManager> ("mbcprs", BinaryData::FactoryPresets_zip, BinaryData::FactoryPresets_zipSize,
                                                    "INIT", std::make_unique<PresetParser>()))
    {
        delegate.manager = manager.get();
        manager->initialise (&delegate, nullptr, makeDefaultState (delegate.list));
        manager->waitForCategoryScan();
        manager->handlePendingWork();
    }

    ~TestInstance()
    {
        manager->storeFavourites();   // as the processor does before it deletes the manager
    }

    Preset* find (const juce::String& name, int source = -1) const
    {
        for (auto* p : manager->getPresets())
            if (p->name == name && (source < 0 || p->source == source))
                return p;

        return nullptr;
    }

    TestDelegate delegate;
    std::unique_ptr<PresetManager> manager;
};

inline juce::File documentsProductFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
               .getChildFile ("KALVOR").getChildFile ("KALVOR Multiband Compressor");
}

inline juce::File userPresetFolder()   { return documentsProductFolder().getChildFile ("Presets"); }

/** The machine-wide preset folder: the shared packs lie in it. */
inline juce::File sharedPresetFolder()
{
    return PresetFolders::getSharedDataBase().getChildFile ("KALVOR").getChildFile ("KALVOR Multiband Compressor")
                                             .getChildFile ("Presets");
}

/** Stands in for the processor beside a manager of the shared folder's packs: keeps the
    parameter state and the favourites text. */
struct PackProcessorStandIn : public PresetManagerDelegate
{
    void replaceParameterState (juce::ValueTree newState) override  { state = newState; }
    void storeFavourites (const juce::String& text) override        { favourites = text; }
    void restoreFavourites() override                               { manager->restoreFavourites (favourites); }
    ParameterList* getParameterList() override                      { return &list; }
    juce::ValueTree copyParameterState() override                   { return state.createCopy(); }

    MultibandCompressorParameterList list;
    juce::ValueTree state;
    juce::String favourites;
    PresetManager* manager = nullptr;
};

/** A preset manager whose factory presets are the shared folder's packs, started for a
    stand-in delegate (TestDelegate, PackProcessorStandIn) as the processor starts its own. */
template <typename StandIn>
std::unique_ptr<PresetManager> startSharedFolderManager (StandIn& standIn)
{
    auto manager = std::make_unique<PresetManager> ("mbcprs", nullptr, 0, juce::String(), std::make_unique<PresetParser>());
    manager->factorySource = PresetManager::sharedFolder;
    standIn.manager = manager.get();
    manager->initialise (&standIn, nullptr, makeDefaultState (standIn.list));
    manager->waitForCategoryScan();
    manager->handlePendingWork();
    return manager;
}

/** Writes a pack's information file (named after its folder) into the shared preset folder. */
inline void addSharedPack (const juce::String& folderName, const juce::String& packageAddress,
                           const juce::StringArray& presets)
{
    juce::XmlElement plist ("plist");
    plist.setAttribute ("version", "1.0");
    auto* dict = plist.createNewChildElement ("dict");

    const auto addEntry = [dict] (const juce::String& key, const juce::String& value)
    {
        dict->createNewChildElement ("key")->addTextElement (key);
        dict->createNewChildElement ("string")->addTextElement (value);
    };

    addEntry ("PackName", folderName);
    addEntry ("PackDescription", "Presets for the low end.");
    addEntry ("PackageURL", packageAddress);
    dict->createNewChildElement ("key")->addTextElement ("IAPPresets");
    auto* names = dict->createNewChildElement ("array");

    for (auto& preset : presets)
        names->createNewChildElement ("string")->addTextElement (preset);

    const auto folder = sharedPresetFolder().getChildFile (folderName);
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("packInfo.plist").replaceWithText (plist.toString()));
}

/** Clears everything earlier tests left in HOME. */
class PresetFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).deleteRecursively();
        SettingsFile::getSettingsFileLocation().deleteFile();
    }

    static juce::File writeFile (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, nullptr);
        return file;
    }

    static juce::StringArray fileNamesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (f.getFileName());

        names.sort (false);
        return names;
    }
};
