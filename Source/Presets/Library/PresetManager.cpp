/*
 * Builds the plug-in's preset list, loads presets into the processor through the delegate, and
 * keeps user files and favourites in step with disk. The constructor creates the ALL, FAVOURITES
 * and USER directories, and initialise must then run once. It fills the list from the embedded zip
 * archive or the shared folder, adds "DEFAULT", scans the user folders and starts a background
 * category scan. The scan and the audio thread never touch the lists: they leave results and flags
 * that handlePendingWork applies on the message thread, run by a 50 ms timer. The destructor stops
 * that timer and waits for the scan before anything it reads is freed.
 */
#include "PresetManager.h"

#include "BinaryData.h"
#include "PresetFolders.h"
#include "SafeFolder.h"
#include "SafeZip.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
    // Name of the directory a null currentDirectory stands for in getFilteredPresets.
    const juce::String allDirectoryName ("ALL");
    const juce::String userDirectoryName ("USER");
    // Period of the timer that runs handlePendingWork.
    constexpr int pendingWorkIntervalMs = 50;
    // 16 * 1024 * 1024 = 16,777,216 bytes: an archive image larger than this is left undecoded,
    // and the pack gets an empty image.
    constexpr juce::int64 maxArchiveImageSize = 16 * 1024 * 1024;

    // Splits on line breaks and drops only empty lines, because removeEmptyStrings (false) keeps
    // lines of spaces. For example, "A/X\n\nB/Y\n" gives ["A/X", "B/Y"].
    juce::StringArray splitLines (const juce::String& text)
    {
        juce::StringArray lines;
        lines.addLines (text);   // "\n" or "\r\n"
        lines.removeEmptyStrings (false);
        return lines;
    }

    /** The items of an owning list, in its order, not owned. */
    template <typename Item>
    std::vector<Item*> getPointers (const std::vector<std::unique_ptr<Item>>& owned)
    {
        // The pointers stay valid while their items stay in the owning vector, even when that
        // vector reallocates, because each item lives in its own unique_ptr.
        std::vector<Item*> result;
        result.reserve (owned.size());

        for (const auto& item : owned)
            result.push_back (item.get());

        return result;
    }
}

//==============================================================================
class PresetManager::PendingWorkTimer : public juce::Timer
{
public:
    explicit PendingWorkTimer (PresetManager& managerToServe) : manager (managerToServe) {}
    // Stopping here means no callback can reach a manager that is being destroyed.
    ~PendingWorkTimer() override { stopTimer(); }

    void timerCallback() override { manager.handlePendingWork(); }

private:
    PresetManager& manager;
};

// Shared through a shared_ptr by the manager and the scan task: the task appends under lock, and
// applyScannedCategories swaps the list out.
struct PresetManager::ScannedCategories
{
    juce::CriticalSection lock;
    // Each pair holds a file path and its categories; an empty optional means the file was
    // refused.
    std::vector<std::pair<juce::String, std::optional<std::vector<juce::String>>>> results;
};

//==============================================================================
PresetManager::PresetManager (const juce::String& fileExtension,
                              const void* factoryArchiveData, int factoryArchiveByteCount,
                              const juce::String& defaultPreset,
                              std::unique_ptr<PresetParser> presetParser)
    : parser (presetParser != nullptr ? std::move (presetParser) : std::make_unique<PresetParser>()),
      extension (fileExtension),
      defaultPresetName (defaultPreset),
      factoryArchive (factoryArchiveData),
      factoryArchiveSize (factoryArchiveByteCount),
      scanned (std::make_shared<ScannedCategories>())
{
    // The raw pointer is taken before the move. The three built-in directories are pushed
    // directly, so only directories added through addDirectory get this manager as delegate.
    auto user = std::make_unique<PresetDirectory> (PackInfo::userType, userDirectoryName);
    userDirectory = user.get();

    directories.push_back (std::make_unique<PresetDirectory> (PackInfo::allType, allDirectoryName));
    directories.push_back (std::make_unique<PresetDirectory> (PackInfo::favouritesType, "FAVOURITES"));
    directories.push_back (std::move (user));
}

