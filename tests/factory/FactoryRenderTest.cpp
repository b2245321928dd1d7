// Every factory preset rendered through the kernel with short synthetic test
// signals and with programme material: each must do what its name promises,
// stay finite and bounded, keep its loudness and peaks in bounds, and sound
// different from every other preset.

#include "FactoryPresetFiles.h"
#include "RecordedDrumLoop.h"
#include "TestSignals.h"

#include "MultibandCompressorDSPKernel.h"
#include "MultibandCompressorParameterList.h"
#include "Parameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

namespace
{
    using List = MultibandCompressorParameterList;
    using Signal = std::vector<float>;

    // Every test signal, analysis filter and kernel runs at this rate. For example, samples (0.05)
    // gives 2205.
    constexpr double sampleRate = 44100.0;
    constexpr double twoPi = 6.283185307179586;

    // Rounds to the nearest sample, half away from zero. For example, 0.005 s is 220.5 samples and
    // becomes 221.
    int samples (double seconds) { return (int) std::lround (seconds * sampleRate); }

    // Floors the magnitude at 1e-9, so silence reads -180 dB instead of -infinity. This keeps
    // level differences between renderings finite.
    double toDb (double x) { return 20.0 * std::log10 (std::max (x, 1.0e-9)); }

    //==============================================================================
    // Test signals

    struct Noise
    {
        // A fixed nonzero seed makes the noise identical on every run. The xorshift step maps zero
        // to zero, so a seed of zero would give silence.
        uint32_t state = 0x12345678u;
        float next()
        {
            // A 32-bit xorshift step with shifts 13, 17 and 5.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // Dividing by 2^31 maps the state onto (0, 2), and subtracting one centres it on [-1,
            // 1).
            return (float) ((double) state / 2147483648.0 - 1.0);
        }
    };

    /** A plain biquad (RBJ) used to analyse and shape test signals. */
    struct TestBiquad
    {
        // The coefficients are stored already divided by a0. z1 and z2 are the two state variables
        // of the transposed direct form II structure used by process.
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

        // Builds a second-order low- or high-pass section. At the default q of 1/sqrt(2), each
        // section is 3 dB down at its corner frequency. b2 equals b0 for both types.
        static TestBiquad make (bool highPass, double frequency, double q = 0.7071)
        {
            TestBiquad f;
            // The angular frequency per sample. For example, 1000 Hz at 44.1 kHz gives about
            // 0.1425 rad.
            const auto w = twoPi * frequency / sampleRate;
            const auto alpha = std::sin (w) / (2.0 * q);
            const auto c = std::cos (w);
            const auto a0 = 1.0 + alpha;
            f.b0 = (highPass ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0) / a0;
            f.b1 = (highPass ? -(1.0 + c) : 1.0 - c) / a0;
            f.b2 = f.b0;
            f.a1 = -2.0 * c / a0;
            f.a2 = (1.0 - alpha) / a0;
            return f;
        }

        // The output depends only on the current input and z1. Both states are then updated from
        // the new input and output, which is why they are assigned in this order.
        double process (double x)
        {
            const auto y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };

    /** The signal through `stages` identical high- or low-pass sections. */
    Signal filtered (const Signal& in, bool highPass, double frequency, int stages = 4)
    {
        // Each stage starts from zeroed state. Every stage adds 12 dB per octave, so the default
        // four stages give 48 dB per octave and put the corner 12 dB down. Two stages give 24 dB
        // per octave and put the corner 6 dB down.
        Signal out (in);
        for (int s = 0; s < stages; ++s)
        {
            auto f = TestBiquad::make (highPass, frequency);
            for (auto& x : out)
                x = (float) f.process (x);
        }
        return out;
    }

    // Adds to the signal rather than overwriting it, so hits can overlap. The pitch glides from
    // 150 Hz towards 50 Hz with a 30 ms time constant, and the level decays with 120 ms. Each hit
    // lasts at most 0.3 s and is cut off at the end of s.
    void addKick (Signal& s, int start, float amplitude, bool click = true)
    {
        // Seeding from the start sample gives each kick a different click that still repeats on
        // every run.
        Noise noise { 0xbadc0deu + (uint32_t) start };
        double phase = 0.0;
        for (int i = 0; start + i < (int) s.size() && i < samples (0.3); ++i)
        {
            const auto t = i / sampleRate;
            const auto frequency = 50.0 + 100.0 * std::exp (-t / 0.03);
            // The phase is accumulated sample by sample, not computed from t, so the sine stays
            // continuous while its frequency glides.
            phase += twoPi * frequency / sampleRate;
            auto v = amplitude * std::exp (-t / 0.12) * std::sin (phase);
            // A noise click at 40 % of the amplitude, fading linearly to zero over the first 5 ms.
            if (click && i < samples (0.005))
                v += 0.4 * amplitude * noise.next() * (1.0 - t / 0.005);
            s[(size_t) (start + i)] += (float) v;
        }
    }

    // Noise decaying with a 60 ms time constant plus a 190 Hz tone decaying with 80 ms, lasting at
    // most 0.25 s.
    void addSnare (Signal& s, int start, float amplitude)
    {
        Noise noise { 0x5eedu + (uint32_t) start };
        for (int i = 0; start + i < (int) s.size() && i < samples (0.25); ++i)
        {
            const auto t = i / sampleRate;
            const auto v = amplitude * (0.6 * noise.next() * std::exp (-t / 0.06)
                                        + 0.5 * std::sin (twoPi * 190.0 * t) * std::exp (-t / 0.08));
            s[(size_t) (start + i)] += (float) v;
        }
    }

    // The first difference of the noise, n minus previous, tilts its spectrum upward like a gentle
    // high-pass. The result decays with 20 ms and lasts at most 80 ms.
    void addHat (Signal& s, int start, float amplitude)
    {
        Noise noise { 0x4a7u + (uint32_t) start };
        float previous = 0.0f;
        for (int i = 0; start + i < (int) s.size() && i < samples (0.08); ++i)
        {
            const auto t = i / sampleRate;
            const auto n = noise.next();
            s[(size_t) (start + i)] += (float) (amplitude * (n - previous) * 0.5 * std::exp (-t / 0.02));
            previous = n;
        }
    }

