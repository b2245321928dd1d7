#pragma once

#include <cstddef>
#include <cstdint>

/**
    The entry points through which outside bytes reach the plug-in, each taking one
    input as a fuzzer gives it. The same functions run inside the fuzz targets
    (fuzz/) and inside the regression test that replays every kept input
    (tests/regressions), so a finding is replayed exactly as it was found.

    Each entry also checks what must hold whatever the input (for example that the
    XML check and the parse agree); when that fails it answers broken, and a fuzz
    target stops there.
*/
namespace FuzzEntries
{
    enum class Outcome { accepted, refused, broken };

    /** SafeXmlReader: parse and the state chunk form, with two sets of limits. */
    Outcome xmlReader (const std::uint8_t* data, std::size_t size);

    /** A preset file on disk: the XML reader, the line scanner of the category scan,
        reading the values and reading it as a pack description. */
    Outcome presetFile (const std::uint8_t* data, std::size_t size);

    /** The user preset folder scan the plug-in runs at load, with its background category
        scan. The input is file names separated by '/', then a NUL byte, then the content
        every one of those files gets (".mbcprs" is added to each name). */
    Outcome userFolder (const std::uint8_t* data, std::size_t size);

    /** A host state chunk restored into the plug-in's processor. */
    Outcome stateRestore (const std::uint8_t* data, std::size_t size);

    /** A downloaded pack archive installed into a pack folder, and the archive opened
        as the factory archive is. */
    Outcome packArchive (const std::uint8_t* data, std::size_t size);

    /** A raw HTTP reply from a server on 127.0.0.1, fetched as the start-up query fetches. */
    Outcome webReply (const std::uint8_t* data, std::size_t size);

    /** Sets up what the entries need (HOME in a private temporary folder, JUCE) once per
        process, before anything reads HOME. The regression test's own main does the
        same and does not call it. */
    void initialiseProcess();

    /** Releases what the entries keep between inputs (the processor); call it while JUCE
        is still running. */
    void shutDown();
}
