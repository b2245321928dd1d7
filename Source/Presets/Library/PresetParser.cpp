/*
 * Turns property-list XML into parameter states, category lists and pack records, and turns a
 * state back into preset file text. Every reader first flattens the document's dictionary into
 * (key, element) pairs, so a value is found by the key text that precedes it and not by its
 * position. Reading applies numbers onto a copy of a base state, so only parameters the state
 * already has are ever set. Writing goes the other way: writePreset builds the tree, formatNumber
 * prints each value, and toFileText fixes the exact file bytes.
 */
#include "PresetParser.h"

#include "ParameterList.h"
#include "SafeNumber.h"
#include "SafeText.h"

#include <charconv>
#include <cmath>

namespace
{
    /** The text as a finite number; false for anything else (empty, not a number, nan, inf). */
    bool parseFiniteNumber (const juce::String& text, double& result)
    {
        // Whitespace around the number is trimmed first. A missing result and a nan or inf value
        // both count as failure, and in that case result is left untouched.
        const auto value = SafeNumber::parse (text.trim());

        if (! value.has_value() || ! std::isfinite (*value))
            return false;

        result = *value;
        return true;
    }

    /** An element of the document's dictionary with the key it belongs to: the text of the
        last "key" element up to it (a "key" element's own text for itself). */
    struct DictEntry
    {
        juce::String key;
        const juce::XmlElement* element;
    };

    /** Every element of the document's dictionary (its first child), in order. */
    std::vector<DictEntry> getDictEntries (const juce::XmlElement* document)
    {
        std::vector<DictEntry> entries;
        // The root's first child element is taken as the dictionary, whatever its tag. A null
        // document, or a root with no child elements, yields no entries.
        const auto* dict = document != nullptr ? document->getFirstChildElement() : nullptr;

        if (dict == nullptr)
            return entries;

        // Elements before the first "key" pair with an empty key. A key holds for every element
        // after it until the next "key", so in <key>a</key><real>1</real><real>2</real> both reals
        // pair with "a".
        juce::String key;

        for (auto* element : dict->getChildIterator())
        {
            if (element->hasTagName ("key"))
                key = element->getAllSubText();

            // "key" elements are listed too, which lets readPackInfo spot a key that has no value
            // element of its own.
            entries.push_back ({ key, element });
        }

        return entries;
    }

    /** The non-empty texts of an array's items. */
    std::vector<juce::String> getArrayTexts (const juce::XmlElement& array)
    {
        std::vector<juce::String> texts;

        // Items whose text is empty are dropped, so <string></string> adds nothing.
        for (auto* item : array.getChildIterator())
            if (auto text = item->getAllSubText(); text.isNotEmpty())
                texts.push_back (std::move (text));

        return texts;
    }
}

PresetParser::~PresetParser() = default;

//==============================================================================
bool PresetParser::readLimitedText (juce::InputStream& stream, juce::String& text)
{
    juce::MemoryBlock bytes;

    // The size limit and the text check must both pass; on either failure, text keeps whatever it
    // held before.
    if (! SafeXmlReader::readLimited (stream, maxFileSize, bytes))
        return false;

    const auto checked = SafeText::fromBytes (bytes);

    if (! checked.has_value())
        return false;

    text = *checked;
    return true;
}

SafeXmlReader::Limits PresetParser::getFileLimits() noexcept
{
    // Only the byte and depth limits are set here; every other field keeps the default of
    // SafeXmlReader::Limits.
    SafeXmlReader::Limits limits;
    limits.maxBytes = maxFileSize;
    limits.maxDepth = maxNestingDepth;
    return limits;
}

std::unique_ptr<juce::XmlElement> PresetParser::parseText (const juce::String& text)
{
    return SafeXmlReader::parse (text, getFileLimits());
}

std::unique_ptr<juce::XmlElement> PresetParser::parseFile (const juce::File& file)
{
    return SafeXmlReader::parseFile (file, getFileLimits());
}

//==============================================================================
PresetData PresetParser::readPreset (juce::ValueTree baseState, const juce::XmlElement* document,
                                     const ParameterList* parameters) const
{
    PresetData result;
    // Values go into a copy, so the caller's baseState is never changed.
    result.state = baseState.createCopy();

    for (const auto& [key, element] : getDictEntries (document))
    {
        // Only "real" and "integer" elements set values; strings, arrays such as Categories, and
        // keys are passed over.
        if (element->hasTagName ("real") || element->hasTagName ("integer"))
        {
            // The preset's key is matched against each state child's "id" property; a key that
            // matches no child sets nothing.
            auto child = result.state.getChildWithProperty ("id", key);

            if (! child.isValid())
                continue;

            double value = 0.0;

            if (! parseFiniteNumber (element->getAllSubText(), value))
                continue;   // the parameter keeps its value

            // A value is clamped only when the parameter list knows the key; for example, 1.7 for
            // a 0..1 parameter becomes 1.0. A key missing from the list keeps its raw value.
            if (parameters != nullptr)
                if (const auto* parameter = parameters->findParameter (key.toStdString()))
                    value = juce::jlimit ((double) parameter->minimum, (double) parameter->maximum, value);

            // The value is stored as a double even when the file marks it "integer".
            child.setProperty ("value", value, nullptr);
        }
    }

    return result;
}

