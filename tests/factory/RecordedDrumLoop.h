#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/**
    A drum bus as it arrives from a recorded kit, for the presets meant for drums:
    two bars at 120 BPM of the General MIDI rock kit (GMRockKit) that Debian's
    hydrogen-data package installs. Kick on beats 1 and 3 and on the "and" of 3,
    each stroke softer than the one before; snare on 2 and 4; closed hi-hat on every
    eighth, all hats from one sample, so that any difference between them after
    processing is the processing's. The kick carries the loop's peaks, as on most
    recorded drums.

    Mono, at the samples' own rate (44100 Hz), peaking at -3 dBFS, -20.4 dBFS RMS.
    Each one-shot starts at its first sample within 40 dB of its peak, so that hits
    land on the grid within a millisecond.
*/
class RecordedDrumLoop
{
public:
    /** Reads the kit's samples from its folder and mixes the loop. When a sample cannot
        be read, or is not mono at the given rate, the loop is empty and getError() says
        which file and which package provides it. */
    RecordedDrumLoop (const juce::File& kitFolder, double sampleRate);

    bool isValid() const noexcept                   { return error.isEmpty(); }
    const juce::String& getError() const noexcept   { return error; }
    const std::vector<float>& getSignal() const noexcept { return signal; }

    static constexpr int bars = 2;
    static constexpr double barSeconds = 2.0;       // four beats at 120 BPM
    static constexpr double eighthSeconds = 0.25;

    /** Onsets over the whole loop, in seconds. */
    static std::vector<double> kickTimes();
    static std::vector<double> snareTimes();
    static std::vector<double> hatTimes();

private:
    std::vector<float> signal;
    juce::String error;
};
