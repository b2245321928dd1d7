#pragma once

#include <cstdint>

/**
    The coefficients of one second-order section, normalised so that a0 = 1:

        y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]

    This is the one filter design of the product; the engine's filters and the
    filter displays use it alike. Set sampleRate before calling design.
*/
struct BiquadCoefficients
{
    enum Type : int32_t
    {
        lowPass   = 0,
        highPass  = 1,
        bandPass  = 2,   // 0 dB peak
        notch     = 3,
        peak      = 4,
        lowShelf  = 5,
        highShelf = 6,
        allPass   = 7
    };

    /** Frequencies are kept below sampleRate / this divisor, so that every design stays stable. */
    static constexpr double nyquistDivisor = 2.1;

    /** The lowest frequency a design uses, in Hz. */
    static constexpr float minimumFrequency = 1.0f;

    /** Designs a1 ... b2 by the bilinear transform.

        K = tan(pi x frequency / sampleRate), Q = 10^(qDb / 20). The peak type
        takes its gain from gainDb, the shelves take theirs from qDb (as
        10^(|dB| / 20), a cut when negative); the other types ignore gainDb.

        The frequency is clamped to [minimumFrequency, sampleRate / 2.1]. The
        record is left unchanged for a type outside 0 ... 7, a sample rate that
        is not a positive finite number, or an argument that is not finite.
    */
    void design (float frequency, float qDb, float gainDb, int32_t type) noexcept;

    /** The highest frequency a design uses at a sample rate. */
    static float maximumFrequency (double sampleRate) noexcept;

    /** |H(e^(j w))| at a frequency in Hz, in double precision (for displays and checks). */
    double magnitudeAt (double frequency) const noexcept;

    float sampleRate = 44100.0f;
    float a1 = 0.0f, a2 = 0.0f, b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
};