    /** One second of a drum loop: kicks, snares and hats, peaks around -6 dBFS. */
    Signal drums (float scale)
    {
        // Kicks at 0 and 0.5 s, snares at 0.25 and 0.75 s, and hats every 0.125 s. A scale of 0.25
        // gives the same loop 12 dB quieter, which compressionDepth relies on.
        Signal s ((size_t) samples (1.0), 0.0f);
        for (int k = 0; k < 2; ++k)
        {
            addKick (s, samples (0.5 * k), 0.5f * scale);
            addSnare (s, samples (0.25 + 0.5 * k), 0.4f * scale);
        }
        for (int h = 0; h < 8; ++h)
            addHat (s, samples (0.125 * h), 0.25f * scale);
        return s;
    }

    /** A bass line of three notes with a few harmonics. */
    Signal bassLine()
    {
        // Three notes of 0.25 s each, with harmonics at 1/h amplitude up to the sixth.
        Signal s ((size_t) samples (0.75), 0.0f);
        const double notes[] = { 55.0, 82.5, 110.0 };
        for (size_t i = 0; i < s.size(); ++i)
        {
            const auto t = (double) i / sampleRate;
            // The note index is clamped to 2, so a sample landing exactly on 0.75 s stays on the
            // last note.
            const auto note = std::min<size_t> (2, (size_t) (t / 0.25));
            const auto local = t - 0.25 * (double) note;
            // A 5 ms linear fade in and out of every note, to avoid clicks. For example, 2 ms into
            // a note the envelope is 0.4.
            const auto envelope = std::min ({ 1.0, local / 0.005, (0.25 - local) / 0.005 });
            double v = 0.0;
            for (int h = 1; h <= 6; ++h)
                v += std::sin (twoPi * notes[note] * h * t) / h;
            s[i] = (float) (0.25 * envelope * v);
        }
        return s;
    }

    /** A steady low tone with bursts of sibilant noise above 5 kHz. */
    Signal sibilance()
    {
        // Noise bursts of 50 ms in every 150 ms, high-passed at 5.5 kHz through two sections, then
        // laid over a steady 150 Hz tone at 0.125.
        Signal bursts ((size_t) samples (0.75), 0.0f);
        Noise noise;
        for (size_t i = 0; i < bursts.size(); ++i)
        {
            const auto t = std::fmod ((double) i / sampleRate, 0.15);
            bursts[i] = t < 0.05 ? noise.next() : 0.0f;
        }
        bursts = filtered (bursts, true, 5500.0, 2);
        Signal s (bursts.size());
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = (float) (0.125 * std::sin (twoPi * 150.0 * (double) i / sampleRate)) + 0.7f * bursts[i];
        return s;
    }

    /** Two loud hits, then a quiet tail of tones and noise around -50 dBFS. */
    Signal hitsAndTail()
    {
        // A bed of three tones at 0.002 each plus noise at 0.001, giving roughly -50 dBFS. Hits
        // start at 0.05 s and 0.25 s.
        Signal s ((size_t) samples (1.0), 0.0f);
        Noise noise { 77u };
        for (size_t i = 0; i < s.size(); ++i)
        {
            const auto t = (double) i / sampleRate;
            double v = 0.002 * (std::sin (twoPi * 100.0 * t) + std::sin (twoPi * 1000.0 * t)
                                + std::sin (twoPi * 6000.0 * t)) + 0.001 * noise.next();
            // Each hit decays with a 40 ms time constant. By 0.6 s the second hit is
            // exp(-0.35/0.04), about 76 dB, down, so the 0.6 to 1 s window measures the bed alone.
            for (const auto hit : { 0.05, 0.25 })
                if (t >= hit)
                    v += std::exp (-(t - hit) / 0.04)
                         * (0.25 * noise.next() + 0.25 * std::sin (twoPi * 120.0 * (t - hit)));
            s[i] = (float) v;
        }
        return s;
    }

    Signal sine (double frequency, float amplitude, double seconds)
    {
        Signal s ((size_t) samples (seconds));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = amplitude * (float) std::sin (twoPi * frequency * (double) i / sampleRate);
        return s;
    }

    Signal whiteNoise (double seconds)
    {
        Signal s ((size_t) samples (seconds));
        Noise noise { 99u };
        for (auto& x : s)
            x = 0.2f * noise.next();
        return s;
    }

    /** The external key: kicks at 0.1 s and 0.6 s. */
    Signal kickKey()
    {
        // 1.1 s long, matching keyedMix and the sidechain test tones, so every kick lies inside
        // the rendered span.
        Signal s ((size_t) samples (1.1), 0.0f);
        addKick (s, samples (0.1), 0.5f);
        addKick (s, samples (0.6), 0.5f);
        return s;
    }

    //==============================================================================
    // Measurements

    double rms (const Signal& s, double from, double to)
    {
        // The window is clamped to the signal. An empty or inverted window returns 0, which toDb
        // reports as -180 dB.
        const auto a = std::max (0, samples (from));
        const auto b = std::min ((int) s.size(), samples (to));
        double sum = 0.0;
        for (int i = a; i < b; ++i)
            sum += (double) s[(size_t) i] * s[(size_t) i];
        return b > a ? std::sqrt (sum / (b - a)) : 0.0;
    }

    double rmsDb (const Signal& s, double from, double to) { return toDb (rms (s, from, to)); }

    double peakDb (const Signal& s)
    {
        float peak = 0.0f;
        for (auto x : s)
            peak = std::max (peak, std::abs (x));
        return toDb (peak);
    }

