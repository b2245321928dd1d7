/*
 * Checks byte runs for well-formed UTF-8 without NUL bytes, walking them one sequence at a time.
 * Only after that check does it build a juce::String from them. escape renders any bytes, rejected
 * ones included, as printable ASCII for messages.
 */
#include "SafeText.h"

#include <cstring>
#include <limits>

bool SafeText::isValidUtf8 (const void* data, size_t numBytes) noexcept
{
    if (numBytes == 0)
        return true;

    if (data == nullptr)
        return false;

    const auto* p = static_cast<const unsigned char*> (data);
    const auto* const end = p + numBytes;

    while (p < end)
    {
        const auto lead = *p++;

        // A NUL is refused even though it is valid UTF-8.
        if (lead == 0)
            return false;

        if (lead < 0x80)
            continue;

        // The number of continuation bytes, and the range the second byte must lie in
        // (it rules out overlong forms, surrogates and values above U+10FFFF).
        size_t extra = 0;
        unsigned char low = 0x80, high = 0xbf;

        // Lead bytes 0x80 to 0xc1 and 0xf5 upward reach the final branch: these are continuation
        // bytes, two-byte overlong forms and values past U+10FFFF. For ED A0 80, a surrogate, the
        // second byte A0 is above 9F and is refused.
        if (lead >= 0xc2 && lead <= 0xdf)       { extra = 1; }
        else if (lead == 0xe0)                  { extra = 2; low = 0xa0; }
        else if (lead == 0xed)                  { extra = 2; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef)  { extra = 2; }
        else if (lead == 0xf0)                  { extra = 3; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3)  { extra = 3; }
        else if (lead == 0xf4)                  { extra = 3; high = 0x8f; }
        else                                    return false;

        // A sequence cut off at the end is refused before its continuation bytes are read, which
        // keeps every read within numBytes.
        if ((size_t) (end - p) < extra)
            return false;

        if (p[0] < low || p[0] > high)
            return false;

        for (size_t i = 1; i < extra; ++i)
            if ((p[i] & 0xc0) != 0x80)
                return false;

        p += extra;
    }

    return true;
}

std::optional<juce::String> SafeText::fromBytes (const void* data, size_t numBytes)
{
    // juce::String takes an int length.
    if (numBytes > (size_t) std::numeric_limits<int>::max() || ! isValidUtf8 (data, numBytes))
        return std::nullopt;

    // Zero bytes give an empty String even for a null pointer, since isValidUtf8 accepts an empty
    // run.
    if (numBytes == 0)
        return juce::String();

    return juce::String::fromUTF8 (static_cast<const char*> (data), (int) numBytes);
}

std::optional<juce::String> SafeText::fromBytes (const juce::MemoryBlock& bytes)
{
    return fromBytes (bytes.getData(), bytes.getSize());
}

std::optional<juce::String> SafeText::fromCString (const char* text)
{
    if (text == nullptr)
        return std::nullopt;

    return fromBytes (text, std::strlen (text));
}

juce::String SafeText::escape (const void* data, size_t numBytes)
{
    juce::String result;
    const auto* bytes = static_cast<const unsigned char*> (data);

    for (size_t i = 0; data != nullptr && i < numBytes; ++i)
    {
        // The backslash is escaped too, so each "\x" in the result stands for one byte; byte 9
        // becomes "\x09".
        if (bytes[i] >= 0x20 && bytes[i] < 0x7f && bytes[i] != '\\')
            result << (char) bytes[i];
        else
            result << "\\x" << juce::String::toHexString ((int) bytes[i]).paddedLeft ('0', 2);
    }

    return result;
}
