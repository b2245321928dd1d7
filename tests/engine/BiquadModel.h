#pragma once

// Double-precision analog prototypes of the biquad designs, mapped by the
// bilinear transform with frequency prewarping: an independent model of what
// BiquadCoefficients::design must produce.

#include <cmath>
#include <complex>

namespace BiquadModel
{
    using Complex = std::complex<double>;
    constexpr double pi = 3.141592653589793;

    /** Response of one section of a type at a frequency (all in Hz). */
    inline Complex response (int type, double f0, double qDb, double gainDb, double frequency, double sampleRate)
    {
        const double K = std::tan (pi * f0 / sampleRate);
        const Complex s (0.0, std::tan (pi * frequency / sampleRate) / K);
        const double Q = std::pow (10.0, qDb / 20.0);
        const double g = type == 4 ? gainDb : qDb;
        const double V = std::pow (10.0, std::fabs (g) / 20.0);
        const double r2 = std::sqrt (2.0), r2V = std::sqrt (2.0 * V);
        const Complex ss = s * s;

        switch (type)
        {
            case 0: return 1.0 / (ss + s / Q + 1.0);
            case 1: return ss / (ss + s / Q + 1.0);
            case 2: return (s / Q) / (ss + s / Q + 1.0);
            case 3: return (ss + 1.0) / (ss + s / Q + 1.0);
            case 4: return g >= 0 ? (ss + s * V / Q + 1.0) / (ss + s / Q + 1.0)
                                  : (ss + s / Q + 1.0) / (ss + s * V / Q + 1.0);
            case 5: return g >= 0 ? (ss + r2V * s + V) / (ss + r2 * s + 1.0)
                                  : (ss + r2 * s + 1.0) / (ss + r2V * s + V);
            case 6: return g >= 0 ? (V * ss + r2V * s + 1.0) / (ss + r2 * s + 1.0)
                                  : (ss + r2 * s + 1.0) / (V * ss + r2V * s + 1.0);
            case 7: return (ss - s / Q + 1.0) / (ss + s / Q + 1.0);
            default: return 1.0;
        }
    }

    inline double toDecibels (double linear)     { return 20.0 * std::log10 (linear); }

    /** The crossover's bands: low, mid, high, and their sum. Each edge is four identical sections. */
    struct Crossover
    {
        double lowFrequency, highFrequency, sampleRate;
        static constexpr double q = -1.8;

        Complex edge (int type, double f0, double f) const    { return std::pow (response (type, f0, q, 0.0, f, sampleRate), 4); }
        Complex low (double f) const                          { return edge (0, lowFrequency, f); }
        Complex mid (double f) const                          { return edge (1, lowFrequency, f) * edge (0, highFrequency, f); }
        Complex high (double f) const                         { return edge (1, highFrequency, f); }
        Complex sum (double f) const                          { return low (f) + mid (f) + high (f); }
    };
}