    /** Power of one frequency over [from, to) (Goertzel). */
    double tonePower (const Signal& s, double frequency, double from, double to)
    {
        const auto w = twoPi * frequency / sampleRate;
        const auto coefficient = 2.0 * std::cos (w);
        double s1 = 0.0, s2 = 0.0;
        for (int i = samples (from); i < samples (to) && i < (int) s.size(); ++i)
        {
            const auto s0 = s[(size_t) i] + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    }

    /** Total harmonic distortion of a 220 Hz sine (harmonics 2 to 12), as a fraction. */
    double harmonicDistortion (const Signal& s)
    {
        // 0.25 s holds exactly 55 periods of 220 Hz and a whole number of periods of every
        // harmonic, which keeps leakage between the measured frequencies small. Starting at 0.2 s
        // skips the onset.
        const auto from = 0.2, to = 0.2 + 55.0 / 220.0; // a whole number of periods
        double harmonics = 0.0;
        for (int h = 2; h <= 12; ++h)
            harmonics += tonePower (s, 220.0 * h, from, to);
        // The square root of harmonic power over fundamental power gives an amplitude ratio, so
        // 0.01 means 1 % distortion. The floor keeps a silent output from dividing by zero.
        return std::sqrt (harmonics / std::max (tonePower (s, 220.0, from, to), 1.0e-20));
    }

    //==============================================================================
    // Rendering

    const List& parameterTable()
    {
        // One table is shared by every rendering and test. Only its parameter identifiers, indices
        // and defaults are read.
        static const List list;
        return list;
    }

    /** The preset's values by parameter index. */
    std::map<int32_t, float> presetValues (const FactoryPresetFile& preset)
    {
        std::map<int32_t, float> values;
        for (auto* p : parameterTable().ownParameters)
        {
            const auto v = preset.get (juce::String (p->identifier));
            // A parameter missing from the file comes back NaN and is replaced by its default, so
            // every kernel receives a value for every own parameter.
            values[p->index] = std::isfinite (v) ? (float) v : p->defaultValue;
        }
        return values;
    }

    /** Renders a (mono, sent to both channels) signal through a fresh kernel set to the preset;
        the result is aligned with the input (the kernel's look-ahead latency removed). */
    Signal render (const std::map<int32_t, float>& values, const Signal& input, const Signal* key = nullptr)
    {
        MultibandCompressorDSPKernel kernel;
        kernel.sampleRate = sampleRate;
        kernel.numChannels = 2;
        kernel.smoothingLength = DSPKernel::smoothingLengthFor (sampleRate);

        // All parameters are set at sample offset 0, before prepare() is called.
        for (const auto& [index, value] : values)
            kernel.setParameter (index, value, 0);

        kernel.prepare();

        // The latency is read after prepare(). A negative value is treated as zero.
        const auto latency = std::max (0, (int) kernel.getLatencySamples());
        const auto warmUp = samples (0.05);  // ramps settle on silence before the signal starts
        // Rendering runs latency samples past the input so that the delayed final input sample
        // still reaches the output. For example, with 64 samples of latency and a 44,100-sample
        // input, the total is 2205 + 44,100 + 64 = 46,369.
        const auto total = warmUp + (int) input.size() + latency;

        // The right-hand buffers start empty and are copied from the left ones after these are
        // filled. Both channels therefore carry the same mono signal.
        std::vector<float> inL ((size_t) total, 0.0f), inR, keyL ((size_t) total, 0.0f), keyR, outL ((size_t) total), outR;
        std::copy (input.begin(), input.end(), inL.begin() + warmUp);
        if (key != nullptr)
            std::copy (key->begin(), key->begin() + (long) std::min (key->size(), input.size()), keyL.begin() + warmUp);
        inR = inL;
        keyR = keyL;
        outR = outL;

        // Bus 0 of the inputs is the programme and bus 1 is the sidechain key. There is a single
        // stereo output.
        kernel.inputBuses.resize (2);
        kernel.outputBuses.resize (1);
        for (auto* bus : { &kernel.inputBuses[0], &kernel.inputBuses[1], &kernel.outputBuses[0] })
            bus->numChannels = 2;
        kernel.inputBuses[0].channels[0] = inL.data();
        kernel.inputBuses[0].channels[1] = inR.data();
        kernel.inputBuses[1].channels[0] = keyL.data();
        kernel.inputBuses[1].channels[1] = keyR.data();
        kernel.outputBuses[0].channels[0] = outL.data();
        kernel.outputBuses[0].channels[1] = outR.data();

        constexpr int blockSize = 512;
        // Processes in 512-sample blocks with a shorter last block. For example, a total of 46,369
        // gives 90 full blocks and one block of 289.
        for (int offset = 0; offset < total; offset += blockSize)
            kernel.process ((uint64_t) std::min (blockSize, total - offset), (uint64_t) offset, 0);

        // Dropping the warm-up and the latency lines output sample i up with input sample i. Only
        // the left channel is returned.
        return Signal (outL.begin() + warmUp + latency, outL.begin() + warmUp + latency + (long) input.size());
    }

    //==============================================================================

    struct TestSignals
    {
        // Built once through testSignals(), so every preset is rendered from the same samples.
        Signal drumsLoud = drums (1.0f);
        Signal drumsQuiet = drums (0.25f);
        Signal bass = bassLine();
        Signal sibilant = sibilance();
        Signal tail = hitsAndTail();
        Signal tone = sine (220.0, 0.5f, 0.5);
        Signal noise = whiteNoise (0.5);
        Signal key = kickKey();
        // Three tones at 70 Hz, 900 Hz and 7 kHz, one in each band for any crossovers between
        // them. The signal is 1.1 s long, to run alongside the kick key.
        Signal keyedMix = []
        {
            Signal s ((size_t) samples (1.1));
            for (size_t i = 0; i < s.size(); ++i)
                s[i] = (float) (0.06 * (std::sin (twoPi * 70.0 * (double) i / sampleRate) + std::sin (twoPi * 900.0 * (double) i / sampleRate)
                                        + std::sin (twoPi * 7000.0 * (double) i / sampleRate)));
            return s;
        }();
    };

    const TestSignals& testSignals()
    {
        static const TestSignals signals;
        return signals;
    }

    //==============================================================================
    // Programme material (see ProgrammeSignals and RecordedDrumLoop): what a producer
    // feeds a preset and judges it by, by ear and by meter.

    enum ProgrammeIndex { programmeDrums, programmeVocal, programmeBass, programmeNoise, programmeRecordedDrums, numProgrammes };

    struct Programme
    {
        const char* name;
        Signal input;
        // Points into the owning ProgrammeSet, so it is valid only while that set lives.
        const Signal* key = nullptr;    // external sidechain
    };

    struct ProgrammeSet
    {
        // Declared before items, so it is already built when the bass entry stores its address.
        Signal kick = ProgrammeSignals::kickTrack (sampleRate);
        RecordedDrumLoop recorded { juce::File (KALVOR_DRUM_KIT_DIR), sampleRate };
        std::array<Programme, numProgrammes> items {
            Programme { "drums", ProgrammeSignals::drumLoop (sampleRate) },
            Programme { "vocal", ProgrammeSignals::vocalLine (sampleRate) },
            Programme { "bass", ProgrammeSignals::bassLine (sampleRate), &kick },
            Programme { "noise", ProgrammeSignals::swingingPinkNoise (sampleRate) },
            Programme { "recorded drums", recorded.getSignal() },     // empty when the kit is missing
        };

        ProgrammeSet() = default;
        // A copy's bass entry would still point at the original's kick, so copying is forbidden.
        ProgrammeSet (const ProgrammeSet&) = delete;
    };

    const ProgrammeSet& programmes()
    {
        static const ProgrammeSet set;
        return set;
    }

    // The RMS over the whole signal, from its first to its last sample.
    double wholeRmsDb (const Signal& s) { return rmsDb (s, 0.0, (double) s.size() / sampleRate); }

    /** What one preset does to the test signals. */
    struct Rendering
    {
        juce::String name;
        std::map<int32_t, float> values;
        Signal drumsLoud, drumsQuiet, bass, sibilant, tail, tone, noise, keyed;
        std::array<Signal, numProgrammes> programme;
        // Compares against the category strings exactly as they are stored in the preset file.
        bool inCategory (const char* c) const { return std::find (categoryNames.begin(), categoryNames.end(), c) != categoryNames.end(); }
        std::vector<juce::String> categoryNames;

        double compressionDepth() const
        {
            // The quiet loop is the loud one 12 dB down. An unchanged gap between them gives 0; if
            // the output gap shrinks to 8 dB, the depth is 4 dB.
            return 12.0 - (rmsDb (drumsLoud, 0.0, 1.0) - rmsDb (drumsQuiet, 0.0, 1.0));
        }

        /** How much closer (dB) the quiet tail comes to the hits than in the input. */
        double squeeze() const
        {
            const auto& in = testSignals().tail;
            // The mean gain over the first 50 ms of the two hits.
            const auto hits = 0.5 * (rmsDb (tail, 0.05, 0.1) - rmsDb (in, 0.05, 0.1) + rmsDb (tail, 0.25, 0.3) - rmsDb (in, 0.25, 0.3));
            // The tail's gain minus the hits' gain. For example, a tail lifted by 5 dB with hits
            // lowered by 2 dB gives 7.
            return rmsDb (tail, 0.6, 1.0) - rmsDb (in, 0.6, 1.0) - hits;
        }

        /** A fingerprint of the sound: levels of every rendering, whole and in three regions. */
        std::vector<double> features() const
        {
            // For each of the eight renderings, eight numbers: whole RMS, peak, RMS below 200 Hz,
            // RMS above 4 kHz, and the RMS of each quarter. That makes 64 values in a fixed order.
            std::vector<double> f;
            for (const auto* s : { &drumsLoud, &drumsQuiet, &bass, &sibilant, &tail, &tone, &noise, &keyed })
            {
                const auto duration = (double) s->size() / sampleRate;
                f.push_back (rmsDb (*s, 0.0, duration));
                f.push_back (peakDb (*s));
                f.push_back (rmsDb (filtered (*s, false, 200.0, 2), 0.0, duration));
                f.push_back (rmsDb (filtered (*s, true, 4000.0, 2), 0.0, duration));
                for (int part = 0; part < 4; ++part)
                    f.push_back (rmsDb (*s, duration * part / 4.0, duration * (part + 1) / 4.0));
            }
            return f;
        }
    };

    const std::vector<Rendering>& renderings()
    {
        // Every preset is rendered through eight test signals and every programme, once, on first
        // use. Later tests read this cache instead of rendering again.
        static const std::vector<Rendering> all = []
        {
            const auto& t = testSignals();
            std::vector<Rendering> result;
            for (const auto& preset : allFactoryPresets())
            {
                Rendering r;
                r.name = preset.fileName;
                r.values = presetValues (preset);
                r.categoryNames = preset.categories;
                r.drumsLoud = render (r.values, t.drumsLoud);
                r.drumsQuiet = render (r.values, t.drumsQuiet);
                r.bass = render (r.values, t.bass);
                r.sibilant = render (r.values, t.sibilant);
                r.tail = render (r.values, t.tail);
                r.tone = render (r.values, t.tone);
                r.noise = render (r.values, t.noise);
                // Only the keyed mix is sent with the external kick key.
                r.keyed = render (r.values, t.keyedMix, &t.key);
                for (size_t i = 0; i < numProgrammes; ++i)
                    r.programme[i] = render (r.values, programmes().items[i].input, programmes().items[i].key);
                result.push_back (std::move (r));
            }
            return result;
        }();
        return all;
    }

    // Trailing spaces in file names are trimmed and case is ignored, so "LOW LOCK" finds the "LOW
    // LOCK " file. An unknown name throws, which fails the test that asked for it.
    const Rendering& rendering (const juce::String& name)
    {
        for (const auto& r : renderings())
            if (r.name.trimEnd().equalsIgnoreCase (name))
                return r;
        throw std::runtime_error (("no preset " + name).toStdString());
    }

    // Throws if the index is not among the preset's values.
    float value (const Rendering& r, int32_t index) { return r.values.at (index); }
}

//==============================================================================

TEST (FactoryRender, EveryOutputIsFiniteAndBounded)
{
    for (const auto& r : renderings())
    {
        SCOPED_TRACE (r.name.toStdString());
        // A LimiterOnOff value of 0.5 or more counts as on. In that case every sample must stay
        // within ±1; otherwise within ±4, about 12 dB over full scale.
        const auto clipped = value (r, List::LimiterOnOff) >= 0.5f;
        for (const auto* s : { &r.drumsLoud, &r.drumsQuiet, &r.bass, &r.sibilant, &r.tail, &r.tone, &r.noise, &r.keyed })
        {
            for (auto x : *s)
            {
                ASSERT_TRUE (std::isfinite (x));
                ASSERT_LE (std::abs (x), clipped ? 1.0f : 4.0f);
            }
        }
    }
}

TEST (FactoryRender, NoTwoPresetsSoundTheSame)
{
    std::vector<std::vector<double>> features;
    for (const auto& r : renderings())
        features.push_back (r.features());

    // All n(n-1)/2 pairs are compared, for example 45 pairs for 10 presets.
    const auto& all = renderings();
    for (size_t a = 0; a < all.size(); ++a)
    {
        for (size_t b = a + 1; b < all.size(); ++b)
        {
            double largest = 0.0;
            // Two presets differ if at least one of their features differs by more than 0.25 dB.
            for (size_t i = 0; i < features[a].size(); ++i)
                largest = std::max (largest, std::abs (features[a][i] - features[b][i]));
            EXPECT_GT (largest, 0.25) << all[a].name << " and " << all[b].name << " are indistinguishable";
        }
    }
}

TEST (FactoryRender, HighCutRemovesMostEnergyAbove5kHz)
{
    const auto& r = rendering ("HIGH CUT");
    const auto& in = testSignals().noise;
    // Output and input are measured through the same filter from 0.1 s on, so the filter's own
    // shape cancels out. The result is the preset's gain in that region.
    const auto removed = rmsDb (filtered (r.noise, true, 5000.0), 0.1, 0.5) - rmsDb (filtered (in, true, 5000.0), 0.1, 0.5);
    // More than 10 dB must be removed above 5 kHz, while the range below 1 kHz stays within 1 dB.
    EXPECT_LT (removed, -10.0);
    const auto kept = rmsDb (filtered (r.noise, false, 1000.0), 0.1, 0.5) - rmsDb (filtered (in, false, 1000.0), 0.1, 0.5);
    EXPECT_NEAR (kept, 0.0, 1.0);
}

TEST (FactoryRender, SoloLowLeavesNothingAbove1kHz)
{
    const auto& r = rendering ("SOLO LOW");
    const auto& in = testSignals().noise;
    const auto above = rmsDb (filtered (r.noise, true, 1000.0), 0.1, 0.5) - rmsDb (filtered (in, true, 1000.0), 0.1, 0.5);
    // At least 40 dB must be removed above 1 kHz, while the range below 100 Hz stays within 1 dB.
    EXPECT_LT (above, -40.0);
    const auto low = rmsDb (filtered (r.noise, false, 100.0), 0.1, 0.5) - rmsDb (filtered (in, false, 100.0), 0.1, 0.5);
    EXPECT_NEAR (low, 0.0, 1.0);
}

TEST (FactoryRender, GateAndExpandersLowerTheQuietTailWhileHitsPass)
{
    const auto& in = testSignals().tail;
    for (const auto* name : { "NOISE GATE", "EXPANDER FAST", "EXPANDER SLOW", "BUS STRONG EXPANSION" })
    {
        SCOPED_TRACE (name);
        const auto& r = rendering (name);
        const auto hits = 0.5 * (rmsDb (r.tail, 0.05, 0.1) - rmsDb (in, 0.05, 0.1) + rmsDb (r.tail, 0.25, 0.3) - rmsDb (in, 0.25, 0.3));
        const auto tail = rmsDb (r.tail, 0.6, 1.0) - rmsDb (in, 0.6, 1.0);
        // The hits may lose at most 3 dB, and the tail must fall at least 10 dB further than the
        // hits. For example, hits at -1 dB and a tail at -12 dB pass.
        EXPECT_GT (hits, -3.0);
        EXPECT_LT (tail - hits, -10.0);
    }
}

TEST (FactoryRender, DeEsserLowersSibilanceAndLeavesTheLowBandAlone)
{
    // Measured against the same preset with its high band's compression taken out,
    // so that only what the de-esser does is counted, not the crossover's colour.
    const auto& r = rendering ("DE-ESSER");
    auto bypassed = r.values;
    // A ratio of 1 makes the output follow the input above the threshold. Every other value is
    // unchanged.
    bypassed[List::HighBandAboveRatio] = 1.0f;
    // This rendering is made here and is not stored in the cache.
    const auto reference = render (bypassed, testSignals().sibilant);

    const auto band = [&] (bool high) {
        const auto f = high ? 5000.0 : 300.0;
        return rmsDb (filtered (r.sibilant, high, f), 0.1, 0.75) - rmsDb (filtered (reference, high, f), 0.1, 0.75);
    };
    EXPECT_LT (band (true), -4.0);
    // The low band must stay within 0.25 dB of the reference.
    EXPECT_NEAR (band (false), 0.0, 0.25);
}

TEST (FactoryRender, SidechainPresetsDuckOnEveryExternalKickAndRecover)
{
    const auto& key = testSignals().key;
    int presets = 0;

    for (const auto& r : renderings())
    {
        // A SidechainMode value below 1.5 counts as not keyed from outside. Such presets must not
        // be filed as sidechain, while keyed presets must be.
        if (value (r, List::SidechainMode) < 1.5f)
        {
            EXPECT_FALSE (r.inCategory ("sidechain")) << r.name << " is filed as sidechain but keys from nothing external";
            continue;
        }

        ++presets;
        EXPECT_TRUE (r.inCategory ("sidechain")) << r.name;
        const auto lo = (double) value (r, List::LowBandFrequency);
        const auto hi = (double) value (r, List::HighBandFrequency);
        // Places one test tone inside each band: half the low crossover (at least 40 Hz), the
        // geometric mean of the two crossovers, and twice the high crossover (at most 16 kHz). For
        // example, crossovers at 200 Hz and 2 kHz give 100 Hz, about 632 Hz, and 4 kHz.
        const double centres[] = { std::max (lo / 2.0, 40.0), std::sqrt (lo * hi), std::min (hi * 2.0, 16000.0) };
        const int32_t keyedFlags[] = { List::LowBandSidechainState, List::MidBandSidechainState, List::HighBandSidechainState };

        for (int band = 0; band < 3; ++band)
        {
            // Only bands whose sidechain flag is 0.5 or more are checked.
            if (value (r, keyedFlags[band]) < 0.5f)
                continue;

            SCOPED_TRACE ((r.name + " band " + juce::String (band)).toStdString());
            const auto in = sine (centres[band], 0.125f, 1.1);
            const auto out = render (r.values, in, &key);
            const auto level = [&] (double from, double to) { return rmsDb (out, from, to) - rmsDb (in, from, to); };
            const auto window = 0.025;

            for (const auto kick : { 0.1, 0.6 })
            {
                // The baseline is the 50 ms just before the kick.
                const auto before = level (kick - 0.05, kick);
                double deepest = 0.0;
                // Slides a 25 ms window in 5 ms steps over the 200 ms after the kick and keeps the
                // lowest level relative to the baseline. Because it starts at 0, a rise never
                // counts as a duck.
                for (auto t = kick; t < kick + 0.2; t += 0.005)
                    deepest = std::min (deepest, level (t, t + window) - before);
                EXPECT_LT (deepest, -3.0) << "kick at " << kick;
                // 0.45 to 0.5 s after each kick, the level must be back within 2 dB of the
                // baseline.
                EXPECT_GT (level (kick + 0.45, kick + 0.5) - before, -2.0) << "no recovery after the kick at " << kick;
            }
            // The span from 0.05 to 0.1 s comes before the first kick, so gain lost there was not
            // caused by the key.
            EXPECT_GT (level (0.05, 0.1), -6.0) << "ducks without a key";
        }
    }

    EXPECT_EQ (presets, 17);
}

TEST (FactoryRender, DistortionPresetsAddHarmonicsToASine)
{
    const auto clean = harmonicDistortion (testSignals().tone);
    // The clean sine must measure below 0.1 %, so that the 1 % threshold below reflects the preset
    // and not the measurement.
    ASSERT_LT (clean, 0.001);

    for (const auto& r : renderings())
    {
        if (! r.inCategory ("distortion"))
            continue;
        EXPECT_GT (harmonicDistortion (r.tone), 0.01) << r.name;
    }
}

TEST (FactoryRender, NumberedSeriesDeepenInOrder)
{
    // Compression series: the loop played 12 dB quieter comes out less than 12 dB quieter.
    const std::vector<std::vector<const char*>> compressionSeries {
        { "PUNCH DRUMS 1", "PUNCH DRUMS 2", "PUNCH DRUMS 3" },
        { "CLEAN MASTER 1", "CLEAN MASTER 2" },
        { "KICK 1", "KICK 2" },
        { "SNARE 1", "SNARE 2" },
    };

    // Each member must compress at least 0.5 dB more than the one before it.
    for (const auto& series : compressionSeries)
        for (size_t i = 1; i < series.size(); ++i)
            EXPECT_GT (rendering (series[i]).compressionDepth(), rendering (series[i - 1]).compressionDepth() + 0.5)
                << series[i] << " is not deeper than " << series[i - 1];

    // Upward-and-downward series: the quiet tail comes ever closer to the hits.
    const std::vector<const char*> squeezeSeries { "OTT 1", "OTT 2", "OTT 3", "OTT 4" };
    // Each member must bring the tail at least 1 dB closer than the one before it.
    for (size_t i = 1; i < squeezeSeries.size(); ++i)
        EXPECT_GT (rendering (squeezeSeries[i]).squeeze(), rendering (squeezeSeries[i - 1]).squeeze() + 1.0)
            << squeezeSeries[i] << " is not deeper than " << squeezeSeries[i - 1];

    // Distortion series: ever more harmonics on a sine.
    const std::vector<const char*> distortionSeries { "DISREPECTFUL 1", "DISREPECTFUL 2", "DISREPECTFUL 3", "DISREPECTFUL 4" };
    // Each member must measure at least 5 % more distortion, relative, than the one before it.
    for (size_t i = 1; i < distortionSeries.size(); ++i)
        EXPECT_GT (harmonicDistortion (rendering (distortionSeries[i]).tone),
                   1.05 * harmonicDistortion (rendering (distortionSeries[i - 1]).tone))
            << distortionSeries[i] << " is not rougher than " << distortionSeries[i - 1];
}
TEST (FactoryRender, TonalAndDynamicPresetsDoWhatTheirNamesSay)
{
    const auto& t = testSignals();

    // Level change (dB) of the noise below 150 Hz or above 5 kHz.
    const auto lows = [&] (const Rendering& r) { return rmsDb (filtered (r.noise, false, 150.0), 0.1, 0.5) - rmsDb (filtered (t.noise, false, 150.0), 0.1, 0.5); };
    // Both helpers measure white noise from 0.1 s on, through four filter stages, as output minus
    // input in dB.
    const auto highs = [&] (const Rendering& r) { return rmsDb (filtered (r.noise, true, 5000.0), 0.1, 0.5) - rmsDb (filtered (t.noise, true, 5000.0), 0.1, 0.5); };

    // Attack against body of the drum hits (dB), against the same loop through a neutral setting.
    const auto transients = [] (const Signal& s)
    {
        double sum = 0.0;
        // These are the hit times of drums(), kicks and snares alike. For each hit, the peak of
        // its first 15 ms is compared with the RMS from 50 to 120 ms after it.
        for (const auto hit : { 0.0, 0.25, 0.5, 0.75 })
        {
            const Signal attack (s.begin() + samples (hit), s.begin() + samples (hit + 0.015));
            sum += peakDb (attack) - rmsDb (s, hit + 0.05, hit + 0.12);
        }
        return sum / 4.0;
    };
    std::map<int32_t, float> neutral;
    // Every parameter is set to its default. Subtracting the result removes whatever the kernel
    // itself does to the attack at its default settings.
    for (auto* p : parameterTable().ownParameters)
        neutral[p->index] = p->defaultValue;
    const auto neutralTransients = transients (render (neutral, t.drumsLoud));
    const auto transientChange = [&] (const Rendering& r) { return transients (r.drumsLoud) - neutralTransients; };

    struct Promise
    {
        const char* name;
        const char* what;
        std::function<bool (const Rendering&)> holds;
    };

    const std::vector<Promise> promises {
        { "BASS BOOST", "lifts the lows, leaves the highs", [&] (auto& r) { return lows (r) > 4.0 && std::abs (highs (r)) < 1.5; } },
        { "MORE BASS WITH LESS TOP", "lifts the lows, lowers the highs", [&] (auto& r) { return lows (r) > 2.0 && highs (r) < -6.0; } },
        { "HIGH LEAD", "lifts the highs over the lows", [&] (auto& r) { return highs (r) > 2.0 && lows (r) < -1.0; } },
        { "DRUM SMILEY COMP-EQ", "lifts both ends", [&] (auto& r) { return lows (r) > 2.0 && highs (r) > 2.0; } },
        { "PAD MEDIUM FOCUS - SMOOTH TOP", "softens the top", [&] (auto& r) { return highs (r) < -3.0; } },
        { "SMOOTHER AND MORE PRESENT TOP END", "more top than SMOOTHER",
          [&] (auto& r) { return highs (r) > highs (rendering ("SMOOTHER")) + 2.0; } },
        { "TRANSIENT TAMER", "flattens the drum peaks", [&] (auto& r) { return transientChange (r) < -2.5; } },
        { "LIMITER PREPARATION", "flattens the drum peaks", [&] (auto& r) { return transientChange (r) < -3.0; } },
        { "SNARE SNAP", "sharpens the drum peaks", [&] (auto& r) { return transientChange (r) > 1.0; } },
        { "GENTLE LIFT", "lifts quiet material", [&] (auto& r) { return r.squeeze() > 4.0; } },
        { "HIGHS ENHANCER", "lifts quiet highs", [&] (auto& r) { return r.squeeze() > 4.0; } },
        { "LONG BASS", "sustains the tail", [&] (auto& r) { return r.squeeze() > 6.0; } },
        { "WASHY VOCAL", "brings up the tail", [&] (auto& r) { return r.squeeze() > 6.0; } },
        { "CLEAN MASTER 1", "stays clean on a sine", [&] (auto& r) { return harmonicDistortion (r.tone) < 0.003; } },
        { "CLEAN MASTER 2", "stays clean on a sine", [&] (auto& r) { return harmonicDistortion (r.tone) < 0.003; } },
        { "CLEAN LEAD", "stays clean on a sine", [&] (auto& r) { return harmonicDistortion (r.tone) < 0.003; } },
        { "PURE LEAD", "stays clean on a sine", [&] (auto& r) { return harmonicDistortion (r.tone) < 0.003; } },
        { "MAX LOUDNESS", "makes the loop much louder", [&] (auto& r) { return rmsDb (r.drumsLoud, 0, 1) - rmsDb (t.drumsLoud, 0, 1) > 9.0; } },
        { "SINGLE BAND", "treats low and high tones alike", [&] (auto& r)
          {
              // Gains are measured over the second half of each tone, after any attack has
              // settled. They must agree within 1 dB for 100 Hz and 3 kHz.
              const auto low = sine (100.0, 0.5f, 0.5), high = sine (3000.0, 0.5f, 0.5);
              return std::abs ((rmsDb (render (r.values, low), 0.25, 0.5) - rmsDb (low, 0.25, 0.5))
                               - (rmsDb (render (r.values, high), 0.25, 0.5) - rmsDb (high, 0.25, 0.5))) < 1.0;
          } },
    };

    // A promise that fails is reported with the preset's name and what it promised, and the loop
    // goes on to the others.
    for (const auto& promise : promises)
        EXPECT_TRUE (promise.holds (rendering (promise.name))) << promise.name << " " << promise.what;
}

//==============================================================================
// Programme material: loudness, peaks and the promises a producer hears

namespace
{
    /** The presets whose names promise loudness or excess; every other preset stays
        within loudnessAllowanceDb of its input's RMS, so that browsing never blasts. */
    bool promisesLoudness (const Rendering& r)
    {
        // Names are matched with trailing spaces trimmed and case ignored, as in rendering().
        for (const auto* name : { "MAX LOUDNESS", "DRUM SLAM", "SLAMMED DRUMS", "SIMPLY TOO MUCH", "OVER THE TOP", "BASS BOOST" })
            if (r.name.trimEnd().equalsIgnoreCase (name))
                return true;
        return false;
    }

