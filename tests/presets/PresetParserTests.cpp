/*
 * Checks PresetParser's reading and writing of preset files and pack descriptions. Writing is
 * compared byte for byte with a fixed header and with the factory INIT file. Numbers use a
 * six-significant-digit general format. A table of dict bodies shows how missing keys, unknown
 * keys, bad numbers and out-of-range values are read. presetText builds a whole file around a dict
 * body, and readArchiveEntry pulls one entry out of the built factory archive.
 */
#include "PresetTestSupport.h"

namespace
{
    // dictBody brings its own indentation and line ends. newLine only joins the fixed parts, twice
    // after the declaration to leave an empty line.
    juce::String presetText (const juce::String& dictBody, const char* newLine = "\n")
    {
        return juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + newLine + newLine
             + "<plist version=\"1.0\">" + newLine + "  <dict>" + newLine + dictBody + "  </dict>" + newLine + "</plist>" + newLine;
    }

    juce::String readArchiveEntry (const juce::String& entryName)
    {
        juce::MemoryInputStream stream (BinaryData::FactoryPresets_zip, (size_t) BinaryData::FactoryPresets_zipSize, false);
        juce::ZipFile zip (stream);
        const auto index = zip.getIndexOfFileName (entryName);

        // An entry missing from the archive gives an empty string.
        if (index < 0)
            return {};

        std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (index));
        return entry->readEntireStreamAsString();
    }
}

TEST (PresetParser, WritesTheDefaultStateByteForByte)
{
    MultibandCompressorParameterList list;
    PresetParser parser;
    // "Mix" is passed in mixed case; the file holds "mix".
    const auto element = parser.writePreset (makeDefaultState (list), &list, { "light", "Mix" });
    const auto text = PresetParser::toFileText (*element);

    juce::StringArray lines;
    lines.addTokens (text, "\n", {});

    ASSERT_TRUE (text.endsWith ("</plist>\r\n"));
    // Worked count: 9 head lines (declaration, empty line, plist, dict, Categories key, array, two
    // strings, array close), 58 × 2 lines for the key/value pairs, 2 closing lines and 1 empty
    // piece, 128 in all.
    ASSERT_EQ (lines.size(), 9 + 58 * 2 + 2 + 1);   // head, pairs, tail, empty piece after the final line end

    // Each piece still ends in \r after the split on \n, so the file uses CRLF line ends. The
    // first pair is AttackFactor with value 0.
    const char* head[] = { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r", "\r", "<plist version=\"1.0\">\r", "  <dict>\r",
                           "    <key>Categories</key>\r", "    <array>\r", "      <string>light</string>\r",
                           "      <string>mix</string>\r", "    </array>\r", "    <key>AttackFactor</key>\r", "    <real>0</real>\r" };

    for (int i = 0; i < (int) std::size (head); ++i)
        EXPECT_EQ (lines[i], head[i]) << "line " << i;

    EXPECT_EQ (lines[lines.size() - 3], "  </dict>\r");
    EXPECT_EQ (lines[lines.size() - 2], "</plist>\r");
    // Checks one ordering between keys: BandSelector is written before
    // BelowCompressorAttackExpander.
    EXPECT_EQ (text.indexOf ("<key>BandSelector</key>") < text.indexOf ("<key>BelowCompressorAttackExpander</key>"), true);
}

TEST (PresetParser, ReadingAndWritingInitReproducesTheFactoryFile)
{
    MultibandCompressorParameterList list;
    PresetParser parser;
    const auto original = readArchiveEntry ("Presets/Factory/INIT.mbcprs");
    ASSERT_TRUE (original.isNotEmpty());

    const auto document = PresetParser::parseText (original);
    const auto data = parser.readPreset (makeDefaultState (list), document.get(), &list);
    // Rewritten from the read state and the read categories; the result must equal the archive
    // bytes.
    const auto written = PresetParser::toFileText (*parser.writePreset (data.state, &list, parser.readCategories (document.get())));

    EXPECT_EQ (written, original);
    EXPECT_DOUBLE_EQ (stateValue (data.state, "LowBandFrequency"), 250.629);
    EXPECT_DOUBLE_EQ (stateValue (data.state, "InputGain"), -20.0);
}

TEST (PresetParser, FormatsNumbersAsSinglePrecisionGeneralNotation)
{
    // Behaves like %g with six significant digits. 999999.9 rounds to 1.00000e+06, and its
    // exponent 6 selects "1e+06". 0.00001 has exponent -5, below -4, giving "1e-05", while 0.0001
    // stays fixed.
    const std::pair<double, const char*> cases[] = {
        { 250.62899780273438, "250.629" }, { 0.99844300746917725, "0.998443" }, { 12000.0, "12000" }, { 0.5, "0.5" },
        { 100.0, "100" }, { -24.0, "-24" }, { 0.0, "0" }, { 2500.7, "2500.7" }, { 79.8799, "79.8799" },
        { 0.00001, "1e-05" }, { 1500000.0, "1.5e+06" }, { 999999.9, "1e+06" }, { 0.0001, "0.0001" }
    };

    for (const auto& [value, expected] : cases)
        EXPECT_EQ (PresetParser::formatNumber (value), expected) << value;
}

