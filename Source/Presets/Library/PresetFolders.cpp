/*
 * Finds and creates the shared and per-user product folders and checks the inputs JUCE turns into
 * Strings when it resolves special folders. It also checks names that become file names, and
 * writes preset text by replacing the whole file. getSharedPresetFolder and getUserPresetFolder
 * both use createProductFolder, which builds the maker, product and sub-folder levels in order and
 * returns an empty file as soon as one level fails. The shared base can be overridden, and
 * sharedBaseLock lets that override be set and read from different threads.
 */
#include "PresetFolders.h"
#include "SafeFolder.h"
#include "SafeText.h"

#include <cstdlib>
#include <fstream>
#include <string>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
    juce::CriticalSection sharedBaseLock;
    juce::File sharedBaseOverride;

    juce::File defaultSharedDataBase()
    {
       #if JUCE_WINDOWS
        return juce::File ("C:/ProgramData");
       #else
        return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
       #endif
    }

    /** base/<maker>/<product>/<subFolder> (without the last level when subFolder is empty),
        each level created when missing; none when the base is unknown or a level cannot be made. */
    juce::File createProductFolder (const juce::File& base, const juce::String& subFolder)
    {
        if (base == juce::File())
            return {};

        auto folder = base;

        for (const auto& level : { juce::String (PresetFolders::makerFolderName),
                                   juce::String (PresetFolders::productFolderName), subFolder })
        {
            // An empty sub-folder is skipped, so getUserPresetFolder ("") gives the product folder
            // itself.
            if (level.isEmpty())
                continue;

            folder = folder.getChildFile (level);

            if (! PresetFolders::createFolderIfMissing (folder))
                return {};
        }

        return folder;
    }
}

juce::File PresetFolders::getSpecialFolder (juce::File::SpecialLocationType type)
{
   #if JUCE_LINUX || JUCE_BSD
    const auto* home = ::getenv ("HOME");

    if (home != nullptr)
    {
        // A HOME that is not valid text gives an empty file instead of being handed to JUCE.
        if (! SafeText::fromCString (home).has_value())
            return {};

        // The user's folder names; a real one is a few hundred bytes.
        constexpr std::streamsize maxConfigBytes = 64 * 1024;
        std::ifstream config (std::string (home) + "/.config/user-dirs.dirs", std::ios::binary);

        if (config)
        {
            std::string bytes (maxConfigBytes + 1, '\0');
            // Reading one byte past the limit tells an oversized file apart from one of exactly 64
            // KiB: a 70000-byte file yields 65537 bytes and is refused. A missing file is not an
            // error, and JUCE's lookup goes ahead.
            config.read (bytes.data(), maxConfigBytes + 1);
            bytes.resize ((size_t) config.gcount());

            if ((std::streamsize) bytes.size() > maxConfigBytes || ! SafeText::isValidUtf8 (bytes.data(), bytes.size()))
                return {};
        }
    }
   #endif

    return juce::File::getSpecialLocation (type);
}

juce::File PresetFolders::getSharedDataBase()
{
    const juce::ScopedLock sl (sharedBaseLock);
    return sharedBaseOverride != juce::File() ? sharedBaseOverride : defaultSharedDataBase();
}

void PresetFolders::setSharedDataBase (const juce::File& base)
{
    const juce::ScopedLock sl (sharedBaseLock);
    sharedBaseOverride = base;
}

bool PresetFolders::createFolderIfMissing (const juce::File& folder)
{
    // An empty path always gives false. Anything already at the path, folder or file, gives true
    // without anything being created.
    if (folder.getFullPathName().isEmpty() || ! folder.exists())
        return folder.getFullPathName().isNotEmpty() && folder.createDirectory().wasOk();

    return true;
}

juce::File PresetFolders::getSharedPresetFolder (const juce::String& subFolder)
{
    return createProductFolder (getSharedDataBase(), subFolder);
}

juce::File PresetFolders::getUserPresetFolder (const juce::String& subFolder)
{
    return createProductFolder (getSpecialFolder (juce::File::userDocumentsDirectory), subFolder);
}

