#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/**
    The one way bytes from outside the plug-in (files, file names, web replies, archive
    entries, host chunks, command lines) become a juce::String.

    juce::String trusts that what it is given is UTF-8: a malformed sequence makes it
    count one length and copy another. So every such byte run is checked here first,
    and only text that passes is ever made into a String.

    Valid text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above
    U+10FFFF, no sequence cut off at the end) without a NUL byte: a NUL would end the
    String early and let whatever follows it pass unseen.
*/
struct SafeText
{
    /** True when the bytes are valid text. Reads exactly numBytes bytes, never more. */
    static bool isValidUtf8 (const void* data, size_t numBytes) noexcept;

    /** The bytes as a String; nothing when they are not valid text. */
    static std::optional<juce::String> fromBytes (const void* data, size_t numBytes);

    /** The block as a String; nothing when it is not valid text. */
    static std::optional<juce::String> fromBytes (const juce::MemoryBlock& bytes);

    /** A NUL-terminated byte string (a file name, a command-line argument, a C library
        string) as a String; nothing for null or when it is not valid text. */
    static std::optional<juce::String> fromCString (const char* text);

    /** A printable ASCII form of any bytes, for messages about bytes that are not valid
        text: printable ASCII stays, every other byte becomes "\xHH". */
    static juce::String escape (const void* data, size_t numBytes);
};
