#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/**
    Opens a WAV file given on the command line for reading its audio only.

    JUCE's WAV reader turns the text chunks of a file (broadcast extension, INFO lists,
    cue labels, XML chunks) into juce::Strings unchecked. The host needs none of them: the
    file's chunks are read here and the reader is given a copy holding only those that
    describe and carry the audio ("fmt ", "ds64", "fact", "data").
*/
struct WavInput
{
    /** Largest file read (a 30-minute stereo render in 32-bit float at 96 kHz). */
    static constexpr juce::int64 maxFileBytes = (juce::int64) 96000 * 60 * 30 * 2 * 4 + 1024 * 1024;

    /** A reader of the file's audio; null with a reason when the file is not a readable WAV file. */
    static std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file, juce::String& error);
};
