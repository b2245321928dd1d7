#pragma once

// Test signals shared by the engine tests and benchmarks.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

/** n samples of uniform white noise in [-1, 1); the same seed gives the same samples. */
inline std::vector<float> noise (std::size_t n, unsigned seed = 1)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> d (-1.0f, 1.0f);
    std::vector<float> v (n);

    for (auto& x : v)
        x = d (rng);

    return v;
}

/** n samples of white noise in [-0.5, 0.5) from a linear congruential generator:
    cheap, and the same on every platform and standard library. */
inline std::vector<float> halfScaleNoise (std::size_t n, std::uint32_t seed)
{
    std::vector<float> v (n);

    for (auto& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        x = ((float) (seed >> 8) / 16777216.0f - 0.5f);
    }

    return v;
}

//==============================================================================
/** Programme material, as a producer would feed a preset: one bar at 120 BPM
    (two seconds) of a drum loop, a vocal-like line, a bass line keyed by the
    loop's kick, and pink noise whose level swings. Mono, deterministic, built
    from the project's own generators only.

    Levels (sample rate 44100 Hz):
    - drumLoop: about -21 dBFS RMS, peak -2.6 dBFS;
    - vocalLine: -20 dBFS RMS, peak about -1.5 dBFS, sibilants, two pauses over a
      -62 dBFS room floor;
    - bassLine: -14 dBFS RMS, peak about -1.5 dBFS; kickTrack is the loop's kick
      alone, the key for the bass through an external sidechain;
    - swingingPinkNoise: pink noise swinging +-12 dB once a second, peak -1.5 dBFS.
*/
namespace ProgrammeSignals
{
    using Signal = std::vector<float>;

    constexpr double barSeconds = 2.0;

    /** Hit times (s) within the bar. */
    inline const std::vector<double>& kickTimes()  { static const std::vector<double> t { 0.0, 0.75, 1.0 }; return t; }
    inline const std::vector<double>& snareTimes() { static const std::vector<double> t { 0.5, 1.5 }; return t; }

    /** Phrases and pauses of the vocal line, as [start, end) in seconds. */
    struct Span { double start, end; };
    inline const std::vector<Span>& vocalPhrases() { static const std::vector<Span> p { { 0.05, 0.8 }, { 1.15, 1.7 } }; return p; }
    inline const std::vector<Span>& vocalPauses()  { static const std::vector<Span> p { { 0.8, 1.15 }, { 1.7, 2.0 } }; return p; }

    namespace Detail
    {
        constexpr double twoPi = 6.283185307179586;

        /** Uniform noise in [-1, 1) from a linear congruential generator. */
        struct Noise
        {
            std::uint32_t state;
            float next() noexcept
            {
                state = state * 1664525u + 1013904223u;
                return (float) (state >> 8) / 8388608.0f - 1.0f;
            }
        };

        /** Pink noise: white noise through a fixed sum of first-order low-passes. */
        struct PinkNoise
        {
            Noise white;
            double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
            float next() noexcept
            {
                const double w = white.next();
                b0 = 0.99886 * b0 + w * 0.0555179;
                b1 = 0.99332 * b1 + w * 0.0750759;
                b2 = 0.96900 * b2 + w * 0.1538520;
                b3 = 0.86650 * b3 + w * 0.3104856;
                b4 = 0.55000 * b4 + w * 0.5329522;
                b5 = -0.7616 * b5 - w * 0.0168980;
                const double pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
                b6 = w * 0.115926;
                return (float) (pink * 0.11);
            }
        };

        /** A second-order high-pass (RBJ, Q 0.707). */
        struct HighPass
        {
            double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
            HighPass (double frequency, double sampleRate)
            {
                const double w = twoPi * frequency / sampleRate, alpha = std::sin (w) / (2.0 * 0.7071), c = std::cos (w);
                const double a0 = 1.0 + alpha;
                b0 = (1.0 + c) / 2.0 / a0;
                b1 = -(1.0 + c) / a0;
                b2 = b0;
                a1 = -2.0 * c / a0;
                a2 = (1.0 - alpha) / a0;
            }
            double process (double x) noexcept
            {
                const double y = b0 * x + z1;
                z1 = b1 * x - a1 * y + z2;
                z2 = b2 * x - a2 * y;
                return y;
            }
        };

        inline int samplesFor (double seconds, double sampleRate) { return (int) std::lround (seconds * sampleRate); }

        inline double rmsOf (const Signal& s)
        {
            double sum = 0.0;
            for (auto x : s)
                sum += (double) x * x;
            return s.empty() ? 0.0 : std::sqrt (sum / (double) s.size());
        }

