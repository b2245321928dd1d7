#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "PresetFolders.h"
#include "PresetManager.h"
#include "SafeText.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace
{
    constexpr std::size_t maxFiles = 8;

    /** The file names of the input (before its first NUL byte, split at '/'), each with the
        preset extension; names a folder cannot hold are dropped. */
    std::set<std::string> fileNamesOf (const std::uint8_t* data, std::size_t namesSize)
    {
        std::set<std::string> names;
        std::size_t start = 0;

        for (std::size_t i = 0; i <= namesSize && names.size() < maxFiles; ++i)
        {
            if (i < namesSize && data[i] != '/')
                continue;

            const std::string name (reinterpret_cast<const char*> (data + start), i - start);
            start = i + 1;

            if (! name.empty() && name.size() <= 200)
                names.insert (name + ".mbcprs");
        }

        return names;
    }
}

FuzzEntries::Outcome FuzzEntries::userFolder (const std::uint8_t* data, std::size_t size)
{
    const auto* separator = static_cast<const std::uint8_t*> (std::memchr (data, 0, size));
    const auto namesSize = separator != nullptr ? (std::size_t) (separator - data) : size;
    const auto* content = separator != nullptr ? separator + 1 : data + size;
    const auto contentSize = (std::size_t) (data + size - content);

    const auto folder = PresetFolders::getUserPresetFolder (PresetFolders::presetsFolderName);

    if (folder == juce::File() || ! FuzzSupport::resetFolder (folder))
        return Outcome::broken;

    const auto names = fileNamesOf (data, namesSize);
    const auto folderPath = folder.getFullPathName().toStdString() + "/";
    std::size_t textNames = 0;

    for (const auto& name : names)
    {
        if (! FuzzSupport::writeRawFile (folderPath + name, content, contentSize))
            continue;   // a name the file system refuses

        if (SafeText::isValidUtf8 (name.data(), name.size()))
            ++textNames;
    }

    // The scan as the plug-in runs it at load: the folder listing, each file read, then the
    // background category scan and its results taken in on the message thread.
    PresetManager manager ("mbcprs", nullptr, 0, {}, std::make_unique<PresetParser>());
    manager.initialise (nullptr, nullptr, juce::ValueTree ("Parameters"));
    manager.waitForCategoryScan();
    manager.handlePendingWork();

    const auto presets = manager.getPresets();
    const auto userPresets = (std::size_t) std::count_if (presets.begin(), presets.end(), [] (const Preset* p)
                                                          { return p->source == Preset::userFile; });

    // Every file whose name is text is listed; no other.
    if (userPresets != textNames)
        return Outcome::broken;

    return manager.getSkippedItems().isEmpty() ? Outcome::accepted : Outcome::refused;
}
