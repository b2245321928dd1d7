// Preset packs: the shared preset folder, the pack folders and their downloads.

#include "PackUnpacker.h"
#include "PresetDirectory.h"
#include "PresetDownloadQueue.h"
#include "PresetFolders.h"
#include "PresetManager.h"
#include "SafeFolder.h"

#include <cmath>

namespace
{
    constexpr const char* packInfoFileName = "packInfo.plist";
    constexpr const char* packImageFileName = "packImage.png";
    constexpr const char* tempArchiveName = "temp.zip";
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
        if (auto* manager = dynamic_cast<PresetManager*> (delegate))
            return manager->getExtension();

        return "mbcprs";
    }

    /** The installed file of a listed preset in the pack folder: a regular, non-empty file
        whose name matches the listed name (letter case aside; listed names are upper case,
        files keep the case the pack gave them). A non-existent file when there is none. */
    juce::File findInstalledPreset (const juce::File& packFolder, const juce::String& listedName,
                                    const juce::String& extension)
    {
        const auto safeName = PresetFolders::sanitiseName (listedName);

        if (packFolder == juce::File() || safeName.isEmpty())
            return {};

        const auto file = PresetFolders::findChildIgnoringCase (packFolder, safeName + "." + extension);

        if (! file.existsAsFile() || file.isSymbolicLink() || file.getSize() <= 0)
            return {};

        return file;
    }
}

