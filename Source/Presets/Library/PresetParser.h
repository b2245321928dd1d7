#pragma once

#include "PackInfo.h"
#include "PresetData.h"
#include "SafeXmlReader.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <optional>
#include <vector>

class ParameterList;

/**
    Reads and writes preset files (".mbcprs" property lists) and reads pack
    descriptions ("packInfo.plist").

    Preset and pack files come from outside, so they are parsed through parseText or
    parseFile only (SafeXmlReader): a file larger than maxFileSize, nested deeper than
    maxNestingDepth, not well-formed, or carrying a DOCTYPE (and with it any entity
    definition) is rejected (null element).
*/
class PresetParser
{
public:
    /** Largest preset or pack-description file accepted (real ones are a few kB). */
    static constexpr juce::int64 maxFileSize = 1024 * 1024;

    /** Deepest element nesting accepted (real files nest 5 levels). */
    static constexpr int maxNestingDepth = 32;

    PresetParser() = default;
    virtual ~PresetParser();

    PresetParser (const PresetParser&) = delete;
    PresetParser& operator= (const PresetParser&) = delete;

    //==============================================================================
    /** Parses untrusted text; null when it is too large, too deep, has a DOCTYPE or an
        entity definition, or is not XML. */
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** Reads and parses a file as parseText does; null when it cannot be read. */
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

    /** The reader limits for preset and pack-description files. */
    static SafeXmlReader::Limits getFileLimits() noexcept;

    /** Reads a whole stream of at most maxFileSize bytes as text; false when larger, unreadable
        or not valid text (SafeText). */
    static bool readLimitedText (juce::InputStream& stream, juce::String& text);

    //==============================================================================
    /** A copy of baseState with the values of the preset document applied. Values
        that are not finite numbers are ignored, the others clamped to their
        parameter's range; keys naming no parameter are ignored. Without a document
        (null) the copy is returned unchanged. */
    virtual PresetData readPreset (juce::ValueTree baseState, const juce::XmlElement* document,
                                   const ParameterList* parameters) const;

    /** Builds the preset file's element tree: "plist" / "dict" with the categories
        (lower case) and one key/real pair per child of the state, in its order. */
    virtual std::unique_ptr<juce::XmlElement> writePreset (const juce::ValueTree& state,
                                                           const ParameterList* parameters,
                                                           const std::vector<juce::String>& categories) const;

    /** Hook: called with the dict before the parameter pairs are added. Does nothing. */
    virtual void addExtraPresetEntries (juce::XmlElement& dict) const;

    /** Reads a pack description; the default record (type 3) when there is no document. */
    virtual PackInfo readPackInfo (const juce::XmlElement* document) const;

    /** Hook: called while the processor saves its state. Does nothing. */
    virtual void addExtraState (juce::ValueTree& state) const;

    /** Hook: called while the processor restores its state. Does nothing. */
    virtual void restoreExtraState (const juce::XmlElement& stateXml) const;

    //==============================================================================
    /** The categories (lower case) of a parsed preset document. */
    std::vector<juce::String> readCategories (const juce::XmlElement* document) const;

    /** The categories (lower case) found by scanning a preset file line by line: none for a
        missing, unreadable or too large file; nothing (the file is refused) when it is not
        valid text. */
    std::optional<std::vector<juce::String>> readCategoriesFast (const juce::String& path) const;

    //==============================================================================
    /** A value as preset files hold it: single precision, printed like printf "%g". */
    static juce::String formatNumber (double value);

    /** The exact bytes of a preset file for the element writePreset made: XML
        declaration, blank line, two-space indentation, CR LF line ends. */
    static juce::String toFileText (const juce::XmlElement& presetElement);
};
