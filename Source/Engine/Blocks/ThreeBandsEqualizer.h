#pragma once

#include "BiquadCoefficients.h"
#include "Gain.h"
#include "MultiChannelProcessBlock.h"
#include "ParameterSignal.h"
#include "VectorOps.h"

#include <array>
#include <memory>
#include <vector>

/** The two crossover frequencies in Hz and the three band gains in dB. */
struct ThreeBandsEqualizerParameters
{
    ParameterSignal lowFrequency;    // low / mid crossover
    ParameterSignal highFrequency;   // mid / high crossover
    ParameterSignal lowGain;
    ParameterSignal midGain;
    ParameterSignal highGain;
};

/**
    The three-band crossover.

        low  = LP(lowFrequency)                         x
        mid  = LP(highFrequency) . HP(lowFrequency)     x
        high = HP(highFrequency)                        x

    where every LP and HP is a cascade of `order` (4) identical biquad sections
    with q = -1.8 dB (linear Q 0.8128305), designed by BiquadCoefficients: an
    eighth-order edge. The bands are not phase-matched, so their sum ripples by
    about +-1.4 dB around the crossovers. Each filter designs its coefficients
    once per sub-block, from the frequency at the sub-block's first sample;
    frequencies are kept below sampleRate / 2.1.

    The four filters of a channel run side by side, and two channels run
    together, in four-lane vectors (eight-lane where the processor has AVX);
    the results are bit for bit those of separate biquad sections in
    transposed direct form II (BiquadFilter).

    After processing, the band signals of each channel are in its band buffers
    (getBand): the crossover's own, or buffers the caller handed over with
    setBandBuffers. With sumBands set the samples are replaced by
    (low + mid) + high. A sub-block longer than maxBlockSize is processed in
    maxBlockSize chunks (the band buffers then hold the last chunk).

    Filter memory is cleared by prepare only; state that becomes non-finite is
    cleared at the end of the sub-block (only in the channel that went wrong).

    The filter memory of a pair of channels is kept in the order the
    eight-lane kernel holds it in its registers, so that a block loads and
    stores it without rearranging.
*/
class ThreeBandsEqualizer : public MultiChannelProcessBlock<ThreeBandsEqualizerParameters>
{
public:
    static constexpr int order = 4;
    static constexpr float crossoverQ = -1.8f;

    enum Band { low = 0, mid = 1, high = 2 };

    ThreeBandsEqualizer();
    ~ThreeBandsEqualizer() override;

    void prepare (int32_t numChannels, double sampleRate) override;

    /** Keeps the filter memory (only prepare clears it). */
    void reset() override;

    /** Processes one channel. For stereo, processChannels is about twice as fast. */
    void process (float* samples, uint64_t n, uint64_t channel, ThreeBandsEqualizerParameters params) override;

    /** Processes the first numChannels channels of the array together (pairs share the vector lanes).
        Gives the same result as calling process for each channel. */
    void processChannels (float* const* channels, uint64_t numChannelsToProcess, uint64_t n,
                          const ThreeBandsEqualizerParameters& params);

    /** A band signal of a channel after the last process call that covered that channel. */
    const float* getBand (int band, uint64_t channel) const noexcept
    {
        if (channel >= bandPointers.size() || band < low || band > high)
            return zeros.get();

        return bandPointers[(size_t) channel][(size_t) band];
    }

    /** Has the bands of a channel written to the caller's buffers (maxBlockSize floats each, living
        as long as this crossover or until replaced) instead of the crossover's own; getBand then
        returns them. A caller that works on the bands in place so needs no copies of them. Passing
        nullptrs returns the channel to the crossover's own buffers. The setting survives prepare.
        Not for the audio thread. */
    void setBandBuffers (uint64_t channel, float* lowBand, float* midBand, float* highBand);

    /** Clears the filter memory of every channel. */
    void clearState() noexcept;

    /** True when the filter memory of every channel is +0.0 exactly: silence in then gives +0.0 in
        every band and leaves the memory as it is (every section is a low- or high-pass, b2 >= 0). */
    bool isAtRest() const noexcept     { return VectorOps::isSilent (states.data(), states.size()); }

    /** True when this crossover's filter memory is bit for bit another's: the same input with the
        same parameters then gives both the same bands, bit for bit. */
    bool hasSameMemoryAs (const ThreeBandsEqualizer& other) const noexcept;

    /** Takes over another crossover's filter memory, as if this one had processed what it did. */
    void copyMemoryFrom (const ThreeBandsEqualizer& other) noexcept;

