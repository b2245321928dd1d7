#pragma once

#include "Preset.h"
#include "PresetData.h"
#include "PresetDirectory.h"
#include "PresetDirectoryDelegate.h"
#include "PresetManagerDelegate.h"
#include "PresetParser.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class DSPKernel;

/**
    Owns the preset tree and everything the plug-in knows about presets: builds it
    from the factory archive, the user preset folders and the packs; loads presets
    into the processor (through its PresetManagerDelegate); saves, overwrites and
    deletes user presets; keeps the favourites, the browser's filters and the change
    flags the editor and the processor poll; and scans preset categories in the
    background.

    Threads: every operation is for the message thread, except
    finishPendingPackLoads (audio thread: only raises a flag), directoryContentChanged
    (any thread), getCurrentPresetName and requestPresetSelection (any thread). The
    preset lists are only ever changed on the message thread; the background scan
    works on its own copy of the file paths and hands its results back to the
    message thread, so the editor may read the lists and the presets on the message
    thread without a lock.
*/
class PresetManager : public PresetDirectoryDelegate
{
public:
    /** Where factory presets come from. */
    enum FactorySource : int { embeddedArchive = 3, sharedFolder = 4 };

    /** factoryArchiveData must stay valid as long as the manager (it is read in place). */
    PresetManager (const juce::String& fileExtension,
                   const void* factoryArchiveData, int factoryArchiveSize,
                   const juce::String& defaultPreset,
                   std::unique_ptr<PresetParser> presetParser);

    ~PresetManager() override;

    /** Builds the tree, loads the default preset and starts the category scan. Once,
        on the message thread, after the parameters exist. defaultState holds every
        parameter at its default. */
    void initialise (PresetManagerDelegate* managerDelegate, DSPKernel* kernel, juce::ValueTree defaultState);

    //==============================================================================
    /** Loads a preset's values into the processor and makes it current and selected.
        False for null, for the preset that is already current (which still becomes
        the selected one), and when an existing file or archive entry cannot be read -
        then nothing changes. A pack preset not downloaded yet loads the defaults. */
    virtual bool loadPreset (Preset* preset);

    /** Finds the first preset of that name (upper-cased); loads it, or with load off only
        makes it current and selected. False when there is none. */
    bool selectPresetByName (const juce::String& presetName, bool load);

    /** Any thread (the host's state restore): selectPresetByName (name, false) on the
        message thread - at once when called there, else at the next message-thread tick. */
    void requestPresetSelection (const juce::String& presetName);

    /** The presets the browser lists for currentDirectory, categoryFilter and searchText, in list order. */
    std::vector<Preset*> getFilteredPresets() const;

    //==============================================================================
    /** Stores the favourites the user changed since they were last stored or restored,
        as a read-modify-write of the shared text: lines other instances wrote stay. */
    void storeFavourites();

    /** Applies a favourites text: one "directory/name" line per favourite. */
    void restoreFavourites (const juce::String& favouritesText);

    /** Marks or unmarks a favourite and stores the change at once. */
    void setFavourite (Preset* preset, bool shouldBeFavourite);

    //==============================================================================
    /** Any thread: the files of a pack directory changed. */
    void directoryContentChanged (PresetDirectory* directory) override;

    /** Audio thread, start of every block: requests the pack reload when pack content
        changed. Never blocks, allocates or touches the disk. */
    void finishPendingPackLoads() noexcept;

    /** Message thread: carries out what other threads asked for (pack reload after
        an audio block, scanned categories, a requested selection). Runs every 50 ms
        on its own; tests and the editor may also call it. */
    void handlePendingWork();

    /** Waits until the background category scan has ended (tests, destruction). */
    void waitForCategoryScan();

    //==============================================================================
    /** Rebuilds the user presets from the user preset folder and the product folder. */
    void scanUserPresets();

    /** One user preset for a file. */
    void addUserPreset (const juce::File& file, const juce::String& presetName);

    /** Writes the current parameter state as the user preset of that name (replacing
        a user file of that name whatever its letter case) and rescans. False for an
        empty or unusable name or when the file could not be written completely. */
    bool savePreset (const juce::String& presetName, const std::vector<juce::String>& categories);

    /** The file a user preset of that name is saved to (an existing file of that name
        in any letter case, else a new one); an empty file when the name is unusable
        or the folder missing. Creates nothing. */
    juce::File writeUserPresetFile (const juce::String& presetName);

    /** Deletes a user preset's own file (and a product-folder file of its name),
        rescans and stores the favourites. False for any other preset. */
    bool deletePreset (Preset* preset);

    /** Removes the product-folder file of that name (any letter case). */
    void deleteUserPresetFile (const juce::String& presetName);

    //==============================================================================
    /** Reads the factory archive. */
    void loadFactoryPresets();

    /** One preset of the factory archive. */
    void addArchivePreset (int entryIndex, PresetDirectory* directory, const juce::String& presetName, juce::ZipFile* zip);