PresetManager::~PresetManager()
{
    // The timer goes first, so handlePendingWork cannot run against a half-destroyed manager.
    timer.reset();
    // The scan task checks this flag before each file, so it stops at its next path. Waiting is
    // needed because the task uses parser through this.
    scanRunning = false;
    waitForCategoryScan();

    // Clears the name copy under its lock as well, for readers on other threads.
    setCurrentPreset (nullptr);
    selectedPreset = nullptr;
    currentDirectory = nullptr;

    presets.clear();
    directories.clear();
    parser.reset();
    // The zip reads from archiveStream, so it is freed before the stream.
    archive.reset();
    archiveStream.reset();
}

void PresetManager::initialise (PresetManagerDelegate* managerDelegate, DSPKernel* kernel, juce::ValueTree state)
{
    delegate = managerDelegate;
    defaultState = state;
    setKernel (kernel);

    // The shared-folder source reads no embedded archive, and any other value adds no factory
    // presets.
    if (factorySource == embeddedArchive)
    {
        if (factoryArchive != nullptr && factoryArchiveSize > 0)
        {
            // With keepInternalCopy false the stream reads the caller's bytes in place, so they
            // must outlive the manager.
            archiveStream = std::make_unique<juce::MemoryInputStream> (factoryArchive, (size_t) factoryArchiveSize, false);
            archive = SafeZip::open (*archiveStream);
            loadFactoryPresets();
        }
    }
    else if (factorySource == sharedFolder)
    {
        loadPresetsFromFolder();
    }

    // The order matters: all factory and user presets must exist before the sort in
    // addDefaultPreset and the path copy taken by startCategoryScan.
    addDefaultPreset();
    scanUserPresets();
    presetsScanned();
    scanFinished();

    userDirectory->packInfo.packName = "User Presets";
    userDirectory->packInfo.packDescription = "Your own amazing presets!";
    userDirectory->packImage = juce::ImageFileFormat::loadFrom (BinaryData::UserPresets_png,
                                                                (size_t) BinaryData::UserPresets_pngSize);

    // The name is upper-cased inside selectPresetByName; for example "Init" is looked up as
    // "INIT".
    if (defaultPresetName.isNotEmpty())
        selectPresetByName (defaultPresetName, true);

    startCategoryScan();

    // Without a message manager (in some tests) there is no timer, and handlePendingWork must be
    // called by hand.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        timer = std::make_unique<PendingWorkTimer> (*this);
        timer->startTimer (pendingWorkIntervalMs);
    }
}

//==============================================================================
Preset* PresetManager::addPreset (std::unique_ptr<Preset> preset)
{
    // The list keeps ownership; the returned pointer lives until the preset is removed.
    presets.push_back (std::move (preset));
    return presets.back().get();
}

PresetDirectory* PresetManager::addDirectory (std::unique_ptr<PresetDirectory> directory)
{
    // This makes the directory report content changes through directoryContentChanged.
    directory->delegate = this;
    directories.push_back (std::move (directory));
    return directories.back().get();
}

void PresetManager::removePresets (int source)
{
    // Pointers to the removed presets dangle afterwards. Callers clear currentPreset and
    // selectedPreset first, as scanUserPresets does.
    presets.erase (std::remove_if (presets.begin(), presets.end(),
                                   [source] (const auto& p) { return p->source == source; }),
                   presets.end());
}

void PresetManager::sortPresets()
{
    // A stable sort keeps presets that compare equal in the order they were added.
    std::stable_sort (presets.begin(), presets.end(),
                      [] (const auto& a, const auto& b) { return comparePresetObjects (a.get(), b.get()); });
}

void PresetManager::setCurrentPreset (Preset* preset)
{
    // Only the name copy is locked: the pointer is written and read on the message thread only.
    currentPreset = preset;
    const juce::ScopedLock sl (requestLock);
    currentPresetNameCopy = preset != nullptr ? preset->name : juce::String();
}

