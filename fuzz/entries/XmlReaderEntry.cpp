#include "FuzzEntries.h"

#include "SafeText.h"
#include "SafeXmlReader.h"

FuzzEntries::Outcome FuzzEntries::xmlReader (const std::uint8_t* data, std::size_t size)
{
    SafeXmlReader::Limits wide;
    SafeXmlReader::Limits narrow;
    narrow.maxBytes = 4096;
    narrow.maxDepth = 4;

    bool anyAccepted = false;

    for (const auto& limits : { wide, narrow })
    {
        const auto parsed = SafeXmlReader::parse (data, size, limits);

        // Nothing that is not valid text is ever accepted.
        if (parsed != nullptr && ! SafeText::isValidUtf8 (data, size))
            return Outcome::broken;

        anyAccepted = anyAccepted || parsed != nullptr;

        // The same bytes as a host state chunk ("VC2!", length, text).
        juce::MemoryOutputStream chunk;
        chunk.writeInt (0x21324356);
        chunk.writeInt ((int) size);
        chunk.write (data, size);

        const auto fromChunk = SafeXmlReader::parseBinaryChunk (chunk.getData(), chunk.getDataSize(), limits);

        if ((fromChunk != nullptr) != (parsed != nullptr))
            return Outcome::broken;
    }

    // The raw bytes read as a chunk themselves.
    SafeXmlReader::parseBinaryChunk (data, size, wide);

    return anyAccepted ? Outcome::accepted : Outcome::refused;
}