TEST (PresetParser, ReaderTable)
{
    MultibandCompressorParameterList list;
    PresetParser parser;
    const auto base = makeDefaultState (list);

    struct Case { const char* name; juce::String body; std::map<juce::String, double> expected; };
    // Worked readings: "3abc", an empty element and "1e999" (beyond a double) are ignored rather
    // than partly read. 500 for InputGain clamps to 36, -3 for Knee to 0.01 and 1e9 for
    // LowBandFrequency to 20000. With two reals after one key, the later 3 wins.
    const Case cases[] = {
        { "LF line ends and an integer element",
          "    <key>InputGain</key>\n    <integer>-7</integer>\n    <key>Knee</key>\n    <real>3.5</real>\n",
          { { "InputGain", -7.0 }, { "Knee", 3.5 }, { "DryGain", 0.0 } } },
        { "missing keys keep their defaults",
          "    <key>DryWet</key>\n    <real>50</real>\n",
          { { "DryWet", 50.0 }, { "BelowCompressorAttackExpander", 0.0 }, { "LimiterOnOff", 0.0 }, { "Knee", 4.0 } } },
        { "unknown keys and string values are ignored; order does not matter",
          "    <key>Knee</key>\n    <real>5</real>\n    <key>NoSuchParameter</key>\n    <real>9</real>\n"
          "    <key>OutputGain</key>\n    <string>12</string>\n    <key>InputGain</key>\n    <real>1</real>\n",
          { { "Knee", 5.0 }, { "OutputGain", 0.0 }, { "InputGain", 1.0 } } },
        { "values that are not finite numbers are ignored",
          "    <key>InputGain</key>\n    <real>nan</real>\n    <key>OutputGain</key>\n    <real>inf</real>\n"
          "    <key>DryGain</key>\n    <real></real>\n    <key>Knee</key>\n    <real>3abc</real>\n"
          "    <key>DryWet</key>\n    <real>1e999</real>\n    <key>AttackFactor</key>\n    <real>1e99999999999</real>\n",
          { { "InputGain", 0.0 }, { "OutputGain", 0.0 }, { "DryGain", 0.0 }, { "Knee", 4.0 }, { "DryWet", 100.0 },
            { "AttackFactor", 0.0 } } },
        { "out-of-range values are clamped",
          "    <key>InputGain</key>\n    <real>500</real>\n    <key>Knee</key>\n    <real>-3</real>\n"
          "    <key>LowBandFrequency</key>\n    <real>1e9</real>\n",
          { { "InputGain", 36.0 }, { "Knee", 0.01f }, { "LowBandFrequency", 20000.0 } } },
        { "a value without its own key applies to the last key",
          "    <key>InputGain</key>\n    <real>2</real>\n    <real>3</real>\n",
          { { "InputGain", 3.0 } } },
    };

    for (const auto& c : cases)
    {
        const auto document = PresetParser::parseText (presetText (c.body));
        ASSERT_NE (document, nullptr) << c.name;
        // Every case reads over the same default base, so values a case leaves out show the
        // defaults.
        const auto data = parser.readPreset (base, document.get(), &list);

        for (const auto& [id, value] : c.expected)
            EXPECT_NEAR (stateValue (data.state, id), value, 1e-6) << c.name << ": " << id;

        // Always 58 parameters, whatever the body held; unknown keys add no children.
        EXPECT_EQ (data.state.getNumChildren(), 58) << c.name;
    }

    // Without a document the base state comes back unchanged, as a copy.
    const auto data = parser.readPreset (base, nullptr, &list);
    // isEquivalentTo compares contents, while != on ValueTree compares identity, so together they
    // show a separate tree with equal values.
    EXPECT_TRUE (data.state.isEquivalentTo (base));
    EXPECT_NE (data.state, base);
}