// Other threads get this string copy, never the preset pointer.
juce::String PresetManager::getCurrentPresetName() const
{
    const juce::ScopedLock sl (requestLock);
    return currentPresetNameCopy;
}

std::vector<Preset*> PresetManager::getPresets() const
{
    return getPointers (presets);
}

std::vector<PresetDirectory*> PresetManager::getDirectories() const
{
    return getPointers (directories);
}

//==============================================================================
void PresetManager::addDefaultPreset()
{
    // Directories are sorted once here, and the first one after the sort is used as the ALL
    // directory.
    std::stable_sort (directories.begin(), directories.end(),
                      [] (const auto& a, const auto& b) { return comparePresetDirectories (a.get(), b.get()); });
    sortPresets();

    auto* allDirectory = directories.front().get();
    auto preset = std::make_unique<Preset> ("DEFAULT", allDirectory, std::vector<juce::String>(), std::vector<juce::String>());
    preset->source = Preset::defaultState;

    // It names "ALL" as its directory but is not one of that directory's presets.
    auto& list = allDirectory->presets;
    list.erase (std::remove (list.begin(), list.end(), preset.get()), list.end());

    // Inserted after sorting, so "DEFAULT" starts at index 0.
    presets.insert (presets.begin(), std::move (preset));
}

//==============================================================================
bool PresetManager::readArchiveEntry (int entryIndex, juce::String& text) const
{
    if (archive == nullptr)
        return false;

    const auto* entry = archive->getEntry (entryIndex);

    // The size declared in the zip directory is checked before anything is decompressed.
    if (entry == nullptr || entry->uncompressedSize > PresetParser::maxFileSize)
        return false;

    std::unique_ptr<juce::InputStream> stream (archive->createStreamForEntry (entryIndex));
    // False when there is no stream or when readLimitedText refuses the content.
    return stream != nullptr && PresetParser::readLimitedText (*stream, text);
}

// Null for an unreadable entry, and callers pass that null on to the parser's readers.
std::unique_ptr<juce::XmlElement> PresetManager::parseArchiveEntry (int entryIndex) const
{
    juce::String text;
    return readArchiveEntry (entryIndex, text) ? PresetParser::parseText (text) : nullptr;
}

void PresetManager::loadFactoryPresets()
{
    if (archive == nullptr)
        return;

    PresetDirectory* current = nullptr;
    const auto extensionLength = extension.length();

    // Entries are walked in archive order, and each file entry belongs to the most recent folder
    // entry before it.
    for (int i = 0; i < archive->getNumEntries(); ++i)
    {
        const auto entryName = archive->getEntry (i)->filename;

        if (entryName == "Presets/")
            continue;

        if (entryName.endsWithChar ('/'))
        {
            // Only the first path level is stripped. "Presets/Bass/" gives "PRESETS/BASS" and then
            // "BASS"; "Presets/A/B/" gives "A/B".
            auto folderName = entryName.dropLastCharacters (1).toUpperCase();

            if (folderName.containsChar ('/'))
                folderName = folderName.fromFirstOccurrenceOf ("/", false, false);

            current = addDirectory (std::make_unique<PresetDirectory> (PackInfo::packType, folderName));
        }
        else if (extension.isEmpty() || entryName.contains (extension))
        {
            // Drops the extension and its dot, then at most two folder levels. With extension
            // "ext", "Presets/Bass/Deep Sub.ext" becomes "Presets/Bass/Deep Sub", then "Deep Sub",
            // then "DEEP SUB".
            auto entryPresetName = entryName.dropLastCharacters (extensionLength + 1);

            for (int level = 0; level < 2; ++level)
                if (entryPresetName.containsChar ('/'))
                    entryPresetName = entryPresetName.fromFirstOccurrenceOf ("/", false, false);

            // An archive lists a folder entry before its presets; a stray entry is skipped.
            if (current != nullptr)
                addArchivePreset (i, current, entryPresetName.toUpperCase(), archive.get());
        }
        else if (entryName.contains ("packInfo.plist"))
        {
            if (current != nullptr)
            {
                const auto document = parseArchiveEntry (i);
                // The pack info is read first so that loadPackPresets sees the directory's
                // description.
                current->packInfo = parser->readPackInfo (document.get());
                loadPackPresets (current);
            }
        }
        else if (entryName.contains ("packImage.png"))
        {
            if (current != nullptr)
            {
                const auto* entry = archive->getEntry (i);
                // An oversized image is never opened, so nothing is decompressed for it.
                std::unique_ptr<juce::InputStream> stream (entry->uncompressedSize <= maxArchiveImageSize
                                                               ? archive->createStreamForEntry (i) : nullptr);
                current->packImage = stream != nullptr ? juce::ImageFileFormat::loadFrom (*stream) : juce::Image();
            }
        }
    }
}

