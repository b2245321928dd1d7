/*
 * Loads the factory preset property lists from the folder fixed at build time into plain maps of
 * key to number, so that tests can compare them with what the plug-in holds and renders.
 * readFactoryPreset walks the top-level dictionary in file order, filing each value element under
 * the key element that came before it. allFactoryPresets reads every name in factoryFileNames
 * once, on first call, and keeps the results for the rest of the run. A file that cannot be read
 * still yields an entry, with parsed left false and its maps empty.
 */
#include "FactoryPresetFiles.h"

double FactoryPresetFile::get (const juce::String& key) const
{
    // A key missing from the file returns NaN rather than zero, so callers can detect it with
    // std::isfinite and fall back to a default value.
    const auto it = values.find (key);
    return it != values.end() ? it->second : std::numeric_limits<double>::quiet_NaN();
}

juce::File factoryFolder()
{
    return juce::File (KALVOR_FACTORY_DIR);
}

const std::vector<juce::String>& factoryFileNames()
{
    // The file path is built from each string exactly as written. The trailing spaces in "DRUMBUS
    // TECHNO STABILIZE " and "LOW LOCK " and the mixed case in "SOMETHING More" and "Vox Glow"
    // must therefore match the files on disk character for character.
    static const std::vector<juce::String> names {
        "ACOUSTIC MASTER", "BACKSEAT VOICE", "BAD MASTER", "BALANCE TOOL", "BASS BOOST",
        "BASS GET IT SOLID", "BEER TAP", "BROKEN BASS", "BUS DRMACHINE COMPRESSION",
        "BUS DRUM ELECTRONIC PROTEIN", "BUS DRUM MORE IMPACT", "BUS KICK FOCUSED COMPRESSION",
        "BUS STRONG COMPRESSION", "BUS STRONG EXPANSION", "CIDER TAP", "CLEAN LEAD",
        "CLEAN MASTER 1", "CLEAN MASTER 2", "CLUB MIX", "COLORFUL MASTER", "CRUSH FRAME",
        "CTHULHU IS REAL", "DE-ESSER", "DISREPECTFUL 1", "DISREPECTFUL 2", "DISREPECTFUL 3",
        "DISREPECTFUL 4", "DISTORT IT", "DRIVE BASS", "DRIVE SCULPTOR", "DRMACHINE COMPRESSION",
        "DRUM MUTANT", "DRUM SLAM", "DRUM SMILEY COMP-EQ", "DRUMBUS TECHNO FRONTAL",
        "DRUMBUS TECHNO STABILIZE ", "DRUMBUS VEGAN COOKED", "EDM MASTER", "EXPANDER FAST",
        "EXPANDER SLOW", "GENTLE DRUMS", "GENTLE LIFT", "GHOST RIDER", "HARSH LEAD", "HIGH CUT",
        "HIGH LEAD", "HIGHS ENHANCER", "INDIE MASTER MIX", "INIT", "INNER CORE", "KICK 1",
        "KICK 2", "KICK DISTORTION", "LEAD SCREAM", "LIMITER PREPARATION", "LONG BASS",
        "LOW LOCK ", "MAX LOUDNESS", "MID SCULPT", "MORE BASS WITH LESS BASS",
        "MORE BASS WITH LESS TOP", "NOISE GATE", "OTT 1", "OTT 2", "OTT 3", "OTT 4",
        "OVER THE TOP", "PAD MEDIUM FOCUS - SMOOTH TOP", "PARALLEL COMPRESSION", "PHANTOM DUCK",
        "PLAY WITH THE FREQ", "PUMP REACTOR", "PUNCH DRUMS 1", "PUNCH DRUMS 2", "PUNCH DRUMS 3",
        "PUNCH VOICE", "PUNCHY TOM", "PURE LEAD", "RADIO READY POP", "RADIOCORE", "ROCK MASTER",
        "SATURATE-IT", "SHORT BASS", "SIDECHAIN FROM KICK", "SIDECHAIN FROM SNARE",
        "SIDECHAIN FROM VOICE", "SIDECHAIN SUB FROM KICK", "SIDECHAIN TEMPLATE",
        "SIMPLE COMPRESSION", "SIMPLY TOO MUCH", "SINGLE BAND", "SLAMMED DRUMS", "SMOOTHER",
        "SMOOTHER AND MORE PRESENT TOP END", "SNARE 1", "SNARE 2", "SNARE SNAP", "SOFT TOUCH",
        "SOLID BASS", "SOLO LOW", "SOMETHING More", "STABBY", "SUBKICK EXCLUSIVE",
        "TRANSIENT TAMER", "URBAN GLUE", "VOCAL BOUNCE", "VOCAL SPACE", "VOICE MIX", "Vox Glow",
        "WASHY VOCAL", "WIDEBAND BASS",
    };
    return names;
}

FactoryPresetFile readFactoryPreset (const juce::String& fileName)
{
    FactoryPresetFile preset;
    preset.fileName = fileName;

    // The extension is appended here, so names never carry it.
    const auto file = factoryFolder().getChildFile (fileName + ".mbcprs");
    const auto xml = juce::XmlDocument::parse (file);

    // A parse failure, a root other than plist, or a root with no child element all return the
    // preset with parsed false and nothing read, rather than throwing.
    if (xml == nullptr || ! xml->hasTagName ("plist") || xml->getFirstChildElement() == nullptr)
        return preset;

    preset.parsed = true;
    // Holds the most recent key element. Each following array or real element is interpreted under
    // it.
    juce::String key;

    for (auto* element : xml->getFirstChildElement()->getChildIterator())
    {
        if (element->hasTagName ("key"))
        {
            key = element->getAllSubText();
        }
        else if (element->hasTagName ("array") && key == "Categories")
        {
            for (auto* item : element->getChildIterator())
                preset.categories.push_back (item->getAllSubText());
        }
        else if (element->hasTagName ("real"))
        {
            const auto text = element->getAllSubText();
            preset.keys.push_back (key);
            // The raw text is kept next to the parsed double so that a test can compare the exact
            // written form, not just the number.
            preset.texts[key] = text;
            preset.values[key] = text.getDoubleValue();
        }
    }

    return preset;
}

const std::vector<FactoryPresetFile>& allFactoryPresets()
{
    // A function-local static filled by an immediately invoked lambda. Every file is read once, on
    // first use, with thread-safe initialisation, in the order of factoryFileNames.
    static const std::vector<FactoryPresetFile> presets = []
    {
        std::vector<FactoryPresetFile> all;

        for (const auto& name : factoryFileNames())
            all.push_back (readFactoryPreset (name));

        return all;
    }();
    return presets;
}