    constexpr double loudnessAllowanceDb = 6.0;

    /** Drive presets colour the sound and are compared at matched loudness: their RMS,
        averaged over the programme, stays within this of the input's. */
    constexpr double driveUnityToleranceDb = 3.0;

    // Presets filed under distortion that do not promise loudness are held near unity gain instead
    // of only below the allowance.
    bool isDrivePreset (const Rendering& r) { return r.inCategory ("distortion") && ! promisesLoudness (r); }

    double rmsChange (const Rendering& r, size_t programme)
    {
        return wholeRmsDb (r.programme[programme]) - wholeRmsDb (programmes().items[programme].input);
    }

    // A plain mean of dB changes over the programmes, so one programme raised by 2 dB and another
    // lowered by 2 dB average to 0.
    double meanRmsChange (const Rendering& r)
    {
        double sum = 0.0;
        for (size_t i = 0; i < numProgrammes; ++i)
            sum += rmsChange (r, i);
        return sum / (double) numProgrammes;
    }

    // Kept linear so that it can be compared with exactly 1.0 without dB rounding.
    float largestMagnitude (const Signal& s)
    {
        float peak = 0.0f;
        for (auto x : s)
            peak = std::max (peak, std::abs (x));
        return peak;
    }

    /** The hits' first 20 ms against their body (20 to 100 ms after the hit), mean over the hits, in dB. */
    double attackOverBody (const Signal& s, const std::vector<double>& hits)
    {
        double sum = 0.0;
        for (const auto hit : hits)
            sum += rmsDb (s, hit, hit + 0.02) - rmsDb (s, hit + 0.02, hit + 0.1);
        return sum / (double) hits.size();
    }

