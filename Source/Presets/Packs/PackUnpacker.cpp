/*
 * Unpacks an untrusted zip archive into a pack folder in stages. The archive's central directory
 * is first parsed by hand. Its entry count and names, in order, must match what the juce::ZipFile
 * from SafeZip::open reports, which makes records[i] describe zip entry i. Accepted entries are
 * then decompressed into a staging folder under the Limits caps, and each is checked against its
 * declared size and its directory CRC-32. Files are moved in only when every entry passes, every
 * required preset is present and no folder blocks a target. The staging folder is removed on every
 * return.
 */
#include "PackUnpacker.h"
#include "SafeFolder.h"
#include "SafeText.h"
#include "SafeZip.h"

#include <zlib.h>

namespace
{
    constexpr juce::uint32 fileTypeMask = 0xf0000000u;
    constexpr juce::uint32 regularFileType = 0x80000000u;

    // Links are refused, and only the top four attribute bits decide the type, so a zero from
    // archives written outside Unix counts as a plain file.
    bool isRegularFileEntry (const juce::ZipFile::ZipEntry& entry)
    {
        if (entry.isSymbolicLink)
            return false;

        // Archives written on Unix carry the file type in the upper bits; archives
        // written elsewhere leave them 0, which is taken as a plain file.
        const auto type = entry.externalFileAttributes & fileTypeMask;
        return type == 0 || type == regularFileType;
    }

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

    // Holds the name and CRC-32 of one central directory record, kept so JUCE's entries can be
    // checked against them.
    struct CentralRecord
    {
        juce::String name;
        juce::uint32 crc = 0;
    };