bool PresetFolders::isTrustedSharedFolder (const juce::File& folder)
{
   #if JUCE_WINDOWS
    return folder.isDirectory();
   #else
    struct stat info {};

    // stat follows symbolic links, so these checks apply to the folder a link points to.
    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;

    // A world-writable folder is refused whoever owns it.
    if ((info.st_mode & S_IWOTH) != 0)
        return false;

    return info.st_uid == 0 || info.st_uid == ::geteuid();
   #endif
}

//==============================================================================
juce::String PresetFolders::sanitiseName (const juce::String& name)
{
    // The length limit counts the characters of the untrimmed name. A name with outer spaces that
    // is not blank is returned unchanged.
    if (name.trim().isEmpty() || name.length() > maxNameLength)
        return {};

    // Both ".x" and "a..b" are refused, which also rules out "." and ".." themselves.
    if (name.startsWithChar ('.') || name.contains (".."))
        return {};

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        // Refuses C0 controls, DEL and the C1 range 0x80 to 0x9F.
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0))
            return {};

        if (juce::String ("/\\<>:\"|?*").containsChar (c))
            return {};
    }

    return name;
}

bool PresetFolders::isDirectChildOf (const juce::File& file, const juce::File& folder)
{
    return folder != juce::File()
        && file != juce::File()
        && file.getParentDirectory() == folder
        && file.getFileName().isNotEmpty()
        && file.getFileName() != "."
        && file.getFileName() != "..";
}

juce::File PresetFolders::findChildIgnoringCase (const juce::File& folder, const juce::String& fileName)
{
    if (folder == juce::File() || fileName.isEmpty())
        return {};

    const auto exact = folder.getChildFile (fileName);

    // An exact match that exists is returned without listing the folder.
    if (exact.existsAsFile() && isDirectChildOf (exact, folder))
        return exact;

    for (const auto& file : SafeFolder::list (folder, SafeFolder::Kind::files).items)
        if (file.getFileName().equalsIgnoreCase (fileName))
            return file;

    // When nothing matches, the exact path is returned if it is a direct child, so a caller can
    // create it; otherwise the result is an empty file.
    return isDirectChildOf (exact, folder) ? exact : juce::File();
}

juce::String PresetFolders::presetNameFromFile (const juce::File& file)
{
    const auto fileName = file.getFileName();
    const auto dot = fileName.lastIndexOfChar ('.');
    // Only the part after the last dot is cut: "Deep.Bass.txt" gives "DEEP.BASS". A name without a
    // dot is upper-cased whole.
    return (dot >= 0 ? fileName.substring (0, dot) : fileName).toUpperCase();
}

bool PresetFolders::replaceFileAtomically (const juce::File& target, const juce::String& text)
{
    const auto folder = target.getParentDirectory();

    // Fails before writing anything when there is no target, the target is a folder, or its parent
    // folder is missing.
    if (target == juce::File() || target.isDirectory() || ! folder.isDirectory())
        return false;

    // Hidden and without the preset extension, so a file left by a crash is never listed.
    const auto temporary = folder.getNonexistentChildFile (".saving-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()), ".tmp", false);

    {
        // The block scope closes the stream before the size check and the move.
        juce::FileOutputStream out (temporary);

        if (out.failedToOpen())
            return false;

        const auto* utf8 = text.toRawUTF8();
        const auto numBytes = text.getNumBytesAsUTF8();

        if (! out.write (utf8, numBytes))
        {
            temporary.deleteFile();
            return false;
        }

        out.flush();

        if (out.getStatus().failed())
        {
            temporary.deleteFile();
            return false;
        }
    }

    // The written size is compared with the UTF-8 length, and replaceFileIn moves the temporary
    // file over the target. If either step fails, the temporary file is deleted.
    if (temporary.getSize() != (juce::int64) text.getNumBytesAsUTF8() || ! temporary.replaceFileIn (target))
    {
        temporary.deleteFile();
        return false;
    }

    return true;
}
