/*
 * Turns a filter type, frequency, Q in dB and gain into the five a0-normalised coefficients of one
 * second-order section by the bilinear transform, and evaluates the resulting magnitude response.
 * design needs sampleRate set first. It checks its inputs and returns with a1 ... b2 untouched if
 * any check fails. Otherwise it clamps the frequency, derives the warped K, linear Q and V, and
 * picks one closed-form set per type. magnitudeAt reads the stored coefficients, so it shows the
 * last successful design.
 */
#include "BiquadCoefficients.h"

#include <cmath>
#include <complex>

namespace
{
    constexpr double pi = 3.141592653589793;
    constexpr double sqrt2 = 1.4142135623730951;
}

float BiquadCoefficients::maximumFrequency (double rate) noexcept
{
    // At 44100 Hz this gives 21000 Hz. K = tan(pi x 21000 / 44100) is then about 13, finite,
    // whereas at sampleRate / 2 the tangent would diverge.
    return (float) (rate / nyquistDivisor);
}

void BiquadCoefficients::design (float frequency, float qDb, float gainDb, int32_t type) noexcept
{
    // Any early return leaves the previous coefficients in place, so a filter keeps running on its
    // last valid design.
    if (type < lowPass || type > allPass)
        return;

    if (! (std::isfinite (sampleRate) && sampleRate > 0.0f)
         || ! std::isfinite (frequency) || ! std::isfinite (qDb) || ! std::isfinite (gainDb))
        return;

    const float upper = maximumFrequency ((double) sampleRate);
    frequency = frequency > upper ? upper : frequency;
    frequency = frequency < minimumFrequency ? minimumFrequency : frequency;

    // The frequency is pre-warped. For example, frequency = sampleRate / 4 gives K = tan(pi / 4) =
    // 1.
    const float K = std::tan ((float) ((double) frequency * pi / (double) sampleRate));
    // qDb = 0 gives Q = 1, and qDb = -3 gives Q of about 0.708.
    const float Q = (float) std::pow (10.0, (double) qDb * 0.05);
    const float g = (type == peak) ? gainDb : qDb;
    // V is always at least 1. The sign of g alone chooses between the boost and cut formulas
    // below.
    const float V = (float) std::pow (10.0, (double) std::fabs (g) / 20.0);

    const float KK = K * K;
    const float KQ = K / Q;

    switch (type)
    {
        case lowPass:
        {
            // With K = 1 and Q = 1: n = 1/3, b = 1/3, 2/3, 1/3, a1 = 0 and a2 = 1/3. The gain at
            // DC is (4/3) / (4/3) = 1.
            const float n = 1.0f / (1.0f + KQ + KK);
            b0 = KK * n;
            b1 = 2.0f * KK * n;
            b2 = KK * n;
            a1 = 2.0f * (KK - 1.0f) * n;
            a2 = (1.0f - KQ + KK) * n;
            break;
        }

        case highPass:
        {
            const float n = 1.0f / (1.0f + KQ + KK);
            b0 = n;
            b1 = -2.0f * n;
            b2 = n;
            a1 = 2.0f * (KK - 1.0f) * n;
            a2 = (1.0f - KQ + KK) * n;
            break;
        }

        case bandPass:
        {
            const float n = 1.0f / (1.0f + KQ + KK);
            b0 = KQ * n;
            b1 = 0.0f;
            b2 = -KQ * n;
            a1 = 2.0f * (KK - 1.0f) * n;
            a2 = (1.0f - KQ + KK) * n;
            break;
        }

        case notch:
        {
            const float n = 1.0f / (1.0f + KQ + KK);
            b0 = (1.0f + KK) * n;
            b1 = 2.0f * (KK - 1.0f) * n;
            b2 = (1.0f + KK) * n;
            a1 = 2.0f * (KK - 1.0f) * n;
            a2 = (1.0f - KQ + KK) * n;
            break;
        }

        case peak:
        {
            const float VKQ = V * K / Q;

            if (g >= 0.0f)
            {
                const float n = 1.0f / (1.0f + KQ + KK);
                b0 = (1.0f + VKQ + KK) * n;
                b1 = 2.0f * (KK - 1.0f) * n;
                b2 = (1.0f - VKQ + KK) * n;
                a1 = 2.0f * (KK - 1.0f) * n;
                a2 = (1.0f - KQ + KK) * n;
            }
            else
            {
                // The cut formula swaps the boost's numerator and denominator. A cut of -x dB is
                // therefore exactly the reciprocal of a boost of +x dB.
                const float n = 1.0f / (1.0f + VKQ + KK);
                b0 = (1.0f + KQ + KK) * n;
                b1 = 2.0f * (KK - 1.0f) * n;
                b2 = (1.0f - KQ + KK) * n;
                a1 = 2.0f * (KK - 1.0f) * n;
                a2 = (1.0f - VKQ + KK) * n;
            }
            break;
        }

        case lowShelf:
        {
            // The shelves use a fixed sqrt2 in place of Q, because their Q argument carries the
            // gain.
            const float s2K = (float) (sqrt2 * (double) K);
            const float s2VK = std::sqrt (2.0f * V) * K;

            if (g >= 0.0f)
            {
                const float n = 1.0f / (1.0f + s2K + KK);
                b0 = (1.0f + s2VK + V * KK) * n;
                b1 = 2.0f * (V * KK - 1.0f) * n;
                b2 = (1.0f - s2VK + V * KK) * n;
                a1 = 2.0f * (KK - 1.0f) * n;
                a2 = (1.0f - s2K + KK) * n;
            }
            else
            {
                const float n = 1.0f / (1.0f + s2VK + V * KK);
                b0 = (1.0f + s2K + KK) * n;
                b1 = 2.0f * (KK - 1.0f) * n;
                b2 = (1.0f - s2K + KK) * n;
                a1 = 2.0f * (V * KK - 1.0f) * n;
                a2 = (1.0f - s2VK + V * KK) * n;
            }
            break;
        }

        case highShelf:
        {
            const float s2K = (float) (sqrt2 * (double) K);
            const float s2VK = std::sqrt (2.0f * V) * K;

            if (g >= 0.0f)
            {
                const float n = 1.0f / (1.0f + s2K + KK);
                b0 = (V + s2VK + KK) * n;
                b1 = 2.0f * (KK - V) * n;
                b2 = (V - s2VK + KK) * n;
                a1 = 2.0f * (KK - 1.0f) * n;
                a2 = (1.0f - s2K + KK) * n;
            }
            else
            {
                const float n = 1.0f / (V + s2VK + KK);
                b0 = (1.0f + s2K + KK) * n;
                b1 = 2.0f * (KK - 1.0f) * n;
                b2 = (1.0f - s2K + KK) * n;
                a1 = 2.0f * (KK - V) * n;
                a2 = (V - s2VK + KK) * n;
            }
            break;
        }

        case allPass:
        {
            const float n = 1.0f / (1.0f + KQ + KK);
            // The numerator is the denominator reversed, so the magnitude is 1 at every frequency
            // and only the phase changes.
            b0 = (1.0f - KQ + KK) * n;
            b1 = 2.0f * (KK - 1.0f) * n;
            b2 = (1.0f + KQ + KK) * n;
            a1 = 2.0f * (KK - 1.0f) * n;
            a2 = (1.0f - KQ + KK) * n;
            break;
        }

        // This branch cannot be reached, because the range check above rejects any other type.
        default:
            break;
    }
}

double BiquadCoefficients::magnitudeAt (double frequency) const noexcept
{
    // The frequency is not clamped here. The response is evaluated at z = e^(jw), with z1 = z^-1
    // and z2 = z^-2.
    const double w = 2.0 * pi * frequency / (double) sampleRate;
    const std::complex<double> z1 = std::polar (1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    const auto num = (double) b0 + (double) b1 * z1 + (double) b2 * z2;
    const auto den = 1.0 + (double) a1 * z1 + (double) a2 * z2;
    return std::abs (num / den);
}