std::unique_ptr<juce::XmlElement> PresetParser::writePreset (const juce::ValueTree& state,
                                                             const ParameterList*,
                                                             const std::vector<juce::String>& categories) const
{
    auto root = std::make_unique<juce::XmlElement> ("plist");
    root->setAttribute ("version", "1.0");
    auto* dict = root->createNewChildElement ("dict");

    if (! categories.empty())
    {
        // The Categories pair comes first, before any extra entries and parameters, and
        // readCategories stops at the first Categories array.
        dict->createNewChildElement ("key")->addTextElement ("Categories");
        auto* array = dict->createNewChildElement ("array");

        for (const auto& category : categories)
            array->createNewChildElement ("string")->addTextElement (category.toLowerCase());
    }

    // Subclasses add their own entries here: after the categories and before the parameter pairs.
    addExtraPresetEntries (*dict);

    for (const auto& child : state)
    {
        dict->createNewChildElement ("key")->addTextElement (child.getProperty ("id").toString());
        // Every value is written as "real", including integer parameters, and is rounded to single
        // precision by formatNumber.
        dict->createNewChildElement ("real")->addTextElement (formatNumber ((double) child.getProperty ("value")));
    }

    return root;
}

void PresetParser::addExtraPresetEntries (juce::XmlElement&) const {}
void PresetParser::addExtraState (juce::ValueTree&) const {}
void PresetParser::restoreExtraState (const juce::XmlElement&) const {}

PackInfo PresetParser::readPackInfo (const juce::XmlElement* document) const
{
    PackInfo info;
    info.type = PackInfo::packType;

    bool desktopDescriptionSeen = false;

    for (const auto& [key, element] : getDictEntries (document))
    {
        if (element->hasTagName ("key"))
        {
            // Since key elements appear in the entries, a "KalvorPack" key marks a maker pack
            // whatever value follows it, or none.
            if (key == "KalvorPack")
                info.makerPack = true;
        }
        else if (element->hasTagName ("array"))
        {
            if (key != "IAPPresets")
                continue;

            // Names are upper-cased, so "Warm Pad" is listed as "WARM PAD". Each further
            // IAPPresets array appends to the list.
            for (const auto& text : getArrayTexts (*element))
                info.downloadablePresets.push_back (text.toUpperCase());
        }
        else if (element->hasTagName ("string"))
        {
            const auto text = element->getAllSubText();

            // When the same key appears twice, the later string overwrites the earlier one.
            if (key == "PackName")
                info.packName = text;
            else if (key == "PackDescription" && ! desktopDescriptionSeen)
                info.packDescription = text;
            else if (key == "PackDescription_desktop")
            {
                // The desktop description wins in either order. If it comes first, a later plain
                // PackDescription is ignored; if it comes later, it overwrites the plain one.
                info.packDescription = text;
                desktopDescriptionSeen = true;
            }
            else if (key == "WebURL")
                info.webUrl = juce::URL (text);
            else if (key == "PackageURL")
                info.packageUrl = juce::URL (text);
        }
    }

    return info;
}

//==============================================================================
std::vector<juce::String> PresetParser::readCategories (const juce::XmlElement* document) const
{
    std::vector<juce::String> categories;

    for (const auto& [key, element] : getDictEntries (document))
    {
        if (element->hasTagName ("array") && key == "Categories")
        {
            for (const auto& text : getArrayTexts (*element))
                categories.push_back (text.toLowerCase());

            // Only the first Categories array counts.
            break;
        }
    }

    return categories;
}

std::optional<std::vector<juce::String>> PresetParser::readCategoriesFast (const juce::String& path) const
{
    std::vector<juce::String> categories;

    // An empty or relative path gives an empty list, not nullopt. Only text that fails the check
    // in readLimitedText gives nullopt.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return categories;

    const juce::File file (path);

    // A file too large for a preset is not read at all.
    if (! file.existsAsFile() || file.getSize() > maxFileSize)
        return categories;

    juce::FileInputStream stream (file);

    if (stream.failedToOpen())
        return categories;

    // The whole file is checked as text before any line of it is looked at.
    juce::String text;

    if (! readLimitedText (stream, text))
        return std::nullopt;

    bool inCategories = false;

    for (const auto& line : juce::StringArray::fromTokens (text, "\r\n", {}))
    {

        if (! inCategories)
        {
            // The marker must sit whole on one line, and that line itself is skipped.
            inCategories = line.contains ("<key>Categories</key>");
            continue;
        }

        // Scanning ends at the first closing array tag after the marker.
        if (line.contains ("</array>"))
            break;

        if (line.contains ("<array>"))
            continue;

        // One string is taken per line, and its text is kept as it stands. The offset 8 is the
        // length of "<string>". For "  <string>Bass</string>", start is 2, so substring(10, 14)
        // gives "Bass", which is stored as "bass".
        const auto start = line.indexOf ("<string>");
        const auto end = line.indexOf ("</string>");

        if (start >= 0 && end > start)
            categories.push_back (line.substring (start + 8, end).toLowerCase());
    }

    return categories;
}

//==============================================================================
juce::String PresetParser::formatNumber (double value)
{
    char buffer[64] = {};
    // The float cast rounds to single precision before printing six significant digits: 0.1 prints
    // "0.1", and 1234567 prints "1.23457e+06".
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer) - 1,
                                       (double) (float) value, std::chars_format::general, 6);
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

juce::String PresetParser::toFileText (const juce::XmlElement& presetElement)
{
    juce::XmlElement::TextFormat format;
    format.addDefaultHeader = true;
    format.lineWrapLength = 60;
    // Lines end with CR LF, so saved files have the same line ends on every platform.
    format.newLineChars = "\r\n";
    return presetElement.toString (format);
}
