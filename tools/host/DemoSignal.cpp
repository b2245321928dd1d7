#include "DemoSignal.h"

#include <cmath>

juce::AudioBuffer<float> DemoSignal::make (double sampleRate, int numChannels, double seconds)
{
    const auto length = juce::jmax (0, (int) std::lround (sampleRate * seconds));
    juce::AudioBuffer<float> buffer (juce::jmax (1, numChannels), length);
    buffer.clear();

    juce::Random random (0x4b41'4c56);
    const auto twoPi = juce::MathConstants<double>::twoPi;
    const auto beat = sampleRate * 0.5; // 120 BPM

    const double bassNotes[] = { 55.0, 55.0, 65.41, 49.0 };
    const double chord[] = { 220.0, 277.18, 329.63, 440.0 };

    double kickPhase = 0.0;

    for (int i = 0; i < length; ++i)
    {
        const auto t = i / sampleRate;
        const auto beatIndex = (int) (i / beat);
        const auto inBeat = (i - beatIndex * beat) / sampleRate;
        const auto halfBeat = std::fmod (i, beat * 0.5) / sampleRate;

        // Kick on every beat: a falling sine with a fast decay.
        const auto kickFrequency = 45.0 + 120.0 * std::exp (-inBeat * 30.0);
        kickPhase += twoPi * kickFrequency / sampleRate;
        const auto kick = 0.9 * std::sin (kickPhase) * std::exp (-inBeat * 9.0);

        // Snare on beats 2 and 4: noise and a body tone.
        const auto snareOn = (beatIndex % 2) == 1;
        const auto noise = random.nextFloat() * 2.0f - 1.0f;
        const auto snare = snareOn ? (0.35 * noise + 0.25 * std::sin (twoPi * 190.0 * inBeat)) * std::exp (-inBeat * 18.0) : 0.0;

        // Hats on every eighth: bright noise, quick decay.
        const auto hat = 0.12 * (random.nextFloat() * 2.0f - 1.0f) * std::exp (-halfBeat * 60.0);

        // Bass: a note per bar, saturated sine.
        const auto bar = (int) (t / 2.0) % 4;
        const auto bass = 0.3 * std::tanh (2.0 * std::sin (twoPi * bassNotes[bar] * t));

        // Pad: a soft chord that swells in the second half (a level jump in the mids).
        double pad = 0.0;
        for (auto f : chord)
            pad += std::sin (twoPi * f * t + f);
        pad *= (t < seconds * 0.5 ? 0.03 : 0.12);

        const auto mono = kick + snare + bass + pad;

        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            const auto pan = buffer.getNumChannels() > 1 ? (c == 0 ? 0.8 : 1.2) : 1.0;
            buffer.setSample (c, i, (float) (0.5 * (mono + hat * pan)));
        }
    }

    return buffer;
}
