/*
 * Mixes a two-bar drum loop from WAV one-shots found in a kit folder and exposes the onset times
 * the tests check it against. The three hit tables give, per bar, each drum's time, sample name
 * and bus gain; the constructor reads each named sample once through readOneShot, adds it at every
 * bar's offset, then scales the sum to a fixed peak. The onset getters expand the same tables with
 * overAllBars, so the mix and the expected times come from one source.
 */
#include "RecordedDrumLoop.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
    using Signal = std::vector<float>;

    constexpr auto packageName = "hydrogen-data";

    // Hits within a bar (s) and the samples that play them.
    struct Hit
    {
        double time;
        const char* sample;
        float gain;     // the drum's fader on the bus, before the loop is brought to its peak
    };

    // A beat is two eighths, 0.5 s, so beats 1 to 4 fall at 0, 0.5, 1.0 and 1.5 s within a bar.
    constexpr double beat = 2.0 * RecordedDrumLoop::eighthSeconds;

    const std::vector<Hit>& kicks()
    {
        // The third kick lands an eighth after beat 3: 2 × 0.5 + 0.25 = 1.25 s.
        static const std::vector<Hit> hits { { 0.0, "Kick-Hard", 1.0f }, { 2 * beat, "Kick-Med", 1.0f },
                                             { 2 * beat + RecordedDrumLoop::eighthSeconds, "Kick-Soft", 1.0f } };
        return hits;
    }

    const std::vector<Hit>& snares()
    {
        static const std::vector<Hit> hits { { beat, "Snare-Hard", 0.6f }, { 3 * beat, "Snare-Hard", 0.6f } };
        return hits;
    }

    const std::vector<Hit>& hats()
    {
        static const std::vector<Hit> hits = []
        {
            std::vector<Hit> h;
            for (int eighth = 0; eighth < 8; ++eighth)
                h.push_back ({ eighth * RecordedDrumLoop::eighthSeconds, "HatClosed-Med", 0.4f });
            return h;
        }();
        return hits;
    }

    // Repeats a bar's hits once per bar and sorts them; for the kicks this gives 0, 1.0, 1.25,
    // 2.0, 3.0, 3.25 s.
    std::vector<double> overAllBars (const std::vector<Hit>& hits)
    {
        std::vector<double> times;
        for (int bar = 0; bar < RecordedDrumLoop::bars; ++bar)
            for (const auto& hit : hits)
                times.push_back (bar * RecordedDrumLoop::barSeconds + hit.time);
        std::sort (times.begin(), times.end());
        return times;
    }

    float largestMagnitude (const Signal& s)
    {
        float peak = 0.0f;
        for (auto x : s)
            peak = std::max (peak, std::abs (x));
        return peak;
    }

    /** A one-shot from its first sample within 40 dB of its peak; empty with `error` set when
        the file cannot be read as mono audio at `sampleRate`. */
    Signal readOneShot (const juce::File& file, double sampleRate, juce::String& error)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader;
        if (auto stream = file.createInputStream())
            reader.reset (wav.createReaderFor (stream.release(), true));

        if (reader == nullptr)
        {
            error = "cannot read the drum sample " + file.getFullPathName() + ": install Debian's "
                    + packageName + " package (apt-get install " + packageName + ")";
            return {};
        }

        // Two seconds at 48 kHz, i.e. 96000 samples, caps the length of any accepted one-shot.
        constexpr juce::int64 longest = 2 * 48000;
        if (reader->numChannels != 1 || ! juce::approximatelyEqual (reader->sampleRate, sampleRate)
            || reader->lengthInSamples <= 0 || reader->lengthInSamples > longest)
        {
            error = file.getFullPathName() + " is not the mono " + juce::String (sampleRate, 0)
                    + " Hz one-shot of " + packageName + " that the loop is built from";
            return {};
        }

        const auto length = (int) reader->lengthInSamples;
        juce::AudioBuffer<float> buffer (1, length);
        reader->read (&buffer, 0, length, 0, true, false);

        Signal samples (buffer.getReadPointer (0), buffer.getReadPointer (0) + length);
        // A threshold of 0.01 of the peak is -40 dB, so leading samples quieter than that are
        // dropped and the one-shot starts at its audible onset.
        const auto threshold = 0.01f * largestMagnitude (samples);
        const auto onset = std::find_if (samples.begin(), samples.end(), [threshold] (float x) { return std::abs (x) >= threshold; });
        samples.erase (samples.begin(), onset);
        return samples;
    }
}

RecordedDrumLoop::RecordedDrumLoop (const juce::File& kitFolder, double sampleRate)
{
    // Two bars of 2.0 s at 44100 Hz give 176400 zeroed samples.
    signal.assign ((size_t) std::lround (bars * barSeconds * sampleRate), 0.0f);

    // Caches each decoded one-shot by name, so a sample shared by several hits, such as the snare
    // or the hat, is read only once.
    std::map<juce::String, Signal> oneShots;

    for (const auto* hits : { &kicks(), &snares(), &hats() })
    {
        for (const auto& hit : *hits)
        {
            auto& oneShot = oneShots[hit.sample];
            // A missing map entry comes back empty and triggers the read; readOneShot writes into
            // `error` only on failure.
            if (oneShot.empty())
                oneShot = readOneShot (kitFolder.getChildFile (juce::String (hit.sample) + ".wav"), sampleRate, error);

            // Any failed read leaves the loop empty and stops at once, so no partial mix survives.
            if (! isValid())
            {
                signal.clear();
                return;
            }

            for (int bar = 0; bar < bars; ++bar)
            {
                // Rounds to the nearest sample; the second bar's last snare, for example, starts
                // at (2.0 + 1.5) × 44100 = 154350.
                const auto start = (size_t) std::lround ((bar * barSeconds + hit.time) * sampleRate);
                // Tails that run past the end are cut off rather than wrapped.
                for (size_t i = 0; i < oneShot.size() && start + i < signal.size(); ++i)
                    signal[start + i] += hit.gain * oneShot[i];
            }
        }
    }

    // -3 dB is about 0.708 of full scale, divided by the mix's own peak so the loudest sample ends
    // there.
    const auto scale = juce::Decibels::decibelsToGain (-3.0f) / largestMagnitude (signal);
    for (auto& x : signal)
        x *= scale;
}

std::vector<double> RecordedDrumLoop::kickTimes()  { return overAllBars (kicks()); }
std::vector<double> RecordedDrumLoop::snareTimes() { return overAllBars (snares()); }
std::vector<double> RecordedDrumLoop::hatTimes()   { return overAllBars (hats()); }
