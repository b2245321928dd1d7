// Preset packs: the shared preset folder, the pack folders and their downloads.

#include "PackUnpacker.h"
#include "PresetDirectory.h"
#include "PresetDownloadQueue.h"
#include "PresetFolders.h"
#include "PresetManager.h"

#include <cmath>

namespace
{
    constexpr const char* packInfoFileName = "packInfo.plist";
    constexpr const char* packImageFileName = "packImage.png";
    constexpr const char* tempArchiveName = "temp.zip";
    // Image files larger than 16 MiB are not loaded, and the pack keeps a null image.
    constexpr juce::int64 maxPackImageSize = 16 * 1024 * 1024;

    /** A folder the shared preset folder may offer as a pack: a real folder, not a
        link, not hidden, and not writable by other users.
    */
    bool isUsablePackFolder (const juce::File& folder)
    {
        return folder.isDirectory()
            && ! folder.isSymbolicLink()
            && ! folder.getFileName().startsWithChar ('.')
            && PresetFolders::isTrustedSharedFolder (folder);
    }

    juce::Image loadPackImage (const juce::File& file)
    {
        if (! file.existsAsFile() || file.getSize() > maxPackImageSize)
            return {};

        return juce::ImageFileFormat::loadFrom (file);
    }

    /** The extension of the manager's preset files; the product's when the
        directory has no manager.
    */
    juce::String presetExtensionFor (PresetDirectoryDelegate* delegate)
    {
        // dynamic_cast gives null both for a missing delegate and for one that is not a
        // PresetManager; both fall back to the fixed extension.
        if (auto* manager = dynamic_cast<PresetManager*> (delegate))
            return manager->getExtension();

        return "mbcprs";
    }
}

//==============================================================================
void PresetManager::loadPresetsFromFolder()
{
    const auto folder = PresetFolders::getSharedPresetFolder (PresetFolders::presetsFolderName);

    // Nothing is loaded when the shared folder is unknown (a default File), missing, or fails the
    // trust check.
    if (folder == juce::File() || ! folder.isDirectory() || ! PresetFolders::isTrustedSharedFolder (folder))
        return;

    // Not recursive: only direct subfolders become packs, and each usable one gets its own
    // PresetDirectory.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
    {
        const auto packFolder = entry.getFile();

        if (! isUsablePackFolder (packFolder))
            continue;

        auto* directory = addDirectory (std::make_unique<PresetDirectory> (packFolder));

        // Preset files found on disk are added first; loadPackPresets then matches listed names
        // against the directory's presets, updating a match and adding the rest.
        for (const auto& presetEntry : juce::RangedDirectoryIterator (packFolder, false, "*." + extension, juce::File::findFiles))
            addPackPreset (presetEntry.getFile(), directory);

        const auto infoFile = packFolder.getChildFile (packInfoFileName);

        if (infoFile.existsAsFile())
        {
            const auto document = PresetParser::parseFile (infoFile);
            directory->packInfo = parser->readPackInfo (document.get());
            loadPackPresets (directory);
        }

        const auto imageFile = packFolder.getChildFile (packImageFileName);

        if (imageFile.existsAsFile())
            directory->packImage = loadPackImage (imageFile);
    }
}

void PresetManager::loadPackPresets (PresetDirectory* directory)
{
    // Nothing to do for a null directory or for a pack that lists no downloadable presets.
    if (directory == nullptr || directory->packInfo.downloadablePresets.empty())
        return;

    const auto packFolder = directory->getPackFolder();

    for (const auto& listedName : directory->packInfo.downloadablePresets)
    {
        // A name that cannot be a file name gets no file (it loads the defaults).
        const auto safeName = PresetFolders::sanitiseName (listedName);
        // For example, folder ".../Packs/Drums", name "Kick" and extension "mbcprs" give
        // ".../Packs/Drums/Kick.mbcprs"; an empty folder or an empty sanitised name gives an empty
        // path.
        const auto presetPath = packFolder.isEmpty() || safeName.isEmpty()
                                    ? juce::String()
                                    : packFolder + "/" + safeName + "." + extension;

        Preset* match = nullptr;

        // There is no break, so when names repeat, the last matching preset wins.
        for (auto& preset : presets)
            if (preset->directory == directory && preset->name == listedName)
                match = preset.get();

        if (match != nullptr)
        {
            // A preset already listed gets the pack path whether or not its file exists yet.
            match->path = presetPath;
            continue;
        }

        // A new entry gets the path only when the file already exists; otherwise its path stays
        // empty.
        const auto exists = presetPath.isNotEmpty() && juce::File (presetPath).exists();
        addPreset (std::make_unique<Preset> (exists ? presetPath : juce::String(), listedName, directory,
                                             std::vector<juce::String> { directory->name }, std::vector<juce::String>()));
    }
}

