/*
 * Unpacks a zip archive into a pack folder, keeping only regular files whose single-component
 * names pass isAcceptedEntryName. unpack reads each kept entry through juce::ZipFile into a
 * staging folder inside the pack folder. It counts the decompressed bytes against Limits and polls
 * shouldStop between reads. The staged files are moved into the pack folder only after every entry
 * has been written and checked against its declared size, and only if no folder blocks a target.
 * The staging folder is removed on every return.
 */
#include "PackUnpacker.h"

namespace
{
    constexpr juce::uint32 fileTypeMask = 0xf0000000u;
    constexpr juce::uint32 regularFileType = 0x80000000u;

    // Symbolic links are refused outright. Otherwise only the top four bits of the external
    // attributes are looked at, so the permission bits below them never matter.
    bool isRegularFileEntry (const juce::ZipFile::ZipEntry& entry)
    {
        if (entry.isSymbolicLink)
            return false;

        // Archives written on Unix carry the file type in the upper bits; archives
        // written elsewhere leave them 0, which is taken as a plain file.
        const auto type = entry.externalFileAttributes & fileTypeMask;
        return type == 0 || type == regularFileType;
    }

    // Rejects control characters, DEL, both path separators and the characters reserved in Windows
    // file names, so a name that passes holds a single path component.
    bool hasOnlyPlainCharacters (const juce::String& name)
    {
        for (auto c : name)
            if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?'
                || c == '"' || c == '<' || c == '>' || c == '|')
                return false;

        return true;
    }

    struct StagedFile
    {
        juce::File staged, target;
    };
}

// Names starting with '.' are refused, which also keeps entries off ".." and off the staging
// folder name ".unpacking". Apart from the two fixed pack files, a name must end in the preset
// extension, case-sensitively, with something before it. With extension "preset", "Lead.preset"
// passes, while "Lead.txt" and "Lead.Preset" do not.
bool PackUnpacker::isAcceptedEntryName (const juce::String& name, const juce::String& presetExtension)
{
    if (name.isEmpty() || name.getNumBytesAsUTF8() > 200 || ! hasOnlyPlainCharacters (name))
        return false;

    if (name.startsWithChar ('.') || name.endsWithChar (' ') || name.endsWithChar ('.'))
        return false;

    if (name == "packInfo.plist" || name == "packImage.png")
        return true;

    const auto suffix = "." + presetExtension;
    return presetExtension.isNotEmpty() && name.endsWith (suffix) && name.length() > suffix.length();
}

// Unlike entry names, a leading dot is allowed here except in "." and "..". Leading or trailing
// whitespace and a trailing dot are refused.
bool PackUnpacker::isSafePackFolderName (const juce::String& name)
{
    if (name.isEmpty() || name.getNumBytesAsUTF8() > 200 || ! hasOnlyPlainCharacters (name))
        return false;

    return name != "." && name != ".." && name.trim() == name && ! name.endsWithChar ('.');
}

