// Hostile XML through every reader of outside text: the reader itself (also on a small
// stack), preset files at start-up and on load, pack descriptions and the settings file.

#include "PresetTestSupport.h"
#include "RepeatedText.h"
#include "SafeXmlReader.h"

#include <string>

namespace
{
    using TestText::repeat;

    // Start of a preset file with plist and dict already open, so each "<a>" added after it sits
    // two levels deeper. Its Knee of 3 is the value the good file is checked for.
    const juce::String presetHead ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                   "<key>Knee</key><real>3</real>");
    // Closes the two elements presetHead opens, so presetHead + presetTail alone is a well-formed
    // preset.
    const juce::String presetTail ("</dict></plist>\n");
    // Internal DTD subset declaring entity e. The cases below place it in the open and behind
    // comment, CDATA and attribute tricks, and each placement must be refused.
    const juce::String entityDeclaration ("<!DOCTYPE plist [<!ENTITY e \"EVIL\">]>");

    // One named input. The name is streamed after each failed expectation, so a failure says which
    // text got through.
    struct HostileText
    {
        const char* name;
        juce::String text;
    };

    /** Every text here must be refused by every reader. */
    std::vector<HostileText> hostileTexts()
    {
        // 300,000 levels hidden from a scanner that ends "<!--" at "<!-->" and then skips a "<?" to the last "?>".
        const auto hiddenByComment = "<!--><? -->" + repeat ("<a>", 300000) + "?>";

        // Worked numbers: in "33 levels inside a preset", plist and dict add two levels to the 31
        // "<a>", one past the 32 allowed below. In the expansion bomb, a is 10 characters, b is 8
        // × 10 = 80 and c is 8 × 80 = 640, so the body would expand to 1,920. "larger than the
        // cap" holds exactly maxFileSize characters inside the comment, so head and tail push it
        // over.
        return {
            { "nesting hidden behind <!--> and <?", hiddenByComment },
            { "nesting hidden behind <!--> inside a preset", presetHead + "<!--><? -->" + repeat ("<a>", 100000) + "?>" + presetTail },
            { "nesting after a comment in an attribute value", "<plist a=\"<!--\">" + repeat ("<a>", 100000) + "-->" },
            { "nesting after a CDATA section opening a processing instruction",
              "<plist><![CDATA[<?]]>" + repeat ("<a>", 100000) + "?></plist>" },
            { "nesting after a CDATA start in an attribute", "<plist a='<![CDATA['>" + repeat ("<a>", 100000) + "]]></plist>" },
            { "100,000 plain levels", repeat ("<a>", 100000) + repeat ("</a>", 100000) },
            { "5,000 plain levels", repeat ("<a>", 5000) + repeat ("</a>", 5000) },
            { "33 levels inside a preset", presetHead + repeat ("<a>", 31) + repeat ("</a>", 31) + presetTail },
            { "DOCTYPE with an entity", "<?xml version=\"1.0\"?>" + entityDeclaration
                                            + "<plist><dict><key>PackName</key><string>&e;</string></dict></plist>" },
            { "DOCTYPE hidden behind <!--> and <?", "<!--><? -->" + entityDeclaration + "?><plist><dict><key>PackName</key>"
                                                        "<string>&e;</string></dict></plist>" },
            { "DOCTYPE after a CDATA trick", "<![CDATA[" + entityDeclaration + "]]><plist/>" },
            { "DOCTYPE after an attribute trick", "<x a='" + entityDeclaration + "'/><plist/>" },
            { "external entity", "<?xml version=\"1.0\"?><!DOCTYPE plist SYSTEM \"file:///etc/passwd\"><plist/>" },
            { "entity expansion bomb", "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><plist>&c;&c;&c;</plist>" },
            { "undeclared entity", presetHead + "<key>&e;</key><real>1</real>" + presetTail },
            { "not well-formed", presetHead + "<key>Knee</key><real>1</dict>" + presetTail },
            { "larger than the cap", presetHead + "<!--" + repeat ("x", (int) PresetParser::maxFileSize) + "-->" + presetTail },
            { "not XML", "just some text" },
        };
    }

    /** Runs the function on a thread with a 256 KiB stack and waits for it. */
    void runOnSmallStack (std::function<void()> function)
    {
        // Runs the given function on a juce::Thread whose second constructor argument asks for a
        // 256 KiB stack. This exercises the readers with far less stack than the test thread
        // usually has.
        struct SmallStackThread : juce::Thread
        {
            explicit SmallStackThread (std::function<void()> f)
                : juce::Thread ("small stack", 256 * 1024), work (std::move (f)) {}

            void run() override { work(); }

            std::function<void()> work;
        };

        // The thread lives on this frame, so the function and anything it captures by reference
        // stay valid until the wait below returns.
        SmallStackThread thread (std::move (function));
        ASSERT_TRUE (thread.startThread());
        // Waits up to 60 seconds. An ASSERT failure here returns only from this helper, so the
        // caller's own check of the captured result still runs.
        ASSERT_TRUE (thread.waitForThreadToExit (60000));
    }
}