TEST (PresetParser, RejectsHostileDocuments)
{
    const auto valid = presetText ("    <key>InputGain</key>\n    <real>1</real>\n");
    // A valid file first, so the nulls below come from the hostile parts and not from the wrapper.
    ASSERT_NE (PresetParser::parseText (valid), nullptr);

    juce::String deep;
    for (int i = 0; i < 200; ++i)  deep << "<a>";
    for (int i = 0; i < 200; ++i)  deep << "</a>";

    juce::String huge = presetText ("    <key>InputGain</key>\n    <real>1</real>\n");
    // "<!-- padding -->" is 16 characters, so maxFileSize / 16 + 1 copies alone exceed
    // maxFileSize.
    huge << juce::String::repeatedString ("<!-- padding -->", (int) (PresetParser::maxFileSize / 16 + 1));

    // Lower-case "!doctype" is refused too, and so is an ENTITY declaration inside an element with
    // no DOCTYPE. 200 levels are far past the 32 the reader allows.
    const juce::String hostile[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]><plist><dict><key>&b;</key></dict></plist>",
        "<?xml version=\"1.0\"?><!doctype plist SYSTEM \"file:///etc/passwd\"><plist><dict/></plist>",
        "<plist><dict><!ENTITY x \"y\"></dict></plist>",
        deep,
        huge,
        "not xml at all",
        "<plist><dict><key>InputGain</key>",
    };

    for (const auto& text : hostile)
        EXPECT_EQ (PresetParser::parseText (text), nullptr) << text.substring (0, 60);
}

TEST (PresetParser, CategoriesFullAndFast)
{
    PresetParser parser;
    // A fresh name in the temp folder, deleted at the end.
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("categories", ".mbcprs");
    // One line ends in CRLF, and the line scan still finds both strings.
    const auto text = presetText ("    <key>Categories</key>\n    <array>\r\n      <string>Mix</string>\n      <string>sidechain</string>\n    </array>\n"
                                  "    <key>InputGain</key>\n    <real>1</real>\n");
    file.replaceWithText (text);

    const std::vector<juce::String> expected { "mix", "sidechain" };
    // Both readers lower-case "Mix". The full one works on the parsed tree; the fast one reads the
    // file by path.
    EXPECT_EQ (parser.readCategories (PresetParser::parseText (text).get()), expected);
    EXPECT_EQ (parser.readCategoriesFast (file.getFullPathName()), expected);

    // The whole array on one line: only the full reader finds it.
    const auto oneLine = presetText ("    <key>Categories</key>\n    <array><string>hard</string></array>\n");
    file.replaceWithText (oneLine);
    EXPECT_EQ (parser.readCategories (PresetParser::parseText (oneLine).get()), std::vector<juce::String> { "hard" });
    // With <array> and its string on one line, the fast reader returns an empty list rather than
    // failing.
    EXPECT_EQ (parser.readCategoriesFast (file.getFullPathName()), std::vector<juce::String>());

    // A missing file gives an empty list, as does a null document.
    EXPECT_EQ (parser.readCategoriesFast (file.getSiblingFile ("missing.mbcprs").getFullPathName()), std::vector<juce::String>());
    EXPECT_TRUE (parser.readCategories (nullptr).empty());
    file.deleteFile();
}

TEST (PresetParser, PackDescription)
{
    PresetParser parser;
    const auto document = PresetParser::parseText (
        "<?xml version=\"1.0\"?><plist><dict>"
        "<key>PackName</key><string>Bass Pack</string>"
        "<key>PackDescription_desktop</key><string>desktop text</string>"
        "<key>PackDescription</key><string>mobile text</string>"
        "<key>WebURL</key><string>https://example.com/pack</string>"
        "<key>PackageURL</key><string>https://example.com/pack.zip?x=1</string>"
        "<key>IAPPresets</key><array><string>Deep Sub</string><string></string></array>"
        "<key>KalvorPack</key><false/>"
        "<key>Other</key><array><string>ignored</string></array>"
        "</dict></plist>");

    // PackDescription_desktop is kept over PackDescription. The package URL loses "?x=1" because
    // toString(false) leaves out its parameters. The empty IAPPresets string is dropped and the
    // other is upper-cased.
    const auto info = parser.readPackInfo (document.get());
    EXPECT_EQ (info.type, PackInfo::packType);
    EXPECT_EQ (info.state.load(), 0);
    EXPECT_EQ (info.packName, "Bass Pack");
    EXPECT_EQ (info.packDescription, "desktop text");
    EXPECT_EQ (info.webUrl.toString (false), "https://example.com/pack");
    EXPECT_EQ (info.packageUrl.toString (false), "https://example.com/pack.zip");
    EXPECT_EQ (info.downloadablePresets, std::vector<juce::String> { "DEEP SUB" });
    EXPECT_TRUE (info.makerPack);

    // Without a document the info keeps its defaults: pack type, empty name and makerPack off.
    const auto empty = parser.readPackInfo (nullptr);
    EXPECT_EQ (empty.type, PackInfo::packType);
    EXPECT_TRUE (empty.packName.isEmpty());
    EXPECT_FALSE (empty.makerPack);
}
