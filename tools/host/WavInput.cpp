/*
 * Opens a WAV file by loading it whole, checking for a RIFF or RF64 marker followed by WAVE, and
 * copying the 12-byte header plus only the audio chunks into a new block. The RIFF length of that
 * copy is rewritten, and the copy is handed to JUCE's WAV reader. error is set first and cleared
 * only when a reader comes back.
 */
#include "WavInput.h"

#include <cstring>

namespace
{
    bool isAudioChunk (const char* id)
    {
        // Compares four bytes exactly, so the id need not be null-terminated.
        for (auto* kept : { "fmt ", "ds64", "fact", "data" })
            if (std::memcmp (id, kept, 4) == 0)
                return true;

        return false;
    }
}

std::unique_ptr<juce::AudioFormatReader> WavInput::open (const juce::File& file, juce::String& error)
{
    error = "Cannot read audio from " + file.getFullPathName();

    // Fewer than 12 bytes cannot hold the RIFF header.
    if (! file.existsAsFile() || file.getSize() > maxFileBytes || file.getSize() < 12)
        return {};

    juce::MemoryBlock original;

    if (! file.loadFileAsData (original))
        return {};

    const auto* bytes = static_cast<const char*> (original.getData());
    const auto size = original.getSize();

    if ((std::memcmp (bytes, "RIFF", 4) != 0 && std::memcmp (bytes, "RF64", 4) != 0) || std::memcmp (bytes + 8, "WAVE", 4) != 0)
        return {};

    juce::MemoryBlock kept;

    {
        juce::MemoryOutputStream copy (kept, false);
        copy.write (bytes, 12);

        for (size_t pos = 12; pos + 8 <= size;)
        {
            // A "data" chunk of an RF64 file gives its real length in "ds64"; the rest of the file is its.
            const auto declared = (size_t) juce::ByteOrder::littleEndianInt (bytes + pos + 4);
            // A declared length running past the end of the file is cut to the bytes that remain,
            // so no copy reads beyond the loaded data.
            const auto length = juce::jmin (declared, size - pos - 8);

            if (isAudioChunk (bytes + pos))
                copy.write (bytes + pos, 8 + length + ((length & 1) != 0 && pos + 8 + length < size ? 1 : 0));

            // Stepping always skips a pad byte; the loop ends once fewer than 8 bytes remain for a
            // chunk header.
            pos += 8 + length + (length & 1);
        }
    }

    const auto isRiff = std::memcmp (bytes, "RIFF", 4) == 0;
    original.reset();

    // The RIFF length covers what the copy holds (an RF64 file keeps its marker).
    if (isRiff)
    {
        // Writes the copy's size minus the 8 header bytes little-endian into bytes 4 to 7.
        const auto riffLength = (juce::uint32) (kept.getSize() - 8);

        for (size_t i = 0; i < 4; ++i)
            kept[i + 4] = (char) ((riffLength >> (8 * i)) & 0xff);
    }

    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::MemoryInputStream> (std::move (kept));
    // The reader takes ownership of the stream and deletes it.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));

    if (reader != nullptr)
        error.clear();

    return reader;
}
