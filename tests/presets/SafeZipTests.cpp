// Archives are opened with juce::ZipFile only when every entry name it would read is text.

#include "SafeZip.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
/** An archive of two small entries, "GOOD.mbcprs" and "NAME.mbcprs". */
std::string makeArchive()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zip", "");
    folder.createDirectory();
    juce::ZipFile::Builder builder;

    for (auto name : { "GOOD.mbcprs", "NAME.mbcprs" })
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText ("<plist/>");
        builder.addFile (file, 9, name);
    }

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    folder.deleteRecursively();
    return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
}

/** Replaces every occurrence (local header and central directory) of one name by raw bytes. */
std::string renamed (std::string archive, const std::string& from, const std::string& to)
{
    for (auto pos = archive.find (from); pos != std::string::npos; pos = archive.find (from, pos + to.size()))
        archive.replace (pos, from.size(), to);

    return archive;
}

bool opens (const std::string& archive)
{
    juce::MemoryInputStream stream (archive.data(), archive.size(), false);
    return SafeZip::open (stream) != nullptr;
}
} // namespace

TEST (SafeZip, AnArchiveWithANameThatIsNotTextIsNotOpened)
{
    const auto archive = makeArchive();
    ASSERT_FALSE (archive.empty());

    {
        juce::MemoryInputStream stream (archive.data(), archive.size(), false);
        const auto zip = SafeZip::open (stream);
        ASSERT_NE (zip, nullptr);
        ASSERT_EQ (zip->getNumEntries(), 2);
        EXPECT_EQ (zip->getEntry (1)->filename, "NAME.mbcprs");
    }

    // Same length, so the archive stays well-formed apart from the name.
    EXPECT_FALSE (opens (renamed (archive, "NAME", std::string ("N\xe0\x1d\xd4"))));
    EXPECT_FALSE (opens (renamed (archive, "NAME", std::string ("NA\xff" "E"))));
    EXPECT_TRUE (opens (renamed (archive, "NAME", "\xc3\xa9" "AM")));
}

TEST (SafeZip, TheNamesAreFoundWhereJuceLooksForThem)
{
    // juce::ZipFile also takes a directory offset that points just past the first record's
    // signature: the check must read the same records.
    const auto bad = renamed (makeArchive(), "NAME", std::string ("N\xe0\x1d\xd4"));
    const auto endRecord = bad.rfind ("PK\x05\x06");
    ASSERT_NE (endRecord, std::string::npos);

    auto shifted = bad;
    const auto offset = juce::ByteOrder::littleEndianInt (shifted.data() + endRecord + 16) + 4;

    for (int i = 0; i < 4; ++i)
        shifted[endRecord + 16 + (size_t) i] = (char) ((offset >> (8 * i)) & 0xff);

    EXPECT_FALSE (opens (shifted));
}
