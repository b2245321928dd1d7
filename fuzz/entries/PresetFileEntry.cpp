/*
 * Checks the preset reading path with one input. The bytes are written to a file, parsed into a
 * document, scanned for categories by the fast line scanner, and read as a preset over a default
 * parameter state. Outcome::broken means a checked property failed: the fast scan disagrees with
 * UTF-8 validity for a file within PresetParser::maxFileSize, a document came from invalid text,
 * or a read value is not finite or lies outside its parameter's range. The parameter list, default
 * state and parser are static, so each is made once per process.
 */
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "MultibandCompressorParameterList.h"
#include "PresetParser.h"
#include "SafeText.h"

#include <cmath>

namespace
{
    /** The processor's parameter state with every parameter at its default. */
    juce::ValueTree makeDefaultState (const ParameterList& list)
    {
        juce::ValueTree state ("Parameters");

        for (auto* p : list.ownParameters)
        {
            juce::ValueTree child ("PARAM");
            child.setProperty ("id", juce::String (p->identifier), nullptr);
            child.setProperty ("value", (double) p->defaultValue, nullptr);
            state.appendChild (child, nullptr);
        }

        return state;
    }
}

FuzzEntries::Outcome FuzzEntries::presetFile (const std::uint8_t* data, std::size_t size)
{
    static const MultibandCompressorParameterList parameters;
    static const auto defaultState = makeDefaultState (parameters);
    static const PresetParser parser;

    const auto file = FuzzSupport::scratchFolder().getChildFile ("input.mbcprs");

    if (! FuzzSupport::writeRawFile (file.getFullPathName().toStdString(), data, size))
        return Outcome::broken;

    const auto document = PresetParser::parseFile (file);
    const auto categories = parser.readCategoriesFast (file.getFullPathName());

    // The line scanner refuses exactly the files that are not valid text (within the size limit).
    const auto isText = SafeText::isValidUtf8 (data, size);

    if ((juce::int64) size <= PresetParser::maxFileSize && categories.has_value() != isText)
        return Outcome::broken;

    if (document != nullptr && ! isText)
        return Outcome::broken;

    const auto preset = parser.readPreset (defaultState, document.get(), &parameters);

    // Values from a file are always finite and inside their parameter's range.
    for (const auto& child : preset.state)
    {
        const auto value = (double) child.getProperty ("value");

        if (! std::isfinite (value))
            return Outcome::broken;

        // Properties whose id names no known parameter are only checked for being finite.
        if (const auto* p = parameters.findParameter (child.getProperty ("id").toString().toStdString()))
            if (value < p->minimum || value > p->maximum)
                return Outcome::broken;
    }

    // Their results are not checked: these calls run the document, which is null when parsing
    // refused, through the remaining readers.
    parser.readCategories (document.get());
    parser.readPackInfo (document.get());

    return document != nullptr ? Outcome::accepted : Outcome::refused;
}