        inline double peakOf (const Signal& s)
        {
            double peak = 0.0;
            for (auto x : s)
                peak = std::max (peak, (double) std::abs (x));
            return peak;
        }

        inline void scale (Signal& s, double factor)
        {
            for (auto& x : s)
                x = (float) (x * factor);
        }

        inline double gainFor (double db) { return std::pow (10.0, db / 20.0); }

        inline void addKick (Signal& s, double sampleRate, double time, double amplitude)
        {
            const int start = samplesFor (time, sampleRate);
            Noise click { 0xbadc0deu + (std::uint32_t) start };
            double phase = 0.0;
            for (int i = 0; start + i < (int) s.size() && i < samplesFor (0.4, sampleRate); ++i)
            {
                const double t = i / sampleRate;
                phase += twoPi * (48.0 + 110.0 * std::exp (-t / 0.025)) / sampleRate;
                double v = amplitude * std::exp (-t / 0.07) * std::sin (phase);
                if (t < 0.004)
                    v += 0.3 * amplitude * click.next() * (1.0 - t / 0.004);
                s[(size_t) (start + i)] += (float) v;
            }
        }

        inline void addSnare (Signal& s, double sampleRate, double time, double amplitude)
        {
            const int start = samplesFor (time, sampleRate);
            Noise noise { 0x5eedu + (std::uint32_t) start };
            HighPass brightness (900.0, sampleRate);
            for (int i = 0; start + i < (int) s.size() && i < samplesFor (0.3, sampleRate); ++i)
            {
                const double t = i / sampleRate;
                const double v = amplitude * (0.75 * brightness.process (noise.next()) * std::exp (-t / 0.045)
                                              + 0.45 * std::sin (twoPi * 185.0 * t) * std::exp (-t / 0.07));
                s[(size_t) (start + i)] += (float) v;
            }
        }

        inline void addHat (Signal& s, double sampleRate, double time, double amplitude)
        {
            const int start = samplesFor (time, sampleRate);
            Noise noise { 0x4a7u + (std::uint32_t) start };
            HighPass air (7000.0, sampleRate);
            for (int i = 0; start + i < (int) s.size() && i < samplesFor (0.08, sampleRate); ++i)
            {
                const double t = i / sampleRate;
                s[(size_t) (start + i)] += (float) (amplitude * air.process (noise.next()) * std::exp (-t / 0.018));
            }
        }

        /** The loop's kicks alone, before the loop's level is set. */
        inline Signal rawKicks (double sampleRate)
        {
            Signal s ((size_t) samplesFor (barSeconds, sampleRate), 0.0f);
            for (auto t : kickTimes())
                addKick (s, sampleRate, t, 0.8);
            return s;
        }

        inline Signal rawDrums (double sampleRate)
        {
            auto s = rawKicks (sampleRate);
            for (auto t : snareTimes())
                addSnare (s, sampleRate, t, 0.9);
            for (int h = 0; h < 16; ++h)
                addHat (s, sampleRate, 0.125 * h, h % 2 == 0 ? 0.35 : 0.22);
            return s;
        }

        /** Scale that brings the raw loop's peak to -2.6 dBFS. */
        inline double drumScale (double sampleRate)
        {
            return gainFor (-2.6) / peakOf (rawDrums (sampleRate));
        }
    }

    /** One bar of a drum loop: kick, snare, eighth-note hats. */
    inline Signal drumLoop (double sampleRate = 44100.0)
    {
        auto s = Detail::rawDrums (sampleRate);
        Detail::scale (s, Detail::drumScale (sampleRate));
        return s;
    }

    /** The drum loop's kick alone, at its level in the loop. */
    inline Signal kickTrack (double sampleRate = 44100.0)
    {
        auto s = Detail::rawKicks (sampleRate);
        Detail::scale (s, Detail::drumScale (sampleRate));
        return s;
    }