void PresetManager::addArchivePreset (int entryIndex, PresetDirectory* directory, const juce::String& name, juce::ZipFile*)
{
    const auto document = parseArchiveEntry (entryIndex);
    // The pack's folder name is the preset's single directory tag; categories come from the parsed
    // entry.
    auto preset = std::make_unique<Preset> (name, directory, std::vector<juce::String> { directory->name },
                                            parser->readCategories (document.get()));
    preset->source = Preset::factoryArchive;
    // loadPreset reads the entry again by this index, so the archive must stay open.
    preset->archiveIndex = entryIndex;
    addPreset (std::move (preset));
}

// The preset starts with no categories; the background scan can fill them from its path.
void PresetManager::addPackPreset (const juce::File& file, PresetDirectory* directory)
{
    addPreset (std::make_unique<Preset> (file.getFullPathName(), PresetFolders::presetNameFromFile (file), directory,
                                         std::vector<juce::String> { directory->name }, std::vector<juce::String>()));
}

//==============================================================================
bool PresetManager::loadPreset (Preset* preset)
{
    if (preset == nullptr)
        return false;

    // Set before the check below, so clicking the current preset still selects it.
    selectedPreset = preset;

    if (preset == currentPreset)
        return false;

    auto* parameters = delegate != nullptr ? delegate->getParameterList() : nullptr;
    PresetData data;

    // A preset document's values over the defaults; false when it is unreadable or holds nothing.
    const auto readDocument = [&] (const std::unique_ptr<juce::XmlElement>& document)
    {
        // A document with no child element is refused, so an empty preset never replaces the
        // parameters.
        if (document == nullptr || document->getFirstChildElement() == nullptr)
            return false;

        data = parser->readPreset (defaultState, document.get(), parameters);
        return true;
    };

    switch (preset->source)
    {
        case Preset::userFile:
        case Preset::packFile:
        {
            // A relative or empty path becomes an empty File and is handled like a missing file.
            const juce::File file (juce::File::isAbsolutePath (preset->path) ? juce::File (preset->path) : juce::File());

            if (file == juce::File() || ! file.exists())
            {
                // A pack preset not downloaded yet: the defaults stand in for it.
                data.state = defaultState.createCopy();
                break;
            }

            // On failure only selectedPreset has changed so far; the parameters and the current
            // preset stay as they were.
            if (! readDocument (PresetParser::parseFile (file)))
                return false;

            break;
        }

        case Preset::factoryArchive:
            if (! readDocument (parseArchiveEntry (preset->archiveIndex)))
                return false;

            break;

        case Preset::defaultState:
            data.state = defaultState.createCopy();
            break;

        // Any other source value loads nothing.
        default:
            return false;
    }

    if (delegate != nullptr)
        delegate->replaceParameterState (data.state);

    // The parameters now match the preset, so it is no longer modified; the header polls
    // currentPresetChanged.
    presetModified = false;
    currentPresetChanged = true;
    // The hook runs before setCurrentPreset, so getCurrentPreset still returns the previous preset
    // inside it.
    presetLoaded (preset, data);
    setCurrentPreset (preset);
    return true;
}