    bool sumBands = true;

    /** The kernels, from the portable one up; each gives exactly the same result. */
    enum VectorPath
    {
        fourLanes = 0,          // SSE2, every x86-64 processor
        eightLanesAvx = 1,      // AVX
        eightLanesAvx512 = 2    // the eight-lane kernel with AVX-512's larger register file
    };

    /** The fastest kernel to use when the processor has it (lower it to check the others). */
    VectorPath fastestPath = eightLanesAvx512;

    /** The band buffers of the channel processed last. */
    const float* lowBuffer = nullptr;
    const float* midBuffer = nullptr;
    const float* highBuffer = nullptr;

    /** The coefficients in use for the low-pass and high-pass at each crossover (for checks and displays). */
    const BiquadCoefficients& getLowPass (int crossover) const noexcept    { return crossover == 0 ? lowLowPass : highLowPass; }
    const BiquadCoefficients& getHighPass (int crossover) const noexcept   { return crossover == 0 ? lowHighPass : highHighPass; }

private:
    struct Kernel;

    using BandPointers = std::array<float*, 3>;     // low, mid, high

    void allocateChannels (int32_t channels);
    void resolveBandPointers() noexcept;
    void designCoefficients (float lowFrequency, float highFrequency) noexcept;

    /** Designs the filters for the frequencies at a chunk's first sample, unless they are those in use. */
    void updateCoefficients (float lowFrequency, float highFrequency) noexcept
    {
        if (! (lowFrequency == designedLow && highFrequency == designedHigh && (float) sampleRate == designedRate))
            designCoefficients (lowFrequency, highFrequency);
    }

    bool runPair (const float* in0, const float* in1, const BandPointers& bands0, const BandPointers& bands1,
                  size_t n, float* pairStates) const noexcept;
    void clearNonFiniteChannels (float* pairStates) noexcept;
    void runAlone (const float* samples, uint64_t channel, size_t n) noexcept;
    void processChannelsInChunks (float* const* channels, uint64_t numChannelsToProcess, uint64_t n,
                                  const ThreeBandsEqualizerParameters& params, bool finishing) noexcept;

    void showBandsOf (uint64_t channel) noexcept
    {
        const BandPointers& bands = bandPointers[(size_t) channel];
        lowBuffer = bands[low];
        midBuffer = bands[mid];
        highBuffer = bands[high];
    }

    void finishChannel (float* samples, uint64_t channel, size_t n, const ThreeBandsEqualizerParameters& params) noexcept;

    // per channel: {s1, s2} x order sections x 2 groups x 2 filters; a pair of channels keeps its
    // values interleaved (index = pairIndex), a lone last channel has a silent partner
    static constexpr size_t statesPerChannel = 2 * order * 2 * 2;
    static constexpr size_t statesPerPair = 2 * statesPerChannel;
    std::vector<float> states;

    // per channel: low, mid, high buffers of maxBlockSize floats
    struct Deleter { void operator() (float* p) const noexcept; };
    std::unique_ptr<float, Deleter> bandStorage, zeros, sink;
    int32_t allocatedChannels = 0;

    std::vector<BandPointers> bandPointers;       // where each channel's bands go
    std::array<float*, 6> firstPairOutputs {};    // the first pair's bands in the eight-lane kernel's order
    std::vector<BandPointers> callerBands;        // buffers handed over by setBandBuffers (nullptr: none)

    /*  Which state of which crossover's memory this is: every crossover has an identity of its
        own, and counts the changes of its memory. A copy remembers the version it copied, so
        hasSameMemoryAs needs no comparison while neither side has changed since.
    */
    struct MemoryVersion
    {
        uint64_t identity = 0, changes = 0;
        bool operator== (const MemoryVersion& other) const noexcept   { return identity == other.identity && changes == other.changes; }
    };

    static MemoryVersion newIdentity() noexcept;
    void memoryChanged() noexcept    { ++version.changes; }

    MemoryVersion version = newIdentity();
    MemoryVersion copiedFrom;                       // identity 0: none
    uint64_t changesAfterCopy = 0;

    BiquadCoefficients lowLowPass, lowHighPass, highLowPass, highHighPass;
    float designedLow = -1.0f, designedHigh = -1.0f, designedRate = -1.0f;
    float wideCoefficients[40] {};   // b0 b1 b2 a1 a2 in the eight-lane kernel's layout

    Gain gain;
};
