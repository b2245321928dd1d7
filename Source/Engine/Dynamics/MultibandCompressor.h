#pragma once

#include "DryWet.h"
#include "FastMath.h"
#include "Gain.h"
#include "SimpleDelay.h"
#include "MultibandCompressorBand.h"
#include "ThreeBandsEqualizer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/** Per-sample inputs of the multiband compressor. */
struct MultibandCompressorParameters
{
    ThreeBandsEqualizerParameters crossover;
    std::array<MultibandCompressorBandParameters, 3> bands;
    ParameterSignal outputGain;     // dB
    ParameterSignal inputGain;      // dB
    ParameterSignal dryGain;        // dB
    ParameterSignal knee;           // dB, half-width
    ParameterSignal dryWet;         // percent
};

/**
    The product's signal path: the wet path is split into three bands, each
    band runs through a MultibandCompressorBand, the bands are summed and the
    output gain applied; the dry path goes through a crossover of the same
    kind (split and summed back) and is delayed by the same look-ahead; the two
    are crossfaded by the dry/wet amount.

    Solo is exclusive: the band whose solo was switched on last, among those
    whose solo is still on, is the one that sounds; when no solo is on, every
    band sounds. Mute is independent of solo.

    At most two channels are processed.

    Digital silence (every sample +0.0) costs almost nothing once it has lasted
    longer than every tail: when the crossovers' memory and every running gain
    state are +0.0, the parameters hold still over the block, the static gains
    at the level floor are 0 dB and the look-ahead lines have taken in nothing
    but silence for their whole length, a silent block would change nothing
    but the meters, so it is passed over and its silence is the output. The
    result is bit for bit that of processing it (skipSilence = false).
*/
class MultibandCompressor : public ProcessBlock
{
public:
    static constexpr int bandCount = 3;
    static constexpr int maxChannels = 2;
    /** The longest look-ahead the dry delay is sized for. */
    static constexpr double maxLookAheadSeconds = 0.005;

    MultibandCompressor();
    ~MultibandCompressor() override;

    void prepare (int32_t newNumChannels, double newSampleRate) override;
    void reset() override;

    /**
        Processes n samples (at most maxBlockSize) of every channel, reading and
        writing channels[c] + offset. `sidechain` holds the key signal from
        index 0, one buffer per channel.
    */
    virtual void process (float* const* channels, const float* const* sidechain, uint64_t n, uint64_t offset,
                          const MultibandCompressorParameters& params);

    /** Sets one band's solo switch and recomputes which bands sound. */
    void setBandSolo (int band, bool soloOn) noexcept;

    /** Sets the look-ahead time and the matching delay in samples on every band. Call reset() after it. */
    void setLookAheadSeconds (float seconds) noexcept;
    /** The delay, in samples at the prepared rate, that setLookAheadSeconds (seconds) gives. */
    int32_t lookAheadSamplesFor (float seconds) const noexcept;
    /** A look-ahead time brought into 0..maxLookAheadSeconds (0 for a value that is not finite). */
    static float limitedLookAheadSeconds (float seconds) noexcept;

    /** Where the band levels are published for the editor (2 values per band), or null. */
    std::atomic<float>* meterOutput = nullptr;

    /** Writes each band's input and output level (dB) into meterOutput, when it is set. */
    void publishMeters() noexcept;

    bool anySolo = false;

    struct SoloFlags
    {
        bool solo = false;
        uint64_t order = 0;     // when it was switched on (larger = later)
    };
    std::array<SoloFlags, bandCount> soloFlags;

    /**
        While the dry path is the sum of the bands and every band reaches its look-ahead line as
        split (band input gains at +0 dB), the delayed dry path is the sum of the delayed bands:
        the dry path's own lines are then passed over and written back from the band lines when
        they are needed again. The output is the same bit for bit either way (false: the dry
        lines always run).
    */
    bool dryFromBandLines = true;

    /** Passes over digital silence once nothing rings any more (see the class comment). */
    bool skipSilence = true;
    /** The samples passed over that way since the compressor was made (a diagnostic). */
    uint64_t skippedSamples = 0;

    float lookAheadSeconds = 0.0f;
    int32_t lookAheadSamples = 0;
    bool sidechainActive = false;

    std::array<std::unique_ptr<MultibandCompressorBand>, bandCount> bands;

private:
    bool restsOnSilence (const float* const* channels, const float* const* sidechain, size_t n, uint64_t offset,
                         const MultibandCompressorParameters& params) const noexcept;
    /** Applies a gain in dB to every channel (nothing to do at unity). */
    void applyGain (float* const* samples, size_t n, const ParameterSignal& gainDb) noexcept
    {
        Gain::applyDecibels (samples, numChannels, n, gainDb, gainBuffer.get());
    }
    /** Hands the dry crossover the splitter's memory when it is owed (see crossoverMemoriesAlike). */
    void takeOwedDryMemory() noexcept;
    /** Writes back what the dry path's look-ahead lines would hold, when they were passed over. */
    void restoreDryLines() noexcept;
    /** True when two signals give the same values for certain: one constant, or the same buffer. */
    static bool isSameSignal (const ParameterSignal& a, const ParameterSignal& b) noexcept
    {
        if (a.isPerSample() || b.isPerSample())
            return a.isPerSample() && b.isPerSample() && a.perSample == b.perSample;

        return FastMath::bitsOf (a.value) == FastMath::bitsOf (b.value);
    }

    struct Deleter { void operator() (float* p) const noexcept; };
    using Buffer = std::unique_ptr<float, Deleter>;

    // Each band's compressor has scratch of its own: the bands are smoothed side by side.
    std::array<std::array<Buffer, DoubleCompressor::scratchCount>, bandCount> scratch;
    std::array<Buffer, maxChannels> workBuffers;
    std::array<std::array<Buffer, maxChannels>, bandCount> bandBuffers;     // the splitter writes its bands here
    float* bandChannels[bandCount][maxChannels] {};                         // bandBuffers, as channel tables
    float* lineChannels[(bandCount + 1) * maxChannels] {};                  // the look-ahead lines' buffers (see prepare)
    MultibandCompressorBand::MeterTables<bandCount> meterTables;           // the bands' meters and bandChannels
    std::array<Buffer, maxChannels> dryBuffers;           // the dry path of the current block
    Buffer gainBuffer;
    uint64_t soloCounter = 0;
    uint64_t quietRun = 0;          // samples of silence processed in a row while everything rested
    uint64_t silenceMemory = 0;     // the longest look-ahead line, in samples
    // The dry crossover was passed over on the last block, its memory being the splitter's: it is
    // copied over only when the dry crossover runs on its own again (or on reset).
    bool crossoverMemoriesAlike = false;
    // The dry lines were passed over (see dryFromBandLines): what they would hold is the sum of the
    // band lines, over the longest look-ahead.
    bool dryLinesOwed = false;
    uint64_t bandSumRun = 0;        // samples in a row for which the band lines took the dry path's bands as split

    std::unique_ptr<ThreeBandsEqualizer> splitter, dryCrossover;
    std::unique_ptr<KalvorDSP::DryWet> dryWet;
    // The look-ahead lines, all delayed in one call: first the dry path's, one per channel (cleared
    // by prepare only), then each band's audio (band b, channel c at numChannels (1 + b) + c; cleared
    // by reset), which this class delays in place of the bands' compressors. The dry path's lines
    // may be passed over for a while (see dryFromBandLines).
    std::unique_ptr<SimpleDelay> lookAheadLines;
};