//==============================================================================
TEST (SafeXmlReader, RefusesEveryHostileTextAlsoOnASmallStack)
{
    // Each text is parsed twice, on the test thread and on the small-stack thread, and must come
    // back null both times.
    for (const auto& c : hostileTexts())
    {
        EXPECT_EQ (PresetParser::parseText (c.text), nullptr) << c.name;

        bool refusedOnSmallStack = false;
        // Capturing by reference works because runOnSmallStack returns only after the thread has
        // exited.
        runOnSmallStack ([&] { refusedOnSmallStack = PresetParser::parseText (c.text) == nullptr; });
        EXPECT_TRUE (refusedOnSmallStack) << c.name;
    }
}

TEST (SafeXmlReader, ReadsWhatTheProductWritesAsJuceDoes)
{
    // Covers leading spaces, CRLF line ends, a comment before the root, a processing instruction
    // inside it, an escaped ampersand in a key, a CDATA section holding markup characters, and an
    // array.
    const auto text = juce::String::fromUTF8 ("  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- a comment -->\r\n"
                             "<plist version=\"1.0\"><?pi data?>\n  <dict>\n    <key>Pack&amp;Name</key>\n"
                             "    <string><![CDATA[<b> & ]]></string>\n    <array><string>one</string><string>two</string></array>\n"
                             "    <real>-6</real>\n  </dict>\n</plist>\n");

    const auto ours = PresetParser::parseText (text);

    // A byte order mark in front is fine too.
    const auto withMark = "\xef\xbb\xbf" + text.toStdString();
    EXPECT_NE (SafeXmlReader::parse (withMark.data(), withMark.size(), PresetParser::getFileLimits()), nullptr);
    // JUCE gets the text from "<?xml" on, without the leading spaces, and its tree is the
    // reference ours must match.
    const auto juces = juce::parseXML (text.fromFirstOccurrenceOf ("<?xml", true, false));
    ASSERT_NE (ours, nullptr);
    ASSERT_NE (juces, nullptr);
    // With false, attribute order is compared too, not only the set of attributes.
    EXPECT_TRUE (ours->isEquivalentTo (juces.get(), false));
    // Child 1 of the dict is the string after the first key, because whitespace-only text between
    // elements is not kept. Its text is the CDATA content taken literally, with nothing unescaped.
    EXPECT_EQ (ours->getChildByName ("dict")->getChildElement (1)->getAllSubText(), "<b> & ");
    EXPECT_EQ (ours->getStringAttribute ("version"), "1.0");

    // 32 levels are fine, 33 are not.
    EXPECT_NE (PresetParser::parseText (repeat ("<a>", 32) + repeat ("</a>", 32)), nullptr);
    EXPECT_EQ (PresetParser::parseText (repeat ("<a>", 33) + repeat ("</a>", 33)), nullptr);

    // A state chunk: the declared length counts, a longer one than the cap is refused.
    SafeXmlReader::Limits small;
    // The chunk below is two 4-byte ints, the 10 characters of "<a x=\"1\"/>" and a zero byte: 19
    // bytes. That fits a 64-byte cap.
    small.maxBytes = 64;
    juce::MemoryBlock chunk;
    {
        juce::MemoryOutputStream out (chunk, false);
        out.writeInt (0x21324356);
        // Declared length of the text that follows, matching its ten characters.
        out.writeInt (10);
        out << "<a x=\"1\"/>";
        out.writeByte (0);
    }
    EXPECT_NE (SafeXmlReader::parseBinaryChunk (chunk.getData(), chunk.getSize(), small), nullptr);
    // The declared length 10 is now over the cap of 9, so the chunk is refused.
    small.maxBytes = 9;
    EXPECT_EQ (SafeXmlReader::parseBinaryChunk (chunk.getData(), chunk.getSize(), small), nullptr);
}

//==============================================================================
class HostileFileTest : public PresetFilesTest
{
protected:
    // Runs after each test of this fixture. It removes the packs the description test writes into
    // the shared folder.
    void TearDown() override
    {
        sharedPresetFolder().deleteRecursively();
    }
};

