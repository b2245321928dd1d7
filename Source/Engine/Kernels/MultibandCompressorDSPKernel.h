#pragma once

#include "BiquadFilter.h"
#include "FilterDSPKernel.h"
#include "MultibandCompressorParameterList.h"
#include "MultibandCompressor.h"
#include "ParameterBufferList.h"
#include "PeakMeter.h"
#include "Waveshaper.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

/**
    The product's kernel.

    Per sub-block it routes and filters the sidechain key, combines each
    band's attack and release with the global factors, runs the multiband
    compressor on the main input, optionally soft-clips, writes the output (or
    the key when listening) and publishes the meters and effective times.

    Discrete parameter changes reach handleDiscreteParameter on the rendering
    thread (queued by setParameter), so they never race with process().
    Sub-blocks of any length are accepted; 0 samples does nothing, and longer
    than maxBlockSize samples are rendered in pieces.

    Digital silence that has outlasted every tail is passed over (see
    MultibandCompressor): a silent key through resting filters, and a silent
    input through a resting compressor, cost little more than the meters; the
    output is bit for bit the same as with skipSilence off.
*/
class MultibandCompressorDSPKernel : public FilterDSPKernel
{
public:
    static constexpr size_t maxBlockSize = ProcessBlock::maxBlockSize;
    static constexpr int maxChannels = MultibandCompressor::maxChannels;
    static constexpr int bandCount = MultibandCompressor::bandCount;

    MultibandCompressorDSPKernel();
    ~MultibandCompressorDSPKernel() override;

    void reset() override;
    float adjustRandomValue (std::map<int32_t, float> chosenValues, int32_t index, float value) override;
    void prepare() override;
    void process (uint64_t numSamples, uint64_t offset, int32_t busIndex) override;
    void handleDiscreteParameter (int32_t index, float value) override;
    int32_t getLatencySamples() override;
    /** The look-ahead choice's latency at the prepared rate, from the value set last. */
    int32_t getTargetLatencySamples() override;
    /** The longest look-ahead choice's latency at the prepared rate. */
    int32_t getMaximumLatencySamples() override;

    /** Sets the compressor's look-ahead from the current choice and resets the compressor. */
    void applyLookAhead();
    /** A band keyed from an active sidechain runs no below stage. */
    void updateBandDetectorSource (int band);
    /** Combines the band attack / release copies with AttackFactor / ReleaseFactor for n samples. */
    void applyAttackFactor (uint64_t numSamples);
    void applyReleaseFactor (uint64_t numSamples);

    static std::string bandNameText (int32_t index);
    static std::string sidechainModeText (int32_t index);

    /** In place: x = 8.17579937 e^(0.0577622652 x) (note number to Hz). */
    static void noteToFrequencyVector (float* values, size_t n) noexcept;
    /** In place: x = 17.3123398 ln(0.122312203 x) (Hz to note number). */
    static void frequencyToNoteVector (float* values, size_t n) noexcept;

    ParameterBufferList parameterBuffers;
    const std::unique_ptr<MultibandCompressor> compressor;
    std::array<bool, bandCount> bandSidechainFlags {};
    int32_t sidechainMode = 0;
    const std::unique_ptr<Waveshaper> softClipper;
    const std::unique_ptr<BiquadFilter> sidechainHighPass;
    const std::unique_ptr<BiquadFilter> sidechainLowPass;
    const std::unique_ptr<PeakMeter> sidechainMeter;
    bool lowPassEnabled = false;
    bool highPassEnabled = false;
    bool listen = false;
    const std::array<float, 3> lookAheadTimes { 0.0f, 0.002f, 0.005f };
    int32_t lookAheadIndex = 0;
    float attackMultiplier = 2.0f;
    bool softClipEnabled = false;
    /** Passes over digital silence once nothing rings any more; the output is the same either way. */
    bool skipSilence = true;
    /** Keeps the work derived from the parameters (the compressor's record, the band times, the
        key's settings) from block to block, redoing only what a written parameter feeds; off,
        every block redoes all of it. The output is the same either way. */
    bool reuseParameterWork = true;

private:
    struct Deleter { void operator() (float* p) const noexcept; };
    using Buffer = std::unique_ptr<float, Deleter>;