bool PresetManager::selectPresetByName (const juce::String& name, bool load)
{
    const auto wanted = name.toUpperCase();

    for (const auto& preset : presets)
    {
        // The stored name must equal the upper-cased request exactly; the first match wins.
        if (preset->name == wanted)
        {
            if (load)
            {
                loadPreset (preset.get());
            }
            else
            {
                setCurrentPreset (preset.get());
                selectedPreset = preset.get();
            }

            // Returns true even when loadPreset returns false, for example for the preset that is
            // already current.
            return true;
        }
    }

    return false;
}

void PresetManager::requestPresetSelection (const juce::String& name)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        selectPresetByName (name, false);
        return;
    }

    // Only one request is held: a later call before the next tick replaces an earlier one.
    const juce::ScopedLock sl (requestLock);
    requestedSelection = name;
    selectionRequested = true;
}

std::vector<Preset*> PresetManager::getFilteredPresets() const
{
    // The three filters are applied in turn: directory, categories, then search text.
    const auto directoryName = currentDirectory != nullptr ? currentDirectory->name : allDirectoryName;
    const auto search = searchText.toLowerCase();
    std::vector<Preset*> result;

    for (const auto& preset : presets)
    {
        if (! preset->showsIn (directoryName))
            continue;

        if (! categoryFilter.empty())
        {
            const auto& own = preset->categories;
            // A preset passes when it carries any one of the filter's categories.
            const bool matches = std::any_of (categoryFilter.begin(), categoryFilter.end(), [&own] (const juce::String& c)
                                              { return std::find (own.begin(), own.end(), c) != own.end(); });
            if (! matches)
                continue;
        }

        // Case-insensitive substring match: the search "Bass" finds "DEEP BASS".
        if (search.isNotEmpty() && preset->name.toLowerCase().indexOf (search) < 0)
            continue;

        result.push_back (preset.get());
    }

    return result;
}

//==============================================================================
juce::String PresetManager::readSharedFavourites()
{
    // Without a delegate the text last read or written stands for the shared text.
    if (delegate == nullptr)
        return lastFavouritesText;

    // The delegate answers through restoreFavourites (text); no answer means no text.
    collectingFavourites = true;
    collectedFavourites = {};
    // restoreFavourites sees collectingFavourites set and only records the text, so nothing is
    // applied while it is read.
    delegate->restoreFavourites();
    collectingFavourites = false;
    return collectedFavourites;
}

void PresetManager::restoreFavourites (const juce::String& favouritesText)
{
    // While readSharedFavourites is collecting, the text is captured instead of being applied.
    if (collectingFavourites)
    {
        collectedFavourites = favouritesText;
        return;
    }

    applyFavourites (favouritesText);
}

void PresetManager::applyFavourites (const juce::String& favouritesText)
{
    // Each line is compared whole with a preset's own line, so names holding "/"
    // or double quotes match as they were stored.
    const auto lines = splitLines (favouritesText);

    // Only lines that match a listed preset are recorded here. Lines for presets this instance
    // lacks stay in the shared text but never count as applied.
    appliedFavouriteLines.clear();

    for (const auto& preset : presets)
    {
        const auto line = preset->getFavouriteLine();
        const auto isFavourite = lines.contains (line);
        preset->setFavourite (isFavourite);

        if (isFavourite)
            appliedFavouriteLines.addIfNotAlreadyThere (line);
    }

    lastFavouritesText = favouritesText;
}

