/*
 * Checks the coefficient designer against an analytic model and pins down its edge rules. For each
 * type index from 0 to 7, at 44.1 and 96 kHz, the designed magnitude is compared with
 * BiquadModel::response at fixed probe frequencies. Single cases then check unity DC gain, where
 * the shelves and the bell take their gain from, the rejection of invalid requests, and the
 * clamping of frequencies near Nyquist. Each test builds a fresh BiquadCoefficients and sets its
 * sampleRate before calling design, because design depends on the rate.
 */
#include "BiquadCoefficients.h"

#include "BiquadModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct DesignCase { int type; float frequency; float q; float gain; };

    // The rate is set before design because design uses it: with a rate of 0.0, design leaves the
    // record as it was, as the last test shows.
    BiquadCoefficients designed (const DesignCase& c, float sampleRate)
    {
        BiquadCoefficients coefficients;
        coefficients.sampleRate = sampleRate;
        coefficients.design (c.frequency, c.q, c.gain, c.type);
        return coefficients;
    }
}

TEST (BiquadCoefficientsTest, EveryTypeMatchesItsAnalyticResponse)
{
    const DesignCase cases[] = {
        { 0, 1000.0f, -3.0103f, 0.0f },  { 0, 250.0f, -1.8f, 0.0f },   { 0, 8000.0f, 6.0f, 0.0f },
        { 1, 1000.0f, -3.0103f, 0.0f },  { 1, 2500.0f, -1.8f, 0.0f },  { 1, 20.0f, -3.0f, 0.0f },
        { 2, 1000.0f, 0.0f, 0.0f },      { 2, 5000.0f, 10.0f, 0.0f },
        { 3, 1000.0f, 0.0f, 0.0f },
        { 4, 1000.0f, 0.0f, 9.0f },      { 4, 3000.0f, 6.0f, -12.0f },
        { 5, 300.0f, 6.0f, -20.0f },     { 5, 300.0f, -9.0f, 0.0f },
        { 6, 4000.0f, 6.0f, 0.0f },      { 6, 4000.0f, -9.0f, 20.0f },
        { 7, 1500.0f, -3.0f, 0.0f },
    };

    // All probes, up to 20 kHz, lie below Nyquist at both tested rates.
    const double probes[] = { 10.0, 100.0, 700.0, 1000.0, 1900.0, 5000.0, 12000.0, 20000.0 };

    for (const float rate : { 44100.0f, 96000.0f })
    {
        for (const auto& c : cases)
        {
            const auto coefficients = designed (c, rate);

            for (const double f : probes)
            {
                const double model = std::abs (BiquadModel::response (c.type, c.frequency, c.q, c.gain, f, rate));
                // Below 1e-3 (-60 dB), a tiny absolute difference turns into a large decibel
                // error, so an absolute bound of 1e-5 replaces the dB bound.
                if (model < 1.0e-3)     // deep in a notch or a steep skirt: compare absolutely
                    EXPECT_NEAR (coefficients.magnitudeAt (f), model, 1.0e-5) << c.type << " at " << f;
                else
                    // single-precision coefficients of a very low corner (20 Hz) are coarser
                    EXPECT_NEAR (BiquadModel::toDecibels (coefficients.magnitudeAt (f)), BiquadModel::toDecibels (model),
                                 c.frequency / rate < 1.0e-3 ? 0.2 : 0.01)
                        << "type " << c.type << " f0 " << c.frequency << " at " << f << " Hz, rate " << rate;
            }
        }
    }
}

TEST (BiquadCoefficientsTest, ButterworthLowPassHasUnityGainAtDc)
{
    const auto c = designed ({ 0, 1000.0f, -3.0103f, 0.0f }, 44100.0f);
    // At z = 1 the response is (b0+b1+b2)/(1+a1+a2), so equal sums mean exactly unity gain at DC.
    // The q of -3.0103 then gives sqrt(0.5), that is -3.01 dB, at the 1 kHz corner.
    EXPECT_NEAR (c.b0 + c.b1 + c.b2, 1.0f + c.a1 + c.a2, 1.0e-7f);
    EXPECT_NEAR (c.magnitudeAt (1000.0), std::sqrt (0.5), 1.0e-4);
}