TEST_F (HostileFileTest, UserPresetsAreListedAtStartUpButNeverLoaded)
{
    const auto cases = hostileTexts();

    // Files are named by table index, "HOSTILE 0", "HOSTILE 1" and so on, and the lookups below
    // use the same index.
    for (size_t i = 0; i < cases.size(); ++i)
        writeFile (userPresetFolder().getChildFile ("HOSTILE " + juce::String ((int) i) + ".mbcprs"), cases[i].text);

    writeFile (userPresetFolder().getChildFile ("FINE.mbcprs"), presetHead + presetTail);

    // The start-up scan (names and categories) reads every file.
    TestInstance instance;
    auto& manager = *instance.manager;
    // Deep copy of the state after start-up. Each refused load is compared with it, so a partial
    // write by a failed load would show.
    const auto before = instance.delegate.state.createCopy();

    for (size_t i = 0; i < cases.size(); ++i)
    {
        auto* preset = instance.find ("HOSTILE " + juce::String ((int) i), Preset::userFile);
        ASSERT_NE (preset, nullptr) << cases[i].name;
        // The start-up scan takes no categories from any hostile file, including those that begin
        // with presetHead.
        EXPECT_TRUE (preset->categories.empty()) << cases[i].name;
        // A refused load returns false, leaves the state equal to the snapshot and does not make
        // the preset current.
        EXPECT_FALSE (manager.loadPreset (preset)) << cases[i].name;
        EXPECT_TRUE (instance.delegate.state.isEquivalentTo (before)) << cases[i].name;
        EXPECT_NE (manager.getCurrentPreset(), preset) << cases[i].name;
    }

    // The readers still work for a good file.
    auto* fine = instance.find ("FINE", Preset::userFile);
    ASSERT_NE (fine, nullptr);
    // FINE is presetHead + presetTail, so loading it sets Knee to 3.
    EXPECT_TRUE (manager.loadPreset (fine));
    EXPECT_NEAR (stateValue (instance.delegate.state, "Knee"), 3.0, 1e-6);
}

TEST_F (HostileFileTest, APackDescriptionIsReadAsAbsent)
{
    const auto cases = hostileTexts();

    for (size_t i = 0; i < cases.size(); ++i)
    {
        // Folders are "Pack 0", "Pack 1" and so on. The lookup below expects them listed
        // upper-cased as "PACK i".
        const auto folder = sharedPresetFolder().getChildFile ("Pack " + juce::String ((int) i));
        ASSERT_TRUE (folder.createDirectory());
        writeFile (folder.getChildFile ("packInfo.plist"), cases[i].text);
    }

    // The shared folder's packs are read when the manager starts.
    TestDelegate delegate;
    auto manager = startSharedFolderManager (delegate);

    for (size_t i = 0; i < cases.size(); ++i)
    {
        PresetDirectory* pack = nullptr;

        for (auto* d : manager->getDirectories())
            if (d->name == "PACK " + juce::String ((int) i))
                pack = d;

        ASSERT_NE (pack, nullptr) << cases[i].name;
        // A refused description still leaves the folder listed as a directory, with all its pack
        // info empty.
        EXPECT_TRUE (pack->packInfo.packName.isEmpty()) << cases[i].name;
        EXPECT_TRUE (pack->packInfo.downloadablePresets.empty()) << cases[i].name;
        EXPECT_TRUE (pack->packInfo.packageUrl.isEmpty()) << cases[i].name;
    }
}

