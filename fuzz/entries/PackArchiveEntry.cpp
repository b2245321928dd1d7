#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "PackUnpacker.h"
#include "SafeFolder.h"
#include "SafeText.h"
#include "SafeZip.h"

FuzzEntries::Outcome FuzzEntries::packArchive (const std::uint8_t* data, std::size_t size)
{
    // As the factory archive is opened: from memory.
    {
        juce::MemoryInputStream stream (data, size, false);

        if (const auto zip = SafeZip::open (stream))
            for (int i = 0; i < zip->getNumEntries(); ++i)
                if (const auto* entry = zip->getEntry (i))
                    if (! SafeText::isValidUtf8 (entry->filename.toRawUTF8(), entry->filename.getNumBytesAsUTF8()))
                        return Outcome::broken;
    }

    // As a downloaded pack is installed: from a file in the pack's folder.
    const auto packFolder = FuzzSupport::scratchFolder().getChildFile ("pack");

    if (! FuzzSupport::resetFolder (packFolder))
        return Outcome::broken;

    const auto archive = packFolder.getChildFile ("temp.zip");

    if (! FuzzSupport::writeRawFile (archive.getFullPathName().toStdString(), data, size))
        return Outcome::broken;

    PackUnpacker::Limits limits;
    limits.maxEntries = 64;
    limits.maxEntryBytes = 1024 * 1024;
    limits.maxTotalBytes = 4 * 1024 * 1024;

    const auto outcome = PackUnpacker::unpack (archive, packFolder, "mbcprs", limits);

    // A refused archive leaves the pack folder as it was: only the archive is in it.
    const auto files = SafeFolder::list (packFolder, SafeFolder::Kind::files);
    const auto folders = SafeFolder::list (packFolder, SafeFolder::Kind::folders);

    if (! outcome.ok && (files.items.size() != 1 || ! folders.items.empty() || ! files.skippedNames.isEmpty()))
        return Outcome::broken;

    // Nothing but accepted names ever lands in the pack folder.
    for (const auto& file : files.items)
        if (file != archive && ! PackUnpacker::isAcceptedEntryName (file.getFileName(), "mbcprs"))
            return Outcome::broken;

    return outcome.ok ? Outcome::accepted : Outcome::refused;
}