//==============================================================================
void PresetManager::loadPresetsFromFolder()
{
    const auto folder = PresetFolders::getSharedPresetFolder (PresetFolders::presetsFolderName);

    if (folder == juce::File() || ! folder.isDirectory() || ! PresetFolders::isTrustedSharedFolder (folder))
        return;

    const auto packFolders = SafeFolder::list (folder, SafeFolder::Kind::folders);
    reportSkippedNames (folder, packFolders.skippedNames);

    for (const auto& packFolder : packFolders.items)
    {
        if (! isUsablePackFolder (packFolder))
            continue;

        auto* directory = addDirectory (std::make_unique<PresetDirectory> (packFolder));
        const auto packPresets = SafeFolder::list (packFolder, SafeFolder::Kind::files, "." + extension);
        reportSkippedNames (packFolder, packPresets.skippedNames);

        for (const auto& file : packPresets.items)
            addPackPreset (file, directory);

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
    if (directory == nullptr || directory->packInfo.downloadablePresets.empty())
        return;

    const auto packFolder = directory->getPackFolder();

    for (const auto& listedName : directory->packInfo.downloadablePresets)
    {
        // A name that cannot be a file name gets no file (it loads the defaults). An
        // installed file is found whatever the letter case of its name.
        const auto safeName = PresetFolders::sanitiseName (listedName);
        const auto installed = packFolder.isEmpty() ? juce::File()
                                                    : findInstalledPreset (juce::File (packFolder), listedName, extension);
        const auto presetPath = installed != juce::File() ? installed.getFullPathName()
                              : packFolder.isEmpty() || safeName.isEmpty()
                                    ? juce::String()
                                    : packFolder + "/" + safeName + "." + extension;

        Preset* match = nullptr;

        for (auto& preset : presets)
            if (preset->directory == directory && preset->name == listedName)
                match = preset.get();

        if (match != nullptr)
        {
            match->path = presetPath;
            continue;
        }

        const auto exists = presetPath.isNotEmpty() && juce::File (presetPath).exists();
        addPreset (std::make_unique<Preset> (exists ? presetPath : juce::String(), listedName, directory,
                                             std::vector<juce::String> { directory->name }, std::vector<juce::String>()));
    }
}

//==============================================================================
juce::String PresetDirectory::getPackFolder() const
{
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

    if (! PresetFolders::isDirectChildOf (folder, packs))
        return {};

    PresetFolders::createFolderIfMissing (folder);
    return folder.getFullPathName();
}

juce::String PresetDirectory::getDownloadMessage() const
{
    const juce::ScopedLock sl (messageLock);
    return downloadMessage;
}

void PresetDirectory::setDownloadMessage (const juce::String& message)
{
    const juce::ScopedLock sl (messageLock);
    downloadMessage = message;
}

juce::String PresetDirectory::checkListedNames() const
{
    if (packInfo.downloadablePresets.empty())
        return "The pack lists no presets.";

    // A listed name that cannot be a file could never be installed.
    for (const auto& listedName : packInfo.downloadablePresets)
        if (PresetFolders::sanitiseName (listedName).isEmpty())
            return "The pack lists a preset name that cannot be a file name: " + listedName;

    return {};
}

juce::String PresetDirectory::checkInstalledPresets (const juce::String& packFolder) const
{
    if (const auto listFault = checkListedNames(); listFault.isNotEmpty())
        return listFault;

    const auto extension = presetExtensionFor (delegate);

    for (const auto& listedName : packInfo.downloadablePresets)
        if (packFolder.isEmpty() || findInstalledPreset (juce::File (packFolder), listedName, extension) == juce::File())
            return "The preset " + listedName + " is missing.";

    return {};
}

void PresetDirectory::downloadPack (PresetDownloadQueue* queue)
{
    const juce::ScopedLock sl (lock);

    // Every way out either leaves a download running (which ends the "downloading"
    // state itself) or sets a final state here.
    const auto refuse = [this] (const juce::String& message)
    {
        packInfo.progress = 0.0f;
        packInfo.state = PackInfo::downloadable;
        setDownloadMessage (message);
    };

    // A download already queued or running for this pack serves this request too.
    if (queue != nullptr && queue->hasPendingDownload (this))
    {
        packInfo.state = PackInfo::downloading;
        return;
    }

    if (path.isEmpty() || ! juce::File (path).exists())
        return refuse ("The pack's folder is gone.");

    if (packInfo.packageUrl.toString (false).isEmpty())
        return refuse ("The pack has no download address.");

    if (const auto listFault = checkListedNames(); listFault.isNotEmpty())
        return refuse (listFault);

    const auto packFolder = getPackFolder();

    if (packFolder.isNotEmpty() && checkInstalledPresets (packFolder).isEmpty())
    {
        packInfo.progress = 1.0f;
        packInfo.state = PackInfo::installed;
        setDownloadMessage ({});

        if (delegate != nullptr)
            delegate->directoryContentChanged (this);

        return;
    }

    const auto address = PresetDownloadQueue::makeDownloadAddress (packInfo.packageUrl);

    if (queue == nullptr || packFolder.isEmpty() || address.isEmpty())
        return refuse ("The pack cannot be downloaded.");

    packInfo.progress = 0.0f;
    tempArchive = juce::File (packFolder).getChildFile (tempArchiveName);
    setDownloadMessage ({});

    // Set before the download starts: it may finish before addDownload returns.
    packInfo.state = PackInfo::downloading;

    if (! queue->addDownload (this, address, tempArchive))
        refuse ("The download could not start.");
}

void PresetDirectory::downloadProgress (float fraction)
{
    packInfo.progress = std::isfinite (fraction) ? juce::jlimit (0.0f, 1.0f, fraction) : 0.0f;
}

void PresetDirectory::downloadFinished (bool success)
{
    // Runs on the download's thread; the queue starts no other download for this
    // pack until it returns.
    const auto archiveFile = tempArchive;
    juce::String message;

    if (! success || archiveFile == juce::File())
    {
        message = "The download failed.";
    }
    else
    {
        const juce::File packFolder (getPackFolder());

        if (packFolder == juce::File() || archiveFile.getParentDirectory() != packFolder)
        {
            message = "The pack's folder is not available.";
        }
        else
        {
            juce::StringArray required;

            for (const auto& listedName : packInfo.downloadablePresets)
                required.add (PresetFolders::sanitiseName (listedName));

            const auto outcome = PackUnpacker::unpack (archiveFile, packFolder, presetExtensionFor (delegate), {},
                                                       [] { return juce::Thread::currentThreadShouldExit(); },
                                                       required);

            message = outcome.ok ? checkInstalledPresets (packFolder.getFullPathName())
                                 : "The pack could not be installed: " + outcome.error;
        }
    }

    archiveFile.deleteFile();

    const auto installed = message.isEmpty();
    setDownloadMessage (message);
    packInfo.progress = installed ? 1.0f : 0.0f;
    packInfo.state = installed ? PackInfo::installed : PackInfo::downloadable;

    if (installed && delegate != nullptr)
        delegate->directoryContentChanged (this);
}
