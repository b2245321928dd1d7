#include "SafeZip.h"
#include "SafeText.h"

namespace
{
    constexpr juce::uint32 endRecordSignature = 0x06054b50;
    constexpr juce::uint32 directoryRecordSignature = 0x02014b50;

    juce::uint32 readLittleEndianInt (const char* data) noexcept
    {
        return juce::ByteOrder::littleEndianInt (data);
    }

    juce::uint16 readLittleEndianShort (const char* data) noexcept
    {
        return juce::ByteOrder::littleEndianShort (data);
    }

    /** Where juce::ZipFile takes the central directory to start and how many entries it
        expects, found step for step as it finds them: backwards through the last megabyte
        in 22-byte windows, the first signature in a window winning. */
    juce::int64 findDirectory (juce::InputStream& input, int& numEntries)
    {
        juce::BufferedInputStream in (input, 8192);

        in.setPosition (in.getTotalLength());
        auto pos = in.getPosition();
        const auto lowestPos = juce::jmax ((juce::int64) 0, pos - 1048576);
        char buffer[32] = {};

        while (pos > lowestPos)
        {
            in.setPosition (pos - 22);
            pos = in.getPosition();
            std::memcpy (buffer + 22, buffer, 4);

            if (in.read (buffer, 22) != 22)
                return 0;

            for (int i = 0; i < 22; ++i)
            {
                if (readLittleEndianInt (buffer + i) != endRecordSignature)
                    continue;

                in.setPosition (pos + i);
                in.read (buffer, 22);
                numEntries = readLittleEndianShort (buffer + 10);
                auto offset = (juce::int64) readLittleEndianInt (buffer + 16);

                if (offset >= 4)
                {
                    in.setPosition (offset);

                    // juce::ZipFile accepts an offset that points just past the record's signature.
                    if ((juce::uint32) in.readInt() != directoryRecordSignature)
                    {
                        in.setPosition (offset - 4);

                        if ((juce::uint32) in.readInt() == directoryRecordSignature)
                            offset -= 4;
                    }
                }

                return offset;
            }
        }

        return 0;
    }
}

bool SafeZip::hasOnlyTextNames (juce::InputStream& in)
{
    int numEntries = 0;
    const auto directoryPos = findDirectory (in, numEntries);

    if (directoryPos < 0 || directoryPos >= in.getTotalLength())
        return true;   // juce::ZipFile reads no entry at all

    const auto size = (size_t) (in.getTotalLength() - directoryPos);
    in.setPosition (directoryPos);
    juce::MemoryBlock directory;

    if (in.readIntoMemoryBlock (directory, (ssize_t) size) != size)
        return true;   // neither does it here

    const auto* data = static_cast<const char*> (directory.getData());
    size_t pos = 0;

    for (int i = 0; i < numEntries; ++i)
    {
        if (pos + 46 > size)
            break;

        const auto* record = data + pos;
        const size_t nameLength = readLittleEndianShort (record + 28);

        if (pos + 46 + nameLength > size)
            break;

        if (! SafeText::isValidUtf8 (record + 46, nameLength))
            return false;

        pos += 46 + nameLength + readLittleEndianShort (record + 30) + readLittleEndianShort (record + 32);
    }

    return true;
}

std::unique_ptr<juce::ZipFile> SafeZip::open (const juce::File& archive)
{
    // The archive opened is the stream that was checked: a file replaced in between is never read.
    auto stream = std::make_unique<juce::FileInputStream> (archive);

    if (stream->failedToOpen() || ! hasOnlyTextNames (*stream))
        return nullptr;

    stream->setPosition (0);
    return std::make_unique<juce::ZipFile> (stream.release(), true);
}

std::unique_ptr<juce::ZipFile> SafeZip::open (juce::InputStream& archive)
{
    const auto start = archive.getPosition();

    if (! hasOnlyTextNames (archive))
        return nullptr;

    archive.setPosition (start);
    return std::make_unique<juce::ZipFile> (archive);
}
