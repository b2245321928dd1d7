/*
 * Loads each embedded font face lazily on first request, under a lock, and keeps its typeface and
 * a Font in a four-slot table indexed by face. getTypeface and getFont both go through entryFor;
 * makeFont copies the shared font and resizes the copy.
 */
#include "DesignFonts.h"

#include "BinaryData.h"

JUCE_IMPLEMENT_SINGLETON (DesignFonts)

DesignFonts::DesignFonts() = default;

DesignFonts::~DesignFonts()
{
    // Clears the singleton pointer, so a later getInstance creates a fresh object instead of
    // returning this deleted one.
    clearSingletonInstance();
}

DesignFonts::Entry& DesignFonts::entryFor (Face face)
{
    const juce::ScopedLock sl (lock);
    auto& entry = entries[(int) face];

    // Each slot is filled once; after that its font is never null.
    if (entry.font == nullptr)
    {
        const void* data = nullptr;
        size_t size = 0;

        switch (face)
        {
            case Face::light:      data = BinaryData::Oswald_300Light_ttf;      size = (size_t) BinaryData::Oswald_300Light_ttfSize; break;
            case Face::regular:    data = BinaryData::Oswald_400Regular_ttf;    size = (size_t) BinaryData::Oswald_400Regular_ttfSize; break;
            case Face::bold:       data = BinaryData::Oswald_700Bold_ttf;       size = (size_t) BinaryData::Oswald_700Bold_ttfSize; break;
            case Face::extraLight: data = BinaryData::Oswald_200ExtraLight_ttf; size = (size_t) BinaryData::Oswald_200ExtraLight_ttfSize; break;
        }

        // If loading fails, the slot keeps a null typeface and a default Font, and getTypeface
        // then returns that font's typeface.
        entry.typeface = juce::Typeface::createSystemTypefaceFor (data, size);

        if (entry.typeface != nullptr)
            entry.font = std::make_unique<juce::Font> (entry.typeface);
        else
            entry.font = std::make_unique<juce::Font>();   // JUCE's sans-serif: the editor still draws text
    }

    return entry;
}

juce::Typeface::Ptr DesignFonts::getTypeface (Face face)
{
    auto& entry = entryFor (face);
    return entry.typeface != nullptr ? entry.typeface : entry.font->getTypefacePtr();
}

const juce::Font& DesignFonts::getFont (Face face)
{
    return *entryFor (face).font;
}

juce::Font DesignFonts::makeFont (Face face, float height)
{
    auto font = getInstance()->getFont (face);
    font.setHeight (juce::jlimit (0.1f, 10000.0f, height));
    return font;
}