void PresetManager::storeFavourites()
{
    // What the user changed here since the favourites were last applied.
    juce::StringArray added, removed (removedFavouriteLines);

    // Each preset's current flag is compared with the applied lines to find what the user added or
    // removed.
    for (const auto& preset : presets)
    {
        const auto line = preset->getFavouriteLine();
        // Deleted presets are no longer in the list, so their lines come from
        // removedFavouriteLines instead.
        const bool wasFavourite = appliedFavouriteLines.contains (line);

        if (preset->favourite && ! wasFavourite)
            added.addIfNotAlreadyThere (line);
        else if (! preset->favourite && wasFavourite)
            removed.addIfNotAlreadyThere (line);
    }

    // Pending deletions are in removed now and are not carried further.
    removedFavouriteLines.clear();

    // Applied to the text as it is on disk now, so that what other instances stored stays.
    const auto shared = readSharedFavourites();
    auto lines = splitLines (shared);

    for (const auto& line : removed)
        lines.removeString (line);

    for (const auto& line : added)
        lines.addIfNotAlreadyThere (line);

    // Lines of known presets come first in preset list order, then the remaining lines in their
    // stored order.
    juce::StringArray ordered;

    for (const auto& preset : presets)
    {
        const auto line = preset->getFavouriteLine();

        if (lines.contains (line))
            ordered.addIfNotAlreadyThere (line);
    }

    for (const auto& line : lines)
        ordered.addIfNotAlreadyThere (line);

    // For example, shared "B/Y\n" plus an added "A/X" listed before B/Y gives "A/X\nB/Y\n". An
    // empty set gives an empty text.
    const auto text = ordered.isEmpty() ? juce::String() : ordered.joinIntoString ("\n") + "\n";

    // Writes only when the text differs from what was read.
    if (delegate != nullptr && text != shared)
        delegate->storeFavourites (text);

    // Applying the stored text makes appliedFavouriteLines match it for the next diff.
    applyFavourites (text);
}

void PresetManager::setFavourite (Preset* preset, bool shouldBeFavourite)
{
    if (preset == nullptr)
        return;

    if (preset->favourite != shouldBeFavourite)
        preset->setFavourite (shouldBeFavourite);

    // Stores even when the flag did not change, so pending deletions are written too.
    storeFavourites();
}

//==============================================================================
void PresetManager::directoryContentChanged (PresetDirectory*)
{
    // Only a flag is raised, because this may be called from any thread.
    packContentChanged = true;
}

void PresetManager::finishPendingPackLoads() noexcept
{
    // The relaxed load lets the usual case cost one read. The exchange lets only one caller turn a
    // change into a reload request. The flag starts true, so the first block asks for a reload.
    if (packContentChanged.load (std::memory_order_relaxed) && packContentChanged.exchange (false))
        packReloadRequested = true;
}

void PresetManager::reloadPackContent()
{
    // Every directory is offered to loadPackPresets, not only the packs.
    for (auto* directory : getDirectories())
        loadPackPresets (directory);

    sortPresets();
    // Presets added by the reload get their favourite flags from the shared text.
    applyFavourites (readSharedFavourites());
    presetListChanged = true;
}

void PresetManager::handlePendingWork()
{
    // The reload runs first, then the scanned categories, then any requested selection.
    if (packReloadRequested.exchange (false))
        reloadPackContent();

    applyScannedCategories();

    juce::String selection;
    bool hasSelection = false;

    {
        const juce::ScopedLock sl (requestLock);
        // Swapping takes the request and resets the members to false and empty in one locked step.
        std::swap (hasSelection, selectionRequested);
        std::swap (selection, requestedSelection);
    }

    if (hasSelection)
        selectPresetByName (selection, false);
}

//==============================================================================
void PresetManager::startCategoryScan()
{
    // The paths are copied on the message thread, so the task never reads the preset list.
    std::vector<juce::String> paths;

    for (const auto& preset : presets)
        if (preset->source != Preset::factoryArchive && preset->path.isNotEmpty())
            paths.push_back (preset->path);

    // The stored future keeps std::async from blocking here, because a discarded future would wait
    // in its destructor. The results buffer is held by its own shared_ptr.
    tasks.push_back (std::async (std::launch::async, [this, paths = std::move (paths), results = scanned]
    {
        for (const auto& path : paths)
        {
            if (! scanRunning)
                return;

            // The parser is reached through this, which is why the destructor waits for the task.
            auto categories = parser->readCategoriesFast (path);

            {
                const juce::ScopedLock sl (results->lock);
                results->results.emplace_back (path, std::move (categories));
            }

            // The short pause between files spreads the disk work out.
            std::this_thread::sleep_for (std::chrono::milliseconds (4));
        }
    }));
}

void PresetManager::waitForCategoryScan()
{
    // This does not stop the scan; a running scan is waited for to its last file.
    for (auto& task : tasks)
        if (task.valid())
            task.wait();
}