TEST (BiquadCoefficientsTest, ShelvesTakeTheirGainFromTheQArgument)
{
    // +6 as q, -20 as gain: the shelf boosts by 6 dB and ignores the gain argument
    const auto low = designed ({ 5, 300.0f, 6.0f, -20.0f }, 44100.0f);
    EXPECT_NEAR (BiquadModel::toDecibels (low.magnitudeAt (1.0)), 6.0, 0.01);
    EXPECT_NEAR (BiquadModel::toDecibels (low.magnitudeAt (22049.0)), 0.0, 0.01);

    // The high shelf (type 6) cuts by 6 dB near Nyquist, at 22049 Hz, and stays flat at 1 Hz,
    // again ignoring the +20 gain.
    const auto high = designed ({ 6, 3000.0f, -6.0f, 20.0f }, 44100.0f);
    EXPECT_NEAR (BiquadModel::toDecibels (high.magnitudeAt (22049.0)), -6.0, 0.01);
    EXPECT_NEAR (BiquadModel::toDecibels (high.magnitudeAt (1.0)), 0.0, 0.01);

    // The bell (type 4), unlike the shelves, takes its level from the gain argument: -9 dB at its
    // centre, with q 0.
    const auto bell = designed ({ 4, 1000.0f, 0.0f, -9.0f }, 44100.0f);
    EXPECT_NEAR (BiquadModel::toDecibels (bell.magnitudeAt (1000.0)), -9.0, 0.01);
}

TEST (BiquadCoefficientsTest, InvalidRequestsLeaveTheRecordUnchanged)
{
    // The record starts from a valid 500 Hz design, so any overwrite by a rejected request changes
    // at least one coefficient.
    auto c = designed ({ 1, 500.0f, 0.0f, 0.0f }, 48000.0f);
    const auto before = c;

    const auto same = [&] { return c.a1 == before.a1 && c.a2 == before.a2 && c.b0 == before.b0 && c.b1 == before.b1 && c.b2 == before.b2; };

    // Type indexes outside 0 to 7, whether negative or far above, must all be rejected.
    for (const int type : { 8, 9, 100, -1 })
    {
        c.design (1000.0f, 3.0f, 0.0f, type);
        EXPECT_TRUE (same()) << type;
    }

    // A NaN frequency, an infinite q and, below, a zero sample rate must each leave the record
    // untouched.
    c.design (std::nanf (""), 0.0f, 0.0f, 0);
    EXPECT_TRUE (same());
    c.design (1000.0f, INFINITY, 0.0f, 0);
    EXPECT_TRUE (same());

    c.sampleRate = 0.0f;
    c.design (1000.0f, 0.0f, 0.0f, 0);
    EXPECT_TRUE (same());
}

TEST (BiquadCoefficientsTest, FrequenciesAreKeptBelowNyquist)
{
    // a 20 kHz design at 22.05 kHz or 32 kHz is clamped to rate / 2.1 and stays stable
    for (const float rate : { 22050.0f, 32000.0f, 8000.0f })
    {
        for (const int type : { 0, 1, 2, 3, 4, 5, 6, 7 })
        {
            BiquadCoefficients c;
            c.sampleRate = rate;
            // 20 kHz lies above rate / 2.1 at every tested rate (10500, about 15238 and about 3810
            // Hz), so each design must equal the one made directly at that limit.
            c.design (20000.0f, -1.8f, 6.0f, type);

            BiquadCoefficients clamped;
            clamped.sampleRate = rate;
            clamped.design ((float) (rate / 2.1), -1.8f, 6.0f, type);
            EXPECT_EQ (c.a1, clamped.a1);
            EXPECT_EQ (c.b0, clamped.b0);

            // poles inside the unit circle: |a2| < 1 and |a1| < 1 + a2
            EXPECT_LT (std::fabs (c.a2), 1.0f) << type << " " << rate;
            EXPECT_LT (std::fabs (c.a1), 1.0f + c.a2) << type << " " << rate;
        }
    }
}