//==============================================================================
juce::String PresetDirectory::getPackFolder() const
{
    // A pack with no package address has no download folder.
    if (packInfo.packageUrl.toString (false).isEmpty())
        return {};

    // The pack's name comes from a folder or a description: it must stay one plain
    // folder name inside "Packs".
    if (! PackUnpacker::isSafePackFolderName (name))
        return {};

    const auto packs = PresetFolders::getUserPresetFolder (PresetFolders::packsFolderName);

    if (packs == juce::File())
        return {};

    const auto folder = packs.getChildFile (name);

    // Refuses a folder that does not sit directly inside Packs.
    if (! PresetFolders::isDirectChildOf (folder, packs))
        return {};

    // Every call creates the folder when it is missing, so asking for the path also prepares the
    // download target.
    PresetFolders::createFolderIfMissing (folder);
    return folder.getFullPathName();
}

void PresetDirectory::downloadPack (PresetDownloadQueue* queue)
{
    const juce::ScopedLock sl (lock);

    packInfo.state = PackInfo::downloading;

    // Without an existing path or a package address, the method returns here and leaves the state
    // as just set.
    if (path.isEmpty() || ! juce::File (path).exists() || packInfo.packageUrl.toString (false).isEmpty())
        return;

    // Complete means every preset has an absolute path to a non-empty file; std::all_of treats an
    // empty preset list as complete.
    const auto complete = std::all_of (presets.begin(), presets.end(), [] (const Preset* preset)
    {
        if (preset == nullptr || preset->path.isEmpty() || ! juce::File::isAbsolutePath (preset->path))
            return false;

        const juce::File file (preset->path);
        return file.exists() && file.getSize() > 0;
    });

    if (complete)
    {
        // Nothing needs fetching, so the pack is marked installed and the delegate is told, just
        // as after an install.
        packInfo.state = PackInfo::installed;

        if (delegate != nullptr)
            delegate->directoryContentChanged (this);

        return;
    }

    // A download already queued or running for this pack serves this request too.
    if (queue != nullptr && queue->hasPendingDownload (this))
        return;

    // getPackFolder also creates the pack folder, so the archive's parent exists before the
    // download starts.
    const auto packFolder = getPackFolder();
    const auto address = PresetDownloadQueue::makeDownloadAddress (packInfo.packageUrl);

    if (queue == nullptr || packFolder.isEmpty() || address.isEmpty())
    {
        // Nothing can be fetched: the pack stays available for another attempt.
        packInfo.state = PackInfo::downloadable;
        return;
    }

    packInfo.progress = 0.0f;
    // The archive lives inside the pack folder; downloadFinished unpacks it only if its parent is
    // still that folder.
    tempArchive = juce::File (packFolder).getChildFile (tempArchiveName);

    // addDownload refuses when the queue is stopping or already holds an unfinished item for this
    // pack; either way the pack goes back to downloadable.
    if (! queue->addDownload (this, address, tempArchive))
        packInfo.state = PackInfo::downloadable;
}

void PresetDirectory::downloadProgress (float fraction)
{
    // Clamps the fraction to 0..1 and maps NaN or infinity to 0; for example, 1.2 shows as 1.
    packInfo.progress = std::isfinite (fraction) ? juce::jlimit (0.0f, 1.0f, fraction) : 0.0f;
}

void PresetDirectory::downloadFinished (bool success)
{
    // Runs on the download's thread; the queue starts no other download for this
    // pack until it returns.
    const auto archiveFile = tempArchive;
    auto installed = false;

    // Success alone is not enough: an unset archive also ends as downloadable.
    if (success && archiveFile != juce::File())
    {
        const juce::File packFolder (getPackFolder());

        // The pack folder is worked out again; if it no longer holds the archive, nothing is
        // unpacked.
        if (packFolder != juce::File() && archiveFile.getParentDirectory() == packFolder)
        {
            // The abort callback stops unpacking once the current thread is asked to exit.
            const auto outcome = PackUnpacker::unpack (archiveFile, packFolder, presetExtensionFor (delegate), {},
                                                       [] { return juce::Thread::currentThreadShouldExit(); });
            installed = outcome.ok;
        }
    }

    // The archive is deleted whether unpacking succeeded, failed or was skipped.
    archiveFile.deleteFile();

    packInfo.progress = installed ? 1.0f : 0.0f;
    // A failed download leaves the pack downloadable with progress 0, ready for another attempt.
    packInfo.state = installed ? PackInfo::installed : PackInfo::downloadable;

    // The delegate hears only of a successful install.
    if (installed && delegate != nullptr)
        delegate->directoryContentChanged (this);
}
