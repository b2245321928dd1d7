// The one check every byte run from outside passes before it becomes a juce::String.

#include "SafeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A case has a name for failure messages, the raw bytes, and whether they must be accepted.
struct Utf8Case
{
    const char* name;
    std::string bytes;
    bool valid;
};

// The bytes are held in std::string so that an embedded NUL stays part of the data. The "NUL
// inside" case is built with an explicit length of 3. The valid cases cover one- to four-byte
// sequences up to U+10FFFF. The invalid ones cover overlong forms, surrogates, out-of-range lead
// bytes, truncation and NUL.
const std::vector<Utf8Case> utf8Cases {
    { "empty",                          "",                       true },
    { "ASCII",                          "Low End 2",              true },
    { "two bytes",                      "\xc3\xa9",               true },
    { "three bytes",                    "\xe2\x82\xac",           true },
    { "four bytes",                     "\xf0\x9d\x84\x9e",       true },
    { "last code point",                "\xf4\x8f\xbf\xbf",       true },
    { "the bytes of the reply header",  "\xe0\x1d\xd4\xf0\x0b",   false },
    { "lone continuation byte",         "a\x80",                  false },
    { "overlong two bytes",             "\xc0\x80",               false },
    { "overlong two bytes (C1)",        "\xc1\xbf",               false },
    { "overlong three bytes",           "\xe0\x80\xaf",           false },
    { "overlong four bytes",            "\xf0\x80\x80\xaf",       false },
    { "surrogate",                      "\xed\xa0\x80",           false },
    { "above U+10FFFF",                 "\xf4\x90\x80\x80",       false },
    { "F5 lead byte",                   "\xf5\x80\x80\x80",       false },
    { "FF byte",                        "n\xff",                  false },
    { "three bytes cut off at the end", "ab\xe2\x82",             false },
    { "four bytes cut off at the end",  "\xf0\x9d\x84",           false },
    { "lead byte alone at the end",     "x\xc3",                  false },
    { "NUL inside",                     std::string ("a\0b", 3),  false },
};
} // namespace

TEST (SafeText, AcceptsExactlyWellFormedUtf8WithoutNul)
{
    for (const auto& c : utf8Cases)
    {
        // The validator and fromBytes must agree on every case.
        EXPECT_EQ (SafeText::isValidUtf8 (c.bytes.data(), c.bytes.size()), c.valid) << c.name;

        const auto text = SafeText::fromBytes (c.bytes.data(), c.bytes.size());
        ASSERT_EQ (text.has_value(), c.valid) << c.name;

        if (c.valid)
        {
            // Accepted text must give back exactly the input bytes. The comparison uses the byte
            // count, so a cut-short string would fail.
            EXPECT_EQ (std::string (text->toRawUTF8(), text->getNumBytesAsUTF8()), c.bytes) << c.name;
        }
    }
}

TEST (SafeText, ReadsOnlyTheGivenLength)
{
    // The bytes after the given length would complete the sequence: they must not count.
    const std::string euro ("\xe2\x82\xac");
    // The first two euro bytes are a cut-off sequence and are refused, even though the third byte
    // follows in memory.
    EXPECT_FALSE (SafeText::isValidUtf8 (euro.data(), 2));
    // A lone lead byte at the end of the given length is refused as well.
    EXPECT_FALSE (SafeText::fromBytes (euro.data(), 1).has_value());
    // The same memory with its full three-byte length is valid.
    EXPECT_TRUE (SafeText::isValidUtf8 (euro.data(), 3));

    // A NUL after the given length does not end the text early either.
    EXPECT_EQ (SafeText::fromBytes ("abc", 2).value(), "ab");
}

TEST (SafeText, EscapesBytesThatAreNotTextForMessages)
{
    const std::string name ("Bad\xe0\x1d\\.mbcprs");
    // Each byte that is not part of valid text becomes a lowercase \xNN escape. The backslash
    // itself is written as \x5c too, while letters and '.' stay as they are.
    EXPECT_EQ (SafeText::escape (name.data(), name.size()), "Bad\\xe0\\x1d\\x5c.mbcprs");
    // fromCString applies the same check to the bytes before the terminating NUL.
    EXPECT_FALSE (SafeText::fromCString ("\xff").has_value());
    EXPECT_EQ (SafeText::fromCString ("plain").value(), "plain");
}