void PresetManager::applyScannedCategories()
{
    std::vector<std::pair<juce::String, std::optional<std::vector<juce::String>>>> results;

    {
        // The lock is held only for the swap; the results are applied afterwards without it.
        const juce::ScopedLock sl (scanned->lock);
        results.swap (scanned->results);
    }

    for (auto& [path, categories] : results)
    {
        // A file the scan refused keeps the categories it had; the refusal is reported.
        if (! categories.has_value())
        {
            reportSkipped ("The preset file " + path + " is not valid text and was skipped.");
            continue;
        }

        // Every non-archive preset with that path is updated. presetListChanged is raised only for
        // a real change.
        for (const auto& preset : presets)
            if (preset->source != Preset::factoryArchive && preset->path == path && preset->categories != *categories)
            {
                preset->categories = *categories;
                presetListChanged = true;
            }
    }
}

// The message itself is the key for the once-only check.
void PresetManager::reportSkipped (const juce::String& message)
{
    // A rescan meets the same files again: each is reported once.
    if (skippedItems.addIfNotAlreadyThere (message))
        juce::Logger::writeToLog ("KALVOR Multiband Compressor: " + message);
}

void PresetManager::reportSkippedNames (const juce::File& folder, const juce::StringArray& names)
{
    for (const auto& name : names)
        reportSkipped ("A file in " + folder.getFullPathName() + " whose name is not valid text was skipped: " + name);
}

//==============================================================================
void PresetManager::scanUserPresets()
{
    // Paths are remembered because the removal below destroys the preset objects.
    const auto currentPath  = currentPreset  != nullptr && currentPreset->source  == Preset::userFile ? currentPreset->path  : juce::String();
    const auto selectedPath = selectedPreset != nullptr && selectedPreset->source == Preset::userFile ? selectedPreset->path : juce::String();

    // Cleared before the removal so the pointers never dangle.
    if (currentPath.isNotEmpty())   setCurrentPreset (nullptr);
    if (selectedPath.isNotEmpty())  selectedPreset = nullptr;

    removePresets (Preset::userFile);

    const auto presetFolder = PresetFolders::getUserPresetFolder (PresetFolders::presetsFolderName);

    // With no preset folder there are no user presets, and the current and selected user presets
    // stay cleared.
    if (presetFolder == juce::File() || ! presetFolder.isDirectory())
        return;

    juce::StringArray names;

    auto listFiles = [this] (const juce::File& folder)
    {
        // Only files ending in "." plus the extension are listed; names that could not be read are
        // reported.
        auto listing = SafeFolder::list (folder, SafeFolder::Kind::files, "." + extension);
        reportSkippedNames (folder, listing.skippedNames);
        return listing.items;
    };

    for (const auto& file : listFiles (presetFolder))
    {
        const auto name = PresetFolders::presetNameFromFile (file);
        names.add (name);
        addUserPreset (file, name);
    }

    const auto productFolder = PresetFolders::getUserPresetFolder ({});

    // A product-folder file is skipped when the preset folder already has that exact name.
    if (productFolder != juce::File())
        for (const auto& file : listFiles (productFolder))
        {
            const auto name = PresetFolders::presetNameFromFile (file);

            if (! names.contains (name))
                addUserPreset (file, name);
        }

    sortPresets();
    // The new preset objects get their favourite flags back from the shared text.
    applyFavourites (readSharedFavourites());

    // Keep the current and the selected user preset across the rescan.
    for (const auto& preset : presets)
    {
        if (preset->source != Preset::userFile)
            continue;

        if (currentPath.isNotEmpty() && preset->path == currentPath)
            setCurrentPreset (preset.get());

        if (selectedPath.isNotEmpty() && preset->path == selectedPath)
            selectedPreset = preset.get();
    }
}

void PresetManager::addUserPreset (const juce::File& file, const juce::String& name)
{
    // Each file is parsed here on the message thread, only for its categories.
    const auto document = PresetParser::parseFile (file);
    auto preset = std::make_unique<Preset> (file.getFullPathName(), name, userDirectory,
                                            std::vector<juce::String> { userDirectoryName },
                                            parser->readCategories (document.get()));
    preset->source = Preset::userFile;
    addPreset (std::move (preset));
}