    /** A sung line: voiced syllables with formants and vibrato, "s" sounds before two
        of them, and a room floor that carries on through the pauses. */
    inline Signal vocalLine (double sampleRate = 44100.0)
    {
        using namespace Detail;
        const auto n = (size_t) samplesFor (barSeconds, sampleRate);
        Signal voice (n, 0.0f);

        struct Syllable { double start, end, pitch, accent; bool sibilant; };
        const Syllable syllables[] {
            { 0.05, 0.27, 220.0, 0.8, true }, { 0.27, 0.5, 247.0, 1.6, false }, { 0.5, 0.8, 196.0, 0.8, false },
            { 1.15, 1.38, 262.0, 1.0, true }, { 1.38, 1.7, 220.0, 0.7, false },
        };

        Noise breath { 0x701cu };
        for (const auto& syllable : syllables)
        {
            const int a = samplesFor (syllable.start, sampleRate), b = samplesFor (syllable.end, sampleRate);
            const double length = syllable.end - syllable.start;
            const double voicedFrom = syllable.sibilant ? 0.07 : 0.0;
            double phase = 0.0;
            HighPass hiss (4500.0, sampleRate), hiss2 (4500.0, sampleRate);
            for (int i = a; i < b && i < (int) n; ++i)
            {
                const double t = (i - a) / sampleRate;
                double v = 0.0;
                if (t >= voicedFrom)
                {
                    const double local = t - voicedFrom, span = length - voicedFrom;
                    const double envelope = std::min ({ 1.0, local / 0.02, (span - local) / 0.04 })
                                            * (0.6 + 0.4 * std::cos (twoPi * local / span - 3.14159)) * syllable.accent;
                    const double f0 = syllable.pitch * (1.0 + 0.012 * std::sin (twoPi * 5.5 * local));
                    phase += twoPi * f0 / sampleRate;
                    for (int h = 1; h * f0 < 5000.0; ++h)
                    {
                        const double f = h * f0;
                        const double formants = 0.15 + std::exp (-std::pow ((f - 650.0) / 180.0, 2.0))
                                                + 0.6 * std::exp (-std::pow ((f - 1150.0) / 220.0, 2.0))
                                                + 0.25 * std::exp (-std::pow ((f - 2700.0) / 350.0, 2.0));
                        v += formants / std::sqrt ((double) h) * std::sin (h * phase);
                    }
                    v *= envelope;
                }
                if (syllable.sibilant && t < 0.1)
                {
                    const double envelope = std::min ({ 1.0, t / 0.015, (0.1 - t) / 0.02 });
                    v += 2.8 * envelope * hiss2.process (hiss.process (breath.next()));
                }
                voice[(size_t) i] += (float) v;
            }
        }

        // The voice sets the level (-20 dBFS RMS over the bar, room included), the room stays at -62 dBFS.
        Signal room (n);
        PinkNoise pink { { 0x600du } };
        for (auto& x : room)
            x = pink.next();
        scale (room, gainFor (-62.0) / rmsOf (room));

        const double roomPower = std::pow (rmsOf (room), 2.0);
        const double voicePower = std::max (std::pow (gainFor (-20.0), 2.0) - roomPower, 1.0e-12);
        scale (voice, std::sqrt (voicePower) / rmsOf (voice));

        for (size_t i = 0; i < n; ++i)
            voice[i] += room[i];
        return voice;
    }

    /** Eighth-note bass: plucked notes rich in harmonics, at -14 dBFS RMS. */
    inline Signal bassLine (double sampleRate = 44100.0)
    {
        using namespace Detail;
        const auto n = (size_t) samplesFor (barSeconds, sampleRate);
        Signal s (n, 0.0f);
        const double notes[] { 41.2, 41.2, 49.0, 41.2, 55.0, 55.0, 49.0, 36.7 };
        for (int k = 0; k < 8; ++k)
        {
            const int a = samplesFor (0.25 * k, sampleRate), b = samplesFor (0.25 * (k + 1), sampleRate);
            for (int i = a; i < b; ++i)
            {
                const double t = (i - a) / sampleRate;
                const double envelope = std::min ({ 1.0, t / 0.004, (0.25 - t) / 0.01 }) * (0.3 + 0.7 * std::exp (-t / 0.06));
                double v = 0.0;
                for (int h = 1; h <= 10; ++h)
                    v += std::sin (twoPi * notes[k] * h * t) / std::pow ((double) h, 0.75);
                s[(size_t) i] = (float) (envelope * v);
            }
        }
        scale (s, gainFor (-14.0) / rmsOf (s));
        return s;
    }

    /** Pink noise whose level swings +-12 dB around its middle, one swing a second. */
    inline Signal swingingPinkNoise (double sampleRate = 44100.0)
    {
        using namespace Detail;
        Signal s ((size_t) samplesFor (barSeconds, sampleRate));
        PinkNoise pink { { 0xfeedu } };
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = (float) (pink.next() * gainFor (12.0 * std::sin (twoPi * (double) i / sampleRate)));
        scale (s, gainFor (-1.5) / peakOf (s));
        return s;
    }
}