TEST_F (HostileFileTest, ASettingsFileIsSetAsideUnreadAndTheSettingsStartAfresh)
{
    const auto settingsFile = SettingsFile::getSettingsFileLocation();
    // Location a refused settings file is set aside to. Each case compares its bytes afterwards.
    const auto refused = SettingsFile::getRefusedFileLocation (settingsFile);

    // A gzip stream that unpacks far beyond the cap, in the binary form's wrapper.
    juce::MemoryBlock bomb;
    {
        juce::MemoryOutputStream out (bomb, false);
        // Four-byte marker, then a gzip stream at level 9 of 8 × 1,048,576 = 8,388,608 zero bytes.
        out.writeInt ((int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'));
        // Declared after out, so it is destroyed first at the closing brace and finishes the gzip
        // data into out before bomb is used.
        juce::GZIPCompressorOutputStream zipped (out, 9);
        // true makes HeapBlock zero the 1,048,576 bytes.
        juce::HeapBlock<char> zeros (1 << 20, true);

        for (int i = 0; i < 8; ++i)
            zipped.write (zeros.get(), 1 << 20);
    }

    std::vector<std::pair<juce::String, juce::MemoryBlock>> cases;

    for (const auto& c : hostileTexts())
        cases.emplace_back (c.name, juce::MemoryBlock (c.text.toRawUTF8(), c.text.getNumBytesAsUTF8()));

    // 100,000 nested VALUE openings that are never closed.
    const juce::String deepProperties ("<PROPERTIES>" + repeat ("<VALUE name=\"Favourites\">", 100000) + "</PROPERTIES>");
    cases.emplace_back ("deep properties", juce::MemoryBlock (deepProperties.toRawUTF8(), deepProperties.getNumBytesAsUTF8()));
    cases.emplace_back ("compressed bomb", bomb);

    // The binary forms with a key or value that is not valid text (JUCE reads them unchecked).
    const auto binaryForm = [] (bool compressed, const std::string& content)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt ((int) (compressed ? juce::ByteOrder::makeInt ('C', 'P', 'R', 'P')
                                        : juce::ByteOrder::makeInt ('P', 'R', 'O', 'P')));

        if (compressed)
        {
            // Scoped to this block, so the gzip stream finishes writing into out before flush.
            juce::GZIPCompressorOutputStream zipped (out, 9);
            zipped.write (content.data(), content.size());
        }
        else
        {
            out.write (content.data(), content.size());
        }

        // For a MemoryOutputStream over an external block, flush trims the block to the bytes
        // written, so the returned block ends at the data.
        out.flush();
        return block;
    };

    // The first literal is given its length, 14, so the zero bytes inside it are kept; a plain
    // literal would stop at the first zero. The appended '\0' characters add further zero bytes.
    const std::string badValue (std::string ("\1\0\0\0Favourites", 14) + '\0' + "LOW\xe0\x1d\xd4\xf0\x0b\x0bn" + '\0');
    // Here the length is 8: four bytes, "Fav" and one more byte.
    const std::string badKey (std::string ("\1\0\0\0Fav\xff", 8) + '\0' + "LOW" + '\0');
    cases.emplace_back ("plain binary, value not text", binaryForm (false, badValue));
    cases.emplace_back ("compressed binary, key not text", binaryForm (true, badKey));

    // Declaration and elements are well formed; only the bytes inside the comment are not valid
    // text.
    const std::string badXml ("<?xml version=\"1.0\"?>\n<PROPERTIES><!-- \xe0\x1d --><VALUE name=\"Favourites\" val=\"x\"/></PROPERTIES>");
    cases.emplace_back ("XML form, comment not text", juce::MemoryBlock (badXml.data(), badXml.size()));

    juce::String manyAttributes ("<PROPERTIES><VALUE name=\"Favourites\"");

    // Adds a0 through a256, that is 257 attributes, beside name on one VALUE element.
    for (int i = 0; i < 257; ++i)
        manyAttributes << " a" << i << "=\"\"";

    manyAttributes << "/></PROPERTIES>";
    cases.emplace_back ("XML form, 257 attributes", juce::MemoryBlock (manyAttributes.toRawUTF8(), manyAttributes.getNumBytesAsUTF8()));

    for (const auto& [name, bytes] : cases)
    {
        // Removed first, so the kept copy checked below comes from this round's case.
        refused.deleteFile();
        ASSERT_TRUE (settingsFile.getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile.replaceWithData (bytes.getData(), bytes.getSize())) << name;
        EXPECT_FALSE (SettingsFile::isAcceptableFile (settingsFile)) << name;

        {
            SettingsFile settings;
            EXPECT_TRUE (settings.readFavourites().isEmpty()) << name;
            EXPECT_TRUE (settings.storeFavourites ("LOW END\tUSER")) << name;
        }

        // The refused file is kept as it was, beside the new settings.
        juce::MemoryBlock kept;
        EXPECT_TRUE (refused.loadFileAsData (kept)) << name;
        // The refused bytes must match exactly: the file is set aside unchanged, not rewritten.
        EXPECT_EQ (kept, bytes) << name;

        SettingsFile again;
        // A new instance reads back the value stored after the refusal, so the fresh settings
        // reached disk.
        EXPECT_EQ (again.readFavourites(), "LOW END\tUSER") << name;
    }

    // A settings file in JUCE's XML form within the limits is still read.
    refused.deleteFile();
    settingsFile.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                  "  <VALUE name=\"Favourites\" val=\"FROM XML\"/>\n</PROPERTIES>\n");
    EXPECT_TRUE (SettingsFile::isAcceptableFile (settingsFile));
    SettingsFile fromXml;
    EXPECT_EQ (fromXml.readFavourites(), "FROM XML");
    // An accepted file is not set aside, so no refused copy appears.
    EXPECT_FALSE (refused.exists());
}
