#pragma once

#include "BiquadFilter.h"
#include "MultiChannelProcessBlock.h"
#include "ParameterSignal.h"

#include <limits>
#include <vector>

/** drive: shape amount (for the soft clip, the knee half-width in dB); foldAmount and foldRate drive
    the fold stage; bias is a DC offset added before shaping, in percent of full scale. */
struct WaveshaperParameters
{
    ParameterSignal drive;
    ParameterSignal foldAmount;
    ParameterSignal foldRate;
    ParameterSignal bias;
};

/**
    A memoryless saturation stage with thirteen curves, an optional bias before
    shaping, an optional sine fold after it and an optional DC-blocking filter.

    Curves (x a sample, d the drive, k = 10d + 0.5):
       0 hard clip            1 cubic soft clip          2 tanh(kx) / tanh(k)
       3 exponential          4 sin(pi/2 x)              5..8 Chebyshev T2..T5, clamped
       9 rational (positiveCurve sets its direction)     10 sign(x)|x|^(1 - 0.75d)
      11 asymmetric arctangent                           12 soft clip to 0 dBFS

    The soft clip (12) passes samples below -T dBFS (T = drive, in dB)
    unchanged, brings samples at or above +T dBFS to magnitude 1 exactly, and
    joins both with a quadratic knee in dB; its output never exceeds 1.0 in
    magnitude. A drive of 0 or less makes it a hard clip at 1.0 (its limit).

    Divisions by zero in the other curves are guarded: curve 2 with tanh(k) = 0
    and curve 11 with a zero normaliser pass x through their first factor (the
    limit for a vanishing drive), curve 9 leaves a sample with a zero
    denominator unchanged, and curve 10 maps 0 to 0. Type codes outside 0 ... 12
    skip shaping. NaN samples stay NaN (the DC filter then clears its state).
*/
class Waveshaper : public MultiChannelProcessBlock<WaveshaperParameters>
{
public:
    enum Curve : int32_t
    {
        hardClip = 0, cubic, hyperbolicTangent, exponential, sine,
        chebyshev2, chebyshev3, chebyshev4, chebyshev5,
        rational, power, arctangent, softClip,
        numCurves
    };

    Waveshaper();

    void prepare (int32_t numChannels, double sampleRate) override;
    void reset() override;
    void process (float* samples, uint64_t n, uint64_t channel, WaveshaperParameters params) override;

    /** The soft clip of several channels at one drive (T in dB) held for the whole block, in place:
        bit for bit what process gives each channel with type softClip, that drive as a constant and
        no bias, fold or DC filter (whatever this shaper's own settings are). */
    void softClipChannels (float* const* channels, uint64_t numChannelsToClip, uint64_t n, float drive) noexcept;

    int32_t type = hardClip;
    bool foldEnabled = false;
    bool dcFilterEnabled = false;
    bool positiveCurve = false;

    BiquadFilter dcFilter { BiquadCoefficients::highPass, 1 };

private:
    void shape (float* samples, size_t n, const ParameterSignal& drive) noexcept;
    void softClipBlock (float* samples, size_t n, const ParameterSignal& drive) noexcept;
    /** Clips every channel through softClipBlock (the caller has looked for samples past the knee). */
    void clipChannels (float* const* channels, uint64_t numChannelsToClip, uint64_t n, float drive) noexcept;
    void softClipThresholds (float drive, float& lower, float& upper) noexcept
    {
        if (! (drive == thresholdDrive))
            updateSoftClipThresholds (drive);

        lower = lowerThreshold;
        upper = upperThreshold;
    }

    void updateSoftClipThresholds (float drive) noexcept;

    std::vector<uint32_t> kneeIndices;   // scratch of the soft clip

    // The soft clip's knee edges for the drive they were last computed for (NaN: none yet).
    float thresholdDrive = std::numeric_limits<float>::quiet_NaN();
    float lowerThreshold = 1.0f, upperThreshold = 1.0f;
};

/**
    Linear interpolation in a table: for each of count positions p, p < 0 gives
    table[0], p < tableLength - 1 gives table[c] (1 - f) + f table[c + 1] with
    c = floor(p) and f = p - c, and any other position (NaN included) gives the
    last entry. An empty table gives zeros.
*/
void interpolateTable (const float* positions, const float* table, size_t tableLength, float* out, size_t count) noexcept;