    double crestFactorDb (const Signal& s) { return peakDb (s) - wholeRmsDb (s); }

    /** The vocal's pauses (after the first 100 ms of each, where a phrase's release may
        still act) against its phrases, mean levels in dB. */
    double pausesOverPhrases (const Signal& s)
    {
        double pauses = 0.0, phrases = 0.0;
        // Averages dB levels, not power. The first 100 ms of every pause is skipped.
        for (const auto& p : ProgrammeSignals::vocalPauses())
            pauses += rmsDb (s, p.start + 0.1, p.end) / (double) ProgrammeSignals::vocalPauses().size();
        for (const auto& p : ProgrammeSignals::vocalPhrases())
            phrases += rmsDb (s, p.start, p.end) / (double) ProgrammeSignals::vocalPhrases().size();
        return pauses - phrases;
    }

    /** How unevenly (dB) a rendering of the recorded loop treats its closed hats from eighth
        to eighth: per eighth, the loop's level above 5 kHz over the hat's first 50 ms, output
        minus input, and of these the largest minus the smallest. The hats are all one sample
        and carry some 95 % of the loop's energy up there (the snare adds 0.2 dB, the kick
        nothing), so a gain reduction that the kick or snare sets off and that reaches the
        hats shows as a spread: the hats pump. */
    double hatPumping (const Signal& output)
    {
        const auto& input = programmes().items[programmeRecordedDrums].input;
        // Both signals are high-passed at 5 kHz through four stages, so the hats dominate what is
        // measured.
        const auto inputHighs = filtered (input, true, 5000.0), outputHighs = filtered (output, true, 5000.0);
        std::vector<double> changes;
        for (const auto hat : RecordedDrumLoop::hatTimes())
            changes.push_back (rmsDb (outputHighs, hat, hat + 0.05) - rmsDb (inputHighs, hat, hat + 0.05));
        const auto [lowest, highest] = std::minmax_element (changes.begin(), changes.end());
        // For example, per-hat changes of -1.0, -1.4 and -0.6 dB give a spread of 0.8 dB.
        return *highest - *lowest;
    }

