#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_events/juce_events.h>

/**
    The embedded Oswald typefaces, parsed once on first use and shared.

    The object is a JUCE DeletedAtShutdown singleton, so the typefaces are
    released while JUCE shuts down (never after it, as a function-local static
    would be). Creation is guarded; the fonts are read on the message thread.
*/
class DesignFonts : private juce::DeletedAtShutdown
{
public:
    enum class Face { light, regular, bold, extraLight };

    ~DesignFonts() override;

    /** The typeface of a face (never null: an unreadable resource falls back to JUCE's sans-serif). */
    juce::Typeface::Ptr getTypeface (Face face);

    /** The shared font of a face at JUCE's default height (14). */
    const juce::Font& getFont (Face face);

    /** A copy of a face's font at the given height (clamped to 0.1 .. 10000). */
    static juce::Font makeFont (Face face, float height);

    JUCE_DECLARE_SINGLETON (DesignFonts, false)

private:
    DesignFonts();

    struct Entry
    {
        juce::Typeface::Ptr typeface;
        std::unique_ptr<juce::Font> font;
    };

    Entry& entryFor (Face face);

    Entry entries[4];
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (DesignFonts)
};