PackUnpacker::Outcome PackUnpacker::unpack (const juce::File& archive,
                                            const juce::File& packFolder,
                                            const juce::String& presetExtension,
                                            const Limits& limits,
                                            const std::function<bool()>& shouldStop)
{
    Outcome outcome;

    // Every failure returns through here. The returned copy has ok false and filesInstalled 0,
    // while entriesSkipped keeps the count reached so far.
    const auto fail = [&outcome] (const juce::String& reason)
    {
        outcome.ok = false;
        outcome.filesInstalled = 0;
        outcome.error = reason;
        return outcome;
    };

    if (! packFolder.isDirectory() || packFolder.isSymbolicLink())
        return fail ("no pack folder");

    if (! archive.existsAsFile())
        return fail ("no archive");

    // Removes a staging folder left from an earlier run, so its files cannot be mistaken for this
    // archive's.
    const auto staging = packFolder.getChildFile (stagingFolderName);
    staging.deleteRecursively();

    // Removes the staging folder on every way out.
    struct StagingCleanup
    {
        juce::File folder;
        // Runs after the return value has been built, so it deletes every staged file that was not
        // moved into place.
        ~StagingCleanup()   { folder.deleteRecursively(); }
    } cleanup { staging };

    juce::ZipFile zip (archive);
    const auto numEntries = zip.getNumEntries();

    if (numEntries <= 0)
        return fail ("not a readable archive");

    // The entry count JUCE reports is capped before anything is written to disk.
    if (numEntries > limits.maxEntries)
        return fail ("too many entries");

    if (! staging.createDirectory())
        return fail ("cannot create the staging folder");

    std::vector<StagedFile> stagedFiles;
    juce::int64 totalBytes = 0;
    juce::HeapBlock<char> buffer (32768);

    for (int i = 0; i < numEntries; ++i)
    {
        const auto* entry = zip.getEntry (i);

        if (entry == nullptr)
            return fail ("unreadable entry");

        const auto& name = entry->filename;

        // Skipped entries do not fail the archive; they are only counted.
        if (! isRegularFileEntry (*entry) || ! isAcceptedEntryName (name, presetExtension))
        {
            ++outcome.entriesSkipped;
            continue;
        }

        const auto stagedFile = staging.getChildFile (name);
        const auto target = packFolder.getChildFile (name);

        // A second guard: the resolved file must be a direct child of both staging and the pack
        // folder, whatever getChildFile made of the name.
        if (stagedFile.getParentDirectory() != staging || target.getParentDirectory() != packFolder)
        {
            ++outcome.entriesSkipped;
            continue;
        }

        // The declared size is only an early check. The read loop below enforces the cap on the
        // bytes actually decompressed.
        if (entry->uncompressedSize > limits.maxEntryBytes)
            return fail ("entry too large");

        std::unique_ptr<juce::InputStream> input (zip.createStreamForEntry (i));

        if (input == nullptr)
            return fail ("unreadable entry");

        // A duplicate name reuses the same staged file. Deleting it first stops FileOutputStream
        // from appending, so the later entry's bytes replace the earlier ones.
        stagedFile.deleteFile();
        juce::int64 entryBytes = 0;

        {
            juce::FileOutputStream output (stagedFile);

            if (! output.openedOk())
                return fail ("cannot write the staging folder");

            for (;;)
            {
                // Polled before every read, so a stop takes effect within one 32768-byte block.
                if (shouldStop != nullptr && shouldStop())
                    return fail ("stopped");

                const auto numRead = input->read (buffer.get(), 32768);

                if (numRead <= 0)
                    break;

                entryBytes += numRead;
                totalBytes += numRead;

                // Both caps are tested before the block is written, so no bytes beyond them reach
                // the disk.
                if (entryBytes > limits.maxEntryBytes)
                    return fail ("entry too large");

                if (totalBytes > limits.maxTotalBytes)
                    return fail ("archive too large");

                if (! output.write (buffer.get(), (size_t) numRead))
                    return fail ("write error");
            }

            output.flush();

            if (output.getStatus().failed())
                return fail ("write error");
        }

        // A stream that ends short of, or runs past, the declared size marks the entry corrupt.
        // For example, 900 bytes read for a declared 1000 fails here.
        if (entryBytes != entry->uncompressedSize)
            return fail ("corrupt entry");

        // Each target is listed once; for a duplicate name, the staged file already holds the
        // later entry's data.
        auto existing = std::find_if (stagedFiles.begin(), stagedFiles.end(),
                                      [&] (const StagedFile& f) { return f.target == target; });

        if (existing == stagedFiles.end())
            stagedFiles.push_back ({ stagedFile, target });
    }

    if (stagedFiles.empty())
        return fail ("no pack files in the archive");

    // Nothing is moved unless every file can take its place.
    for (auto& file : stagedFiles)
        if (file.target.isDirectory() && ! file.target.isSymbolicLink())
            return fail ("a folder is in the way of " + file.target.getFileName());

    // Moves run in archive order, only after the folder check has passed for every target. Each
    // success is counted, but a failing move returns through fail, which resets the count to 0.
    for (auto& file : stagedFiles)
    {
        if (! file.staged.moveFileTo (file.target))
            return fail ("cannot move " + file.target.getFileName() + " into place");

        ++outcome.filesInstalled;
    }

    outcome.ok = true;
    return outcome;
}
