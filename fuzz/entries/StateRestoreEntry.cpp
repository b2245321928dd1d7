#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "MultibandCompressorProcessor.h"
#include "SafeText.h"

#include <limits>
#include <memory>

namespace
{
    juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    /** The text part of a chunk in the state form ("VC2!", little-endian length, text);
        the whole input when it is not in that form. */
    bool chunkTextIsValid (const std::uint8_t* data, std::size_t size)
    {
        if (size <= 8)
            return true;

        const auto length = (std::size_t) juce::ByteOrder::littleEndianInt (data + 4);
        return SafeText::isValidUtf8 (data + 8, juce::jmin (size - 8, length));
    }
}

FuzzEntries::Outcome FuzzEntries::stateRestore (const std::uint8_t* data, std::size_t size)
{
    // One processor for the whole run, as a host keeps one instance through many restores.
    static const auto processor = []
    {
        auto p = std::make_shared<MultibandCompressorProcessor>();
        FuzzSupport::keepUntilShutDown (p);
        return p.get();
    }();

    const auto before = stateOf (*processor);
    processor->setStateInformation (data, (int) juce::jmin (size, (std::size_t) std::numeric_limits<int>::max()));
    const auto after = stateOf (*processor);

    const auto unchanged = before == after;

    // A chunk whose text is not valid text never changes anything.
    if (! unchanged && ! chunkTextIsValid (data, size))
        return Outcome::broken;

    return unchanged ? Outcome::refused : Outcome::accepted;
}
