/*
 * Parses outside XML with expat and builds a juce::XmlElement tree from expat's callbacks. The
 * public functions bound the size, check the whole byte run with SafeText, skip a byte order mark
 * and leading whitespace, then run a new Builder. Builder keeps one frame per open element and
 * attaches each element to its parent only when it closes; the outermost element becomes the root.
 * A rule broken inside a callback sets refused and stops expat, so run fails and no partial tree
 * is returned.
 */
#include "SafeXmlReader.h"
#include "SafeText.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

//==============================================================================
/** Receives expat's events and builds the element tree. */
class SafeXmlReader::Builder
{
public:
    explicit Builder (int maxDepthToUse)
        : maxDepth (maxDepthToUse)
    {
    }

    /** Runs expat over the bytes; false when the text is refused. */
    bool run (const char* data, size_t numBytes)
    {
        // Forcing UTF-8 here overrides any encoding the document declares; the bytes were already
        // checked as UTF-8.
        const auto parser = XML_ParserCreate ("UTF-8");

        if (parser == nullptr)
            return false;

        struct ParserDeleter { XML_Parser p; ~ParserDeleter() { XML_ParserFree (p); } } deleter { parser };

        XML_SetUserData (parser, this);
        XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);
        XML_SetElementHandler (parser, startElement, endElement);
        XML_SetCharacterDataHandler (parser, characterData);
        XML_SetCdataSectionHandler (parser, startCdata, endCdata);
        XML_SetStartDoctypeDeclHandler (parser, startDoctype);
        XML_SetEntityDeclHandler (parser, entityDeclaration);
        // Kept so that refuse can stop the parser from inside a callback, where only userData is
        // at hand.
        currentParser = parser;

        // expat takes an int length per call: feed the text in slices.
        constexpr size_t slice = 1 << 20;
        size_t offset = 0;

        // 2.5 MiB of text goes in three calls (1 MiB, 1 MiB, 0.5 MiB), and only the last is marked
        // final. The loop also ends once a callback has refused the text.
        do
        {
            const auto length = std::min (slice, numBytes - offset);
            const auto isFinal = offset + length == numBytes;

            if (XML_Parse (parser, data + offset, (int) length, isFinal ? 1 : 0) != XML_STATUS_OK)
                return false;

            offset += length;
        }
        while (offset < numBytes && ! refused);

        // root is set only when the outermost element closes, so these checks confirm a complete
        // tree was built.
        return ! refused && stack.empty() && root != nullptr;
    }

    std::unique_ptr<juce::XmlElement> takeRoot()    { return std::move (root); }

private:
    // An open element whose children wait here until it closes; text holds character data not yet
    // made into a text element.
    struct Frame
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
        std::string text;
    };

    // Each element and text callback returns at once once refused is set, so nothing more is added
    // to the tree.
    void refuse()
    {
        refused = true;
        XML_StopParser (currentParser, XML_FALSE);
    }

    static bool isWhitespaceOnly (const std::string& text)
    {
        return text.find_first_not_of (" \t\r\n") == std::string::npos;
    }

    /** The text of a name, value or text run; refuses the document when it is not valid text. */
    juce::String makeText (const char* data, size_t numBytes)
    {
        if (auto text = SafeText::fromBytes (data, numBytes))
            return *text;

        // Callers must check refused before using the empty String returned here.
        refuse();
        return {};
    }

    juce::String makeText (const char* data)
    {
        return makeText (data, std::strlen (data));
    }

    void addTextElement (const std::string& text)
    {
        const auto content = makeText (text.data(), text.size());

        if (! refused)
            stack.back().children.push_back (std::unique_ptr<juce::XmlElement> (
                juce::XmlElement::createTextElement (content)));
    }

    /** Turns the text gathered so far in the innermost element into a text element. */
    void flushText()
    {
        // flushText runs before a child starts, before an element ends and before a CDATA section,
        // so each text run keeps its place. <a>x<b/>y</a> gives text x, element b, text y.
        if (stack.empty())
            return;

        auto& frame = stack.back();

        if (! isWhitespaceOnly (frame.text))
            addTextElement (frame.text);

        frame.text.clear();
    }

    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = *static_cast<Builder*> (userData);

        if (self.refused)
            return;

        // depth counts open elements with the root as 1, so with maxDepth 32 the 33rd nested start
        // is refused.
        if (++self.depth > self.maxDepth)
        {
            self.refuse();
            return;
        }

        self.flushText();

        const auto tagName = self.makeText (name);

        if (self.refused)
            return;

        Frame frame;
        frame.element = std::make_unique<juce::XmlElement> (tagName);

        // expat passes a null-terminated array of name, value pairs. i / 2 is the pair index, so
        // the 257th attribute is refused.
        for (int i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2)
        {
            if (i / 2 >= maxAttributesPerElement)
            {
                self.refuse();
                return;
            }

            const auto attributeName = self.makeText (attributes[i]);
            const auto attributeValue = self.makeText (attributes[i + 1]);

            if (self.refused)
                return;

            frame.element->setAttribute (juce::Identifier (attributeName), attributeValue);
        }

        self.stack.push_back (std::move (frame));
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        auto& self = *static_cast<Builder*> (userData);

        if (self.refused)
            return;

        --self.depth;

        if (self.stack.empty())
            return;

        // Text before the closing tag is added first, and it can be refused as invalid text, hence
        // the check.
        self.flushText();

        if (self.refused)
            return;

        auto frame = std::move (self.stack.back());
        self.stack.pop_back();

        // Prepending from the back keeps the order and costs nothing per child.
        for (auto it = frame.children.rbegin(); it != frame.children.rend(); ++it)
            frame.element->prependChildElement (it->release());

        if (self.stack.empty())
            self.root = std::move (frame.element);
        else
            self.stack.back().children.push_back (std::move (frame.element));
    }

    // expat may deliver one text run in several calls, so the pieces are appended. Text outside
    // the root element is dropped.
    static void XMLCALL characterData (void* userData, const XML_Char* text, int length)
    {
        auto& self = *static_cast<Builder*> (userData);

        if (self.refused || self.stack.empty() || length <= 0)
            return;

        if (self.inCdata)
            self.cdata.append (text, (size_t) length);
        else
            self.stack.back().text.append (text, (size_t) length);
    }

    static void XMLCALL startCdata (void* userData)
    {
        auto& self = *static_cast<Builder*> (userData);

        if (self.refused)
            return;

        // Pending text becomes its own element first, so the CDATA section follows it as a
        // separate text element; an empty section still gives an empty one.
        self.flushText();
        self.inCdata = true;
        self.cdata.clear();
    }

    static void XMLCALL endCdata (void* userData)
    {
        auto& self = *static_cast<Builder*> (userData);

        if (self.refused || self.stack.empty())
            return;

        self.inCdata = false;
        self.addTextElement (self.cdata);
        self.cdata.clear();
    }

    static void XMLCALL startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        // Any document type declaration is refused, which keeps out its internal entity
        // definitions too.
        static_cast<Builder*> (userData)->refuse();
    }

    static void XMLCALL entityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int,
                                           const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<Builder*> (userData)->refuse();
    }

    /** More attributes than any of the product's files use by far; it keeps adding them linear. */
    static constexpr int maxAttributesPerElement = 256;

    const int maxDepth;
    XML_Parser currentParser = nullptr;
    bool refused = false, inCdata = false;
    int depth = 0;
    std::vector<Frame> stack;
    std::string cdata;
    std::unique_ptr<juce::XmlElement> root;
};

