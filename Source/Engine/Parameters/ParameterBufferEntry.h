#pragma once

#include <cstdint>
#include <memory>
#include <vector>

/**
    The block values of one parameter index: the ramp buffer it points at,
    whether that ramp rests (and on which value) and, optionally, private
    copies the kernel may change in place for one block.
*/
class ParameterBufferEntry
{
public:
    ParameterBufferEntry();
    ~ParameterBufferEntry();

    ParameterBufferEntry (const ParameterBufferEntry&) = delete;
    ParameterBufferEntry& operator= (const ParameterBufferEntry&) = delete;

    /** Allocates `count` zeroed copy buffers of 4096 floats and their block numbers. */
    void setUpCopies (uint64_t count);

    float* buffer = nullptr;  ///< the ramp buffer of the parameter; not owned
    /** The ramp rests: its buffer holds restingValue over its whole capacity, and
        every block reads that one value until the ramp is asked to move. */
    bool atRest = false;
    float restingValue = 0.0f;

    bool hasCopies = false;
    std::vector<std::unique_ptr<float, void (*) (float*)>> copies;
    /** Per copy: the number of the block it was last refreshed in (0: never). */
    std::unique_ptr<uint64_t[]> copiedInBlock;
    uint64_t copyCount = 1;
};