    inline void render (size_t n, uint64_t offset) noexcept;
    /** Copies the key's sources (n samples each; null: silence) into the key buffers. */
    void routeSidechain (size_t n, const float* const* sources, int32_t channels) noexcept;
    /** Points main at the host's output channels, with the input copied there (unless it is there
        already), when the compressor can work on them in place; false leaves main as it is. */
    bool takeInputIntoOutput (float** main, size_t n, uint64_t offset, int32_t channels) noexcept;
    void updateParameters (size_t n, uint64_t written) noexcept;
    void updateBandTimes (size_t n) noexcept;
    void computeKeyFilters (size_t n) noexcept;
    BiquadFilterParameters keyFilter (int32_t frequencyIndex, int32_t resonanceIndex, float* hz, size_t n) noexcept;
    void applyFactor (const int32_t (&indices)[bandCount], int32_t factorIndex, size_t n) noexcept;
    const float* buffer (int32_t index) noexcept;
    ParameterSignal signalOf (int32_t index) noexcept;
    bool isAtRest (int32_t index) const noexcept;
    /** Publishes the effective band times. They rarely change (only in a block that worked them
        out again); when they have not, only their change flags are renewed. */
    void publishEffectiveTimes()
    {
        if (timesPublished && ! timesWorkedOut)
            renewTimeFlags();
        else
            publishTimesWorkedOut();
    }

    void publishTimesWorkedOut();
    void renewTimeFlags() noexcept
    {
        for (auto* flag : timeChangeFlags)
            flag->store (true, std::memory_order_release);
    }
    int32_t activeChannels() const noexcept     { return numChannels < 1 ? 1 : (numChannels > maxChannels ? maxChannels : numChannels); }

    Buffer highPassCutoff, lowPassCutoff;
    std::array<Buffer, bandCount> belowAttack, belowRelease;
    std::array<Buffer, maxChannels> sidechainBuffers, mainBuffers;
    Buffer gainFactors;

    /** The last constant conversion of each band time, reused while time and factor stay put. */
    struct FactorCache
    {
        float time = -1.0f, factor = -2.0f, result = 0.0f;
    };
    std::array<FactorCache, 2 * bandCount> factorCache;

    /** Per band time (attacks, then releases): whether this block's effective time is one value,
        and that value. Such a time reaches the compressor as a constant. */
    std::array<bool, 2 * bandCount> timeIsConstant {};
    std::array<float, 2 * bandCount> constantTime {};
    /** Per band time: the effective time at the block's first sample (what the editor shows). */
    std::array<float, 2 * bandCount> effectiveTimes {};

    /** Ramp buffers never move once filled, so their addresses are looked up once. Entries with
        private copies (the band times) always go through the buffer list, which refreshes them. */
    std::array<const float*, MultibandCompressorParameterList::numEntries> stableBuffers {};
    std::array<bool, MultibandCompressorParameterList::numEntries> hasPrivateCopy {};

    /** Everything derived from the parameters (the record handed to the compressor, the band
        times, the key's gain and filters) is kept from block to block and worked out again only
        in a block where a ramp moved or came to rest, or after a setting it depends on changed. */
    bool parametersChanged = true;

    /** The record handed to the compressor: constants for parameters at rest, buffers otherwise.
        Its signals other than the band times, each with the parameter it stands for, so that a
        block rewrites only those whose parameter was written. */
    MultibandCompressorParameters compressorParameters;
    struct RecordSignal
    {
        int32_t index;
        ParameterSignal* signal;
    };
    std::array<RecordSignal, 2 + 6 * bandCount + 5> recordSignals {};

    /** The key's gain, and its filters' settings (worked out when the key first needs them). */
    ParameterSignal keyGain;
    /** Both key filters on and the key's gain a constant +0 dB: the key needs no gain stage. */
    bool keyFilteredAsItIs = false;
    BiquadFilterParameters highPassParameters, lowPassParameters;
    bool keyFiltersReady = false;
    /** Both key filters are designed for their settings at rest (BiquadFilter::designPair). */
    bool keyPairDesigned = false;

    /** The effective band times published last, to skip republishing unchanged values, and the
        change flags of the band times (stable from binding on). */
    std::array<float, 2 * bandCount> publishedTimes {};
    bool timesPublished = false;
    bool timesWorkedOut = true;     // effectiveTimes may differ from publishedTimes
    std::array<std::atomic<bool>*, 2 * bandCount> timeChangeFlags {};
    std::atomic<bool> unusedTimeFlag { false };    // stands in for a change flag the list lacks, so none is null
    std::atomic<int32_t> latencySamples { 0 };
    /** Per look-ahead choice, its latency at the prepared rate (worked out in prepare()). */
    std::array<std::atomic<int32_t>, 3> latencyPerChoice {};
    float attackMinimum = 0.1f, attackMaximum = 50.0f, releaseMinimum = 1.0f, releaseMaximum = 1000.0f;
};