    /** Reads the packs of the shared preset folder (factory source 4). */
    void loadPresetsFromFolder();

    /** One preset file of a pack folder. */
    void addPackPreset (const juce::File& file, PresetDirectory* directory);

    /** Adds or updates the presets a pack description lists. */
    void loadPackPresets (PresetDirectory* directory);

    /** The default-state entry "DEFAULT"; part of initialise. */
    void addDefaultPreset();

    //==============================================================================
    /** Hooks for other products; empty here. */
    virtual void setKernel (DSPKernel* kernel);
    virtual void presetLoaded (Preset* preset, PresetData data);
    virtual void presetsScanned();
    virtual void scanFinished();

    //==============================================================================
    /** Every preset in list order ("DEFAULT" first, then by name). Message thread. */
    std::vector<Preset*> getPresets() const;

    /** Every directory in order ("ALL", "USER", "FAVOURITES", then packs). Message thread. */
    std::vector<PresetDirectory*> getDirectories() const;

    PresetDirectory* getUserDirectory() const noexcept       { return userDirectory; }
    Preset* getCurrentPreset() const noexcept                { return currentPreset; }
    Preset* getSelectedPreset() const noexcept               { return selectedPreset; }
    PresetParser& getParser() const noexcept                 { return *parser; }
    const juce::String& getExtension() const noexcept        { return extension; }
    PresetManagerDelegate* getDelegate() const noexcept      { return delegate; }
    const juce::ValueTree& getDefaultState() const noexcept  { return defaultState; }

    /** The current preset's name, empty when none. Any thread. */
    juce::String getCurrentPresetName() const;

    /** What the scans skipped, one sentence each, oldest first: files whose name or
        content is not valid text. Each is also written to the log, once. Message thread. */
    const juce::StringArray& getSkippedItems() const noexcept   { return skippedItems; }

    /** The saved favourites text this manager last read or wrote. */
    juce::String getLastFavouritesText() const               { return lastFavouritesText; }

    //==============================================================================
    std::atomic<bool> presetModified { false };        ///< parameters changed since the current preset was loaded
    std::atomic<bool> currentPresetChanged { true };   ///< a preset was loaded; the header clears it
    std::atomic<bool> presetListChanged { false };     ///< the lists changed; the editor clears it
    std::atomic<bool> packContentChanged { true };     ///< pack files changed; consumed at the next audio block

    juce::String presetName;                           ///< name restored from the plug-in state
    std::vector<juce::String> categoryFilter;          ///< written by the editor
    juce::String searchText;                           ///< written by the editor
    PresetDirectory* currentDirectory = nullptr;       ///< written by the editor; null means "ALL"
    int factorySource = embeddedArchive;

private:
    class PendingWorkTimer;
    struct ScannedCategories;

    Preset* addPreset (std::unique_ptr<Preset> preset);
    PresetDirectory* addDirectory (std::unique_ptr<PresetDirectory> directory);
    void removePresets (int source);
    void sortPresets();
    void setCurrentPreset (Preset* preset);
    bool readArchiveEntry (int entryIndex, juce::String& text) const;
    std::unique_ptr<juce::XmlElement> parseArchiveEntry (int entryIndex) const;
    juce::File findUserPresetFile (const juce::File& folder, const juce::String& safeName) const;
    juce::String readSharedFavourites();
    void applyFavourites (const juce::String& favouritesText);
    void startCategoryScan();
    void applyScannedCategories();
    void reloadPackContent();
    void reportSkipped (const juce::String& message);
    void reportSkippedNames (const juce::File& folder, const juce::StringArray& names);

    PresetDirectory* userDirectory = nullptr;
    std::vector<std::unique_ptr<PresetDirectory>> directories;
    std::vector<std::unique_ptr<Preset>> presets;
    Preset* currentPreset = nullptr;
    Preset* selectedPreset = nullptr;

    std::unique_ptr<PresetParser> parser;
    PresetManagerDelegate* delegate = nullptr;
    juce::ValueTree defaultState;
    const juce::String extension;
    const juce::String defaultPresetName;
    const void* const factoryArchive;
    const int factoryArchiveSize;
    std::unique_ptr<juce::MemoryInputStream> archiveStream;
    std::unique_ptr<juce::ZipFile> archive;

    juce::StringArray skippedItems;

    // Favourites: the lines last read or written, and deletions still to store.
    juce::String lastFavouritesText;
    juce::StringArray appliedFavouriteLines;
    juce::StringArray removedFavouriteLines;
    bool collectingFavourites = false;
    juce::String collectedFavourites;

    // Work other threads hand to the message thread.
    std::atomic<bool> scanRunning { true };
    std::atomic<bool> packReloadRequested { false };
    std::vector<std::future<void>> tasks;
    std::shared_ptr<ScannedCategories> scanned;
    mutable juce::CriticalSection requestLock;
    juce::String requestedSelection;
    bool selectionRequested = false;
    juce::String currentPresetNameCopy;
    std::unique_ptr<PendingWorkTimer> timer;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
