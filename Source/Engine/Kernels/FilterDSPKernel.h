#pragma once

#include "MidiKernel.h"

#include <array>
#include <cstdint>
#include <vector>

/**
    The channel pointers of one bus for the current host block: one per
    channel the bus has, each pointing at the channel's first sample of the
    whole host block. Channels the bus lacks are null.
*/
struct BusChannelPointers
{
    static constexpr int32_t maxChannels = 8;

    std::array<float*, maxChannels> channels {};
    int32_t numChannels = 0;

    /** The channel's samples, or null when the bus has no such channel. */
    float* getChannel (int32_t channel) const noexcept
    {
        return channel >= 0 && channel < numChannels && channel < maxChannels ? channels[(size_t) channel] : nullptr;
    }
};

/**
    The kernel layer of an effect: it renders from input buses into output
    buses and handles no MIDI notes.

    The processor fills the two bus lists before every process call. Room for
    maxBuses tables is reserved at construction, so resizing them up to that
    count and writing the tables never allocates on the audio thread.
*/
class FilterDSPKernel : public MidiKernel
{
public:
    static constexpr size_t maxBuses = 4;

    FilterDSPKernel();
    ~FilterDSPKernel() override;

    bool handlesMidiNotes() const override      { return false; }

    /** One table per input bus, in bus order ("Input", then "Sidechain" when present). */
    std::vector<BusChannelPointers> inputBuses;
    /** One table per output bus. */
    std::vector<BusChannelPointers> outputBuses;
};