//==============================================================================
namespace
{
    /** Skips a byte order mark and leading whitespace, which expat would refuse before a declaration. */
    void skipLeadingBytes (const char*& data, size_t& numBytes)
    {
        if (numBytes >= 3 && (unsigned char) data[0] == 0xef && (unsigned char) data[1] == 0xbb
             && (unsigned char) data[2] == 0xbf)
        {
            data += 3;
            numBytes -= 3;
        }

        while (numBytes > 0 && (*data == ' ' || *data == '\t' || *data == '\r' || *data == '\n'))
        {
            ++data;
            --numBytes;
        }
    }
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::parse (const void* utf8, size_t numBytes, const Limits& limits)
{
    // These checks run on the whole input before anything is skipped, so maxBytes also counts the
    // byte order mark and whitespace.
    if (utf8 == nullptr || numBytes == 0 || (juce::int64) numBytes > limits.maxBytes
         || ! SafeText::isValidUtf8 (utf8, numBytes))
        return {};

    auto data = static_cast<const char*> (utf8);
    skipLeadingBytes (data, numBytes);

    if (numBytes == 0)
        return {};

    Builder builder (limits.maxDepth);

    if (! builder.run (data, numBytes))
        return {};

    return builder.takeRoot();
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::parse (const juce::String& text, const Limits& limits)
{
    const auto numBytes = text.getNumBytesAsUTF8();

    if ((juce::int64) numBytes > limits.maxBytes)
        return {};

    return parse (text.toRawUTF8(), numBytes, limits);
}

bool SafeXmlReader::readLimited (juce::InputStream& stream, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    juce::MemoryOutputStream output (bytes, false);
    char buffer[8192];

    for (;;)
    {
        const auto numRead = stream.read (buffer, (int) sizeof (buffer));

        if (numRead < 0)
            return false;

        if (numRead == 0)
            break;

        // Checked before each write, so the data written never exceeds maxBytes and a stream of
        // exactly maxBytes passes. With maxBytes 10000, after 8192 bytes a read of 1808 fits and
        // one of 1809 fails.
        if ((juce::int64) output.getDataSize() + numRead > maxBytes)
            return false;

        output.write (buffer, (size_t) numRead);
    }

    return true;
}

bool SafeXmlReader::readFileLimited (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    // The size check refuses a large file before any read, and readLimited still bounds the read
    // if the file grows meanwhile.
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return false;

    juce::FileInputStream stream (file);
    return ! stream.failedToOpen() && readLimited (stream, maxBytes, bytes);
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::parseFile (const juce::File& file, const Limits& limits)
{
    juce::MemoryBlock bytes;

    if (! readFileLimited (file, limits.maxBytes, bytes))
        return {};

    return parse (bytes.getData(), bytes.getSize(), limits);
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::parseBinaryChunk (const void* data, size_t numBytes, const Limits& limits)
{
    constexpr juce::uint32 magic = 0x21324356;   // "VC2!"

    // At least one text byte must follow the 4-byte magic and the 4-byte length.
    if (data == nullptr || numBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto declaredLength = (juce::int64) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    // The length is read as an unsigned 32-bit value, so the first test catches only zero.
    if (declaredLength <= 0 || declaredLength > limits.maxBytes)
        return {};

    // A chunk shorter than its declared length parses the bytes it holds, and bytes past that
    // length are ignored. 100 bytes declaring 200 parse 92; declaring 50 they parse 50. A NUL
    // within that length makes the text invalid.
    const auto length = (size_t) juce::jmin ((juce::int64) numBytes - 8, declaredLength);
    return parse (juce::addBytesToPointer (data, 8), length, limits);
}