juce::File PresetManager::findUserPresetFile (const juce::File& folder, const juce::String& safeName) const
{
    return PresetFolders::findChildIgnoringCase (folder, safeName + "." + extension);
}

juce::File PresetManager::writeUserPresetFile (const juce::String& name)
{
    const auto safeName = PresetFolders::sanitiseName (name);

    if (safeName.isEmpty())
        return {};

    const auto folder = PresetFolders::getUserPresetFolder (PresetFolders::presetsFolderName);

    if (folder == juce::File() || ! folder.isDirectory())
        return {};

    const auto file = findUserPresetFile (folder, safeName);

    // A result that is a directory or lies outside the folder is refused, and callers get an empty
    // File.
    if (file == juce::File() || file.isDirectory() || ! PresetFolders::isDirectChildOf (file, folder))
        return {};

    return file;
}

bool PresetManager::savePreset (const juce::String& name, const std::vector<juce::String>& categories)
{
    const auto safeName = PresetFolders::sanitiseName (name);

    if (safeName.isEmpty() || delegate == nullptr)
        return false;

    const auto file = writeUserPresetFile (safeName);

    if (file == juce::File())
        return false;

    // The file is written only after the delegate has produced the preset element.
    const auto element = parser->writePreset (delegate->copyParameterState(), delegate->getParameterList(), categories);

    if (element == nullptr || ! PresetFolders::replaceFileAtomically (file, PresetParser::toFileText (*element)))
        return false;

    // Only now that the new file is complete: the older copy in the product folder goes.
    deleteUserPresetFile (safeName);
    // The rescan replaces the user presets, so pointers to old user presets are no longer valid.
    scanUserPresets();
    return true;
}

bool PresetManager::deletePreset (Preset* preset)
{
    if (preset == nullptr || preset->source != Preset::userFile || ! juce::File::isAbsolutePath (preset->path))
        return false;

    const juce::File file (preset->path);
    const auto presetFolder = PresetFolders::getUserPresetFolder (PresetFolders::presetsFolderName);
    const auto productFolder = PresetFolders::getUserPresetFolder ({});

    // Only a file directly inside one of the two user folders may be deleted.
    const bool inUserFolders = (presetFolder != juce::File() && PresetFolders::isDirectChildOf (file, presetFolder))
                            || (productFolder != juce::File() && PresetFolders::isDirectChildOf (file, productFolder));

    if (! inUserFolders || ! file.existsAsFile() || ! file.deleteFile())
        return false;

    // Copied before the rescan destroys the preset.
    const auto name = preset->name;
    // Recorded here because the next storeFavourites can no longer find this preset in the list.
    removedFavouriteLines.addIfNotAlreadyThere (preset->getFavouriteLine());

    // A product-folder file of the same name would otherwise come back on the rescan.
    deleteUserPresetFile (name);
    scanUserPresets();
    setCurrentPreset (nullptr);
    selectedPreset = nullptr;
    storeFavourites();
    return true;
}

void PresetManager::deleteUserPresetFile (const juce::String& name)
{
    const auto safeName = PresetFolders::sanitiseName (name);

    if (safeName.isEmpty())
        return;

    const auto folder = PresetFolders::getUserPresetFolder ({});

    if (folder == juce::File() || ! folder.isDirectory())
        return;

    const auto fileName = safeName + "." + extension;

    // All files are listed, with no extension filter, and compared by whole name in any letter
    // case.
    for (const auto& file : SafeFolder::list (folder, SafeFolder::Kind::files).items)
        if (file.getFileName().equalsIgnoreCase (fileName) && PresetFolders::isDirectChildOf (file, folder))
            file.deleteFile();
}

//==============================================================================
void PresetManager::setKernel (DSPKernel*) {}
// PresetData arrives by value, so an override may keep it.
void PresetManager::presetLoaded (Preset*, PresetData) {}
void PresetManager::presetsScanned() {}
void PresetManager::scanFinished() {}
