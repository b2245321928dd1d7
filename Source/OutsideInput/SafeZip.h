#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/**
    Opens ZIP archives from outside (downloaded packs, preset archives) with
    juce::ZipFile only after their entry names were checked.

    juce::ZipFile makes every entry name of the archive's central directory a
    juce::String unchecked, as it opens the archive. So the archive is first read
    here the way juce::ZipFile reads it - the same search for the end record, the same
    walk over the directory - and every name that walk meets must be valid text
    (SafeText); an archive with any other name is not opened at all.
*/
struct SafeZip
{
    /** True when every entry name juce::ZipFile would read from the stream is valid text.
        The stream's position is left anywhere. */
    static bool hasOnlyTextNames (juce::InputStream& archive);

    /** The archive file opened, or null when it cannot be read or a name fails the check. */
    static std::unique_ptr<juce::ZipFile> open (const juce::File& archive);

    /** The archive in the stream opened (the stream must outlive the result), or null
        when a name fails the check. */
    static std::unique_ptr<juce::ZipFile> open (juce::InputStream& archive);
};
