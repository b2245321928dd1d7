#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/**
    Loads an audio file dropped on the sample view. The view opens the reader;
    the handler decides whether it can use it and takes the data from it. The
    reader stays owned by the view and is deleted after the call returns, so a
    handler reads what it needs inside load().
*/
class SampleFileDropHandler
{
public:
    virtual ~SampleFileDropHandler() = default;

    virtual bool canLoad (juce::AudioFormatReader* reader) = 0;
    virtual void load (juce::AudioFormatReader* reader) = 0;
};
