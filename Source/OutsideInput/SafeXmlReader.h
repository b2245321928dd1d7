#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/**
    The one reader for XML text that comes from outside the plug-in: preset files,
    pack descriptions, host state chunks and the settings file.

    The text is read by expat, a streaming parser that keeps its element stack on
    the heap, so no document can exhaust the caller's stack. The element tree is
    built from expat's own events (never by a second parser that might read the
    text differently), iteratively. A text is refused (null) when it

    - is larger than the size limit,
    - is not well-formed XML,
    - is not valid UTF-8 text (see SafeText), whatever encoding it declares,
    - holds a document type declaration (and with it any entity definition),
    - gives an element more than 256 attributes,
    - or nests elements deeper than the depth limit.

    Whitespace-only text between elements is dropped and CDATA sections become
    text elements of their own, as JUCE's own parser does.
*/
class SafeXmlReader
{
public:
    struct Limits
    {
        juce::int64 maxBytes = 1024 * 1024;   ///< largest text accepted, in UTF-8 bytes
        int maxDepth = 32;                    ///< deepest element nesting accepted (the root is 1)
    };

    /** Parses UTF-8 bytes (a byte order mark and leading whitespace are allowed). */
    static std::unique_ptr<juce::XmlElement> parse (const void* utf8, size_t numBytes, const Limits& limits);

    /** Parses a string as parse() does with its UTF-8 form. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text, const Limits& limits);

    /** Reads at most limits.maxBytes from the file and parses them; null when the file is
        missing, larger, unreadable or refused. */
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, const Limits& limits);

    /** Reads a whole stream of at most maxBytes bytes; false when larger or unreadable. */
    static bool readLimited (juce::InputStream& stream, juce::int64 maxBytes, juce::MemoryBlock& bytes);

    /** Reads a whole file of at most maxBytes bytes; false when it is missing, not a
        regular file, larger or unreadable. */
    static bool readFileLimited (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);

    /** The XML element of a host state chunk in the form AudioProcessor::copyXmlToBinary
        writes ("VC2!", little-endian length, UTF-8 text). Null when the chunk is not in
        that form, its text is longer than limits.maxBytes or the text is refused. */
    static std::unique_ptr<juce::XmlElement> parseBinaryChunk (const void* data, size_t numBytes, const Limits& limits);

private:
    class Builder;
};