    /** Reads the archive's central directory strictly: the end record's entry count must
        match the records found, each starting with its signature, lying inside the
        directory and named with valid text. False for anything else (JUCE's reader stops
        early without a word). */
    bool readCentralDirectory (const juce::File& archive, std::vector<CentralRecord>& records)
    {
        juce::FileInputStream in (archive);

        if (in.failedToOpen())
            return false;

        const auto fileSize = in.getTotalLength();

        // 22 bytes is the size of the smallest end record, one with an empty comment; a shorter
        // file cannot hold one.
        if (fileSize < 22)
            return false;

        // The end record lies within the last 22 + 65535 bytes (its comment is at most that long).
        const auto tailSize = (size_t) juce::jmin (fileSize, (juce::int64) (22 + 65535));
        juce::MemoryBlock tail (tailSize);
        in.setPosition (fileSize - (juce::int64) tailSize);

        if (in.read (tail.getData(), (int) tailSize) != (int) tailSize)
            return false;

        const auto* bytes = static_cast<const char*> (tail.getData());
        int endRecord = -1;

        // Searches backwards from the last offset where a whole 22-byte record fits, so the
        // signature nearest the end wins and every read stays inside tail.
        for (auto i = (int) tailSize - 22; i >= 0; --i)
            if (juce::ByteOrder::littleEndianInt (bytes + i) == 0x06054b50)
            {
                endRecord = i;
                break;
            }

        if (endRecord < 0)
            return false;

        const auto numEntries = (int) juce::ByteOrder::littleEndianShort (bytes + endRecord + 10);
        auto directoryOffset = (juce::int64) juce::ByteOrder::littleEndianInt (bytes + endRecord + 16);
        // The end record's absolute position in the file. The directory must start at or before
        // it.
        const auto endRecordOffset = fileSize - (juce::int64) tailSize + endRecord;

        if (directoryOffset < 0 || directoryOffset > endRecordOffset)
            return false;

        juce::MemoryBlock directory;
        in.setPosition (directoryOffset);
        // Every byte between the directory's start and the end record is treated as directory
        // data.
        const auto available = (size_t) (endRecordOffset - directoryOffset);

        if (in.readIntoMemoryBlock (directory, (ssize_t) available) != available)
            return false;

        size_t pos = 0;
        const auto* dir = static_cast<const char*> (directory.getData());
        records.clear();

        // numEntries comes from a 16-bit field, so at most 65535 records are read, and each must
        // lie fully inside the directory bytes.
        for (int i = 0; i < numEntries; ++i)
        {
            if (pos + 46 > available || juce::ByteOrder::littleEndianInt (dir + pos) != 0x02014b50)
                return false;

            const auto nameLength = (size_t) juce::ByteOrder::littleEndianShort (dir + pos + 28);
            const auto extraLength = (size_t) juce::ByteOrder::littleEndianShort (dir + pos + 30);
            const auto commentLength = (size_t) juce::ByteOrder::littleEndianShort (dir + pos + 32);
            // For example, a 10-byte name with no extra field or comment gives a 56-byte record,
            // and the next record starts 56 bytes later.
            const auto recordLength = 46 + nameLength + extraLength + commentLength;

            if (pos + recordLength > available)
                return false;

            const auto name = SafeText::fromBytes (dir + pos + 46, nameLength);

            // A single name that SafeText rejects refuses the whole archive.
            if (! name.has_value())
                return false;

            CentralRecord record;
            record.crc = juce::ByteOrder::littleEndianInt (dir + pos + 16);
            record.name = *name;
            records.push_back (record);
            pos += recordLength;
        }

        return true;
    }
}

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
                                            const std::function<bool()>& shouldStop,
                                            const juce::StringArray& requiredPresets)
{
    Outcome outcome;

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

    const auto staging = packFolder.getChildFile (stagingFolderName);
    // Clears any staging folder left from before, so old files are not mixed into this archive's.
    SafeFolder::removeRecursively (staging);

    // Removes the staging folder on every way out.
    struct StagingCleanup
    {
        juce::File folder;
        ~StagingCleanup()   { SafeFolder::removeRecursively (folder); }
    } cleanup { staging };

    std::vector<CentralRecord> records;

    // The hand-read directory comes first, so its record count is capped before SafeZip opens the
    // archive.
    if (! readCentralDirectory (archive, records))
        return fail ("not a readable archive");

    if ((int) records.size() > limits.maxEntries)
        return fail ("too many entries");

    const auto opened = SafeZip::open (archive);

    if (opened == nullptr)
        return fail ("not a readable archive");

    auto& zip = *opened;
    const auto numEntries = zip.getNumEntries();

    if (numEntries <= 0)
        return fail ("not a readable archive");

    // Every entry the archive declares must be one JUCE's reader sees, in the same order.
    if (numEntries != (int) records.size())
        return fail ("damaged archive directory");

    // Compares the names in order, so that records[i] below is the record of zip entry i. A reader
    // that stopped early or skipped a record fails here.
    for (int i = 0; i < numEntries; ++i)
        if (zip.getEntry (i) == nullptr || zip.getEntry (i)->filename != records[(size_t) i].name)
            return fail ("damaged archive directory");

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

        // The staging name ".unpacking" starts with a dot, so no accepted entry can land on it.
        if (! isRegularFileEntry (*entry) || ! isAcceptedEntryName (name, presetExtension))
        {
            ++outcome.entriesSkipped;
            continue;
        }

        const auto stagedFile = staging.getChildFile (name);
        const auto target = packFolder.getChildFile (name);

        // A second guard: the resolved file must sit directly in both staging and the pack folder,
        // whatever getChildFile made of the name.
        if (stagedFile.getParentDirectory() != staging || target.getParentDirectory() != packFolder)
        {
            ++outcome.entriesSkipped;
            continue;
        }

        // The declared size is only an early check; the loop below enforces the cap on the bytes
        // actually read.
        if (entry->uncompressedSize > limits.maxEntryBytes)
            return fail ("entry too large");

        std::unique_ptr<juce::InputStream> input (zip.createStreamForEntry (i));

        if (input == nullptr)
            return fail ("unreadable entry");

        // A duplicate name reuses the staged file. Deleting it first keeps FileOutputStream from
        // appending, so the later entry's bytes replace the earlier ones.
        stagedFile.deleteFile();
        juce::int64 entryBytes = 0;
        juce::uint32 crc = 0;

        {
            juce::FileOutputStream output (stagedFile);

            if (! output.openedOk())
                return fail ("cannot write the staging folder");

            for (;;)
            {
                // Polled before every block, so a stop is seen within 32768 bytes.
                if (shouldStop != nullptr && shouldStop())
                    return fail ("stopped");

                const auto numRead = input->read (buffer.get(), 32768);

                if (numRead <= 0)
                    break;

                entryBytes += numRead;
                totalBytes += numRead;

                // Both caps are checked before the block is written, so nothing beyond them
                // reaches the disk.
                if (entryBytes > limits.maxEntryBytes)
                    return fail ("entry too large");

                if (totalBytes > limits.maxTotalBytes)
                    return fail ("archive too large");

                if (! output.write (buffer.get(), (size_t) numRead))
                    return fail ("write error");

                // The CRC-32 of ZIP archives, continued over the entry's bytes.
                crc = (juce::uint32) crc32_z (crc, reinterpret_cast<const Bytef*> (buffer.get()), (size_t) numRead);
            }

            output.flush();

            if (output.getStatus().failed())
                return fail ("write error");
        }

        // Both the real length and the running CRC-32 must match the archive's declared values.
        // records[i] belongs to this entry because of the name check before staging. For example,
        // 900 bytes read for a declared 1000 fails here.
        if (entryBytes != entry->uncompressedSize || crc != records[(size_t) i].crc)
            return fail ("corrupt entry " + name);

        // Each target appears once in stagedFiles, even if the archive names it twice.
        auto existing = std::find_if (stagedFiles.begin(), stagedFiles.end(),
                                      [&] (const StagedFile& f) { return f.target == target; });

        if (existing == stagedFiles.end())
            stagedFiles.push_back ({ stagedFile, target });
    }

    if (stagedFiles.empty())
        return fail ("no pack files in the archive");

    // Every preset the pack lists must be among the files (letter case aside).
    for (const auto& required : requiredPresets)
    {
        // For example, the required name "LEAD" with extension "preset" is satisfied by a staged
        // "Lead.preset".
        const auto fileName = required + "." + presetExtension;
        const auto found = std::any_of (stagedFiles.begin(), stagedFiles.end(), [&] (const StagedFile& f)
        {
            return f.target.getFileName().equalsIgnoreCase (fileName);
        });

        // A missing preset fails before anything is moved, so the pack folder is left untouched.
        if (! found)
            return fail ("the archive lacks the preset " + required);
    }

    // Nothing is moved unless every file can take its place.
    for (auto& file : stagedFiles)
        if (file.target.isDirectory() && ! file.target.isSymbolicLink())
            return fail ("a folder is in the way of " + file.target.getFileName());

    // Moves run only after every check above. A failing move returns through fail, so
    // filesInstalled reads 0 in that outcome.
    for (auto& file : stagedFiles)
    {
        if (! file.staged.moveFileTo (file.target))
            return fail ("cannot move " + file.target.getFileName() + " into place");

        ++outcome.filesInstalled;
    }

    outcome.ok = true;
    return outcome;
}