    /** Fails the running test, naming the package to install, when the recorded drum loop
        could not be built from its samples. */
    ::testing::AssertionResult recordedDrumLoopIsThere()
    {
        const auto& loop = programmes().recorded;
        // The loop's error text is passed on in the failure message, so the report says why the
        // loop is missing.
        if (loop.isValid())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no recorded drum loop: " << loop.getError();
    }

    std::vector<double> allHits()
    {
        // Kicks followed by snares, not sorted by time. attackOverBody only averages over them, so
        // their order does not matter.
        auto hits = ProgrammeSignals::kickTimes();
        hits.insert (hits.end(), ProgrammeSignals::snareTimes().begin(), ProgrammeSignals::snareTimes().end());
        return hits;
    }
}

TEST (FactoryRender, ProgrammeSignalsHaveTheirLevels)
{
    struct Expected { double rms, rmsTolerance, peak, peakTolerance; };
    // Rows follow the ProgrammeIndex order. Each row gives the RMS and peak in dBFS, each with its
    // tolerance.
    const Expected expected[numProgrammes] {
        { -21.0, 1.0, -2.6, 0.1 },     // drum loop
        { -20.0, 0.1, -1.5, 0.5 },     // vocal line
        { -14.0, 0.1, -1.5, 0.5 },     // bass line
        { -18.0, 2.0, -1.5, 0.1 },     // pink noise
        { -20.4, 0.5, -3.0, 0.01 },    // recorded drum loop
    };

    // EXPECT rather than ASSERT, so a missing loop is reported while the remaining programmes are
    // still checked.
    EXPECT_TRUE (recordedDrumLoopIsThere());

    for (size_t i = 0; i < numProgrammes; ++i)
    {
        const auto& p = programmes().items[i];
        SCOPED_TRACE (p.name);
        EXPECT_NEAR (wholeRmsDb (p.input), expected[i].rms, expected[i].rmsTolerance);
        EXPECT_NEAR (peakDb (p.input), expected[i].peak, expected[i].peakTolerance);
    }

    // The vocal's pauses hold its room at -62 dBFS; the key is the loop's kick.
    for (const auto& pause : ProgrammeSignals::vocalPauses())
        EXPECT_NEAR (rmsDb (programmes().items[programmeVocal].input, pause.start + 0.1, pause.end), -62.0, 1.5);
    // The bass programme's kick key must peak within 3 dB of the drum loop's peak.
    EXPECT_NEAR (peakDb (programmes().kick), peakDb (programmes().items[programmeDrums].input), 3.0);
}

TEST (FactoryRender, EveryPresetKeepsLoudnessAndPeaksInBoundsOnProgramme)
{
    EXPECT_TRUE (recordedDrumLoopIsThere());

    // The table a producer reads: per preset and programme, the output RMS minus the
    // input's and the output peak, both in dB. * marks the presets whose names promise
    // loudness, ~ the drive presets (kept near unity).
    std::printf ("\nOutput RMS minus input RMS / output peak, in dB\n%-36s", "preset");
    for (const auto& p : programmes().items)
        std::printf (" %15s", p.name);
    std::printf ("\n");

    for (const auto& r : renderings())
    {
        // The name is padded to 34 columns, followed by one marker character, to line up under the
        // 36-column header.
        std::printf ("%-34s %c", r.name.toRawUTF8(), promisesLoudness (r) ? '*' : (isDrivePreset (r) ? '~' : ' '));
        for (size_t i = 0; i < numProgrammes; ++i)
            std::printf ("   %+5.1f / %+5.1f", rmsChange (r, i), peakDb (r.programme[i]));
        std::printf ("\n");
    }
    // Flushes stdout so the table appears before the test framework's own output.
    std::fflush (stdout);

    for (const auto& r : renderings())
    {
        for (size_t i = 0; i < numProgrammes; ++i)
        {
            const auto& p = programmes().items[i];

            // Only presets that do not promise loudness are held to the RMS allowance. The peak
            // bound below applies to every preset.
            if (! promisesLoudness (r))
            {
                EXPECT_LE (rmsChange (r, i), loudnessAllowanceDb)
                    << r.name << " on " << p.name << ": a loudness jump its name does not promise";
            }

            // Any output sample beyond full scale on any programme fails, whatever the preset's
            // name promises.
            EXPECT_LE (largestMagnitude (r.programme[i]), 1.0f)
                << r.name << " on " << p.name << ": an over (peak " << peakDb (r.programme[i])
                << " dBFS from an input peaking at " << peakDb (p.input) << " dBFS)";
        }

        if (isDrivePreset (r))
        {
            // Drive presets are checked on the mean change over all programmes, not on each one
            // separately.
            EXPECT_NEAR (meanRmsChange (r), 0.0, driveUnityToleranceDb) << r.name << ": a drive preset away from unity gain";
        }
    }
}

TEST (FactoryRender, DynamicsPresetsKeepTheirPromisesOnProgramme)
{
    EXPECT_TRUE (recordedDrumLoopIsThere());

    const auto& drumsIn = programmes().items[programmeDrums].input;
    const auto& recordedIn = programmes().items[programmeRecordedDrums].input;
    const auto& vocalIn = programmes().items[programmeVocal].input;
    const auto hits = allHits();
    const auto& snares = ProgrammeSignals::snareTimes();

    struct Promise
    {
        const char* name;
        const char* what;
        std::function<double (const Rendering&)> measure;   // dB
        double low, high;                                    // the bounds the measure keeps
    };

    // A bound this wide leaves that side of a promise unchecked.
    constexpr auto any = 1000.0;
    const std::vector<Promise> promises {
        { "LIMITER PREPARATION", "lowers the drum loop's crest factor",
          [&] (auto& r) { return crestFactorDb (r.programme[programmeDrums]) - crestFactorDb (drumsIn); }, -any, -3.0 },
        { "LIMITER PREPARATION", "lowers the recorded drum bus's crest factor",
          [&] (auto& r) { return crestFactorDb (r.programme[programmeRecordedDrums]) - crestFactorDb (recordedIn); }, -any, -3.0 },
        { "LIMITER PREPARATION", "keeps the recorded hats steady under kick and snare",
          [&] (auto& r) { return hatPumping (r.programme[programmeRecordedDrums]); }, 0.0, 1.0 },
        { "LIMITER PREPARATION", "keeps the recorded drum bus's loudness",
          [&] (auto& r) { return rmsChange (r, programmeRecordedDrums); }, -2.0, 2.0 },
        { "PUNCH DRUMS 2", "raises the hits' first 20 ms against their body",
          [&] (auto& r) { return attackOverBody (r.programme[programmeDrums], hits) - attackOverBody (drumsIn, hits); }, 1.5, any },
        { "SNARE SNAP", "raises the snare's attack clearly",
          [&] (auto& r) { return attackOverBody (r.programme[programmeDrums], snares) - attackOverBody (drumsIn, snares); }, 2.5, any },
        { "GENTLE LIFT", "raises the vocal's pauses, gently",
          [&] (auto& r) { return pausesOverPhrases (r.programme[programmeVocal]) - pausesOverPhrases (vocalIn); }, 1.0, 6.0 },
    };

    for (const auto& promise : promises)
    {
        const auto value = promise.measure (rendering (promise.name));
        // The measured value is printed before the bounds are checked, so it appears in the log
        // even when the promise holds.
        std::printf ("%-22s %-50s %+6.2f dB\n", promise.name, promise.what, value);
        EXPECT_GE (value, promise.low) << promise.name << " " << promise.what;
        EXPECT_LE (value, promise.high) << promise.name << " " << promise.what;
    }
}
