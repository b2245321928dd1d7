#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <string>

/** What the entry points share. */
namespace FuzzSupport
{
    /** A folder of this process for the entries' files, made on first use inside HOME. */
    juce::File scratchFolder();

    /** Writes the bytes to the path (a byte string, which need not be valid text); false when
        the file cannot be written. */
    bool writeRawFile (const std::string& path, const void* data, std::size_t size);

    /** Keeps an object alive until FuzzEntries::shutDown (objects that need JUCE running). */
    void keepUntilShutDown (std::shared_ptr<void> object);

    /** Empties the folder (removing it and making it again); false when that fails. */
    bool resetFolder (const juce::File& folder);
}
