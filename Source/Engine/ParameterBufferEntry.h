#pragma once

#include <cstdint>
#include <memory>
#include <vector>

/**
    The block values of one parameter index: the ramp buffer it points at and,
    optionally, private copies the kernel may change in place for one block.
*/
class ParameterBufferEntry
{
public:
    ParameterBufferEntry();
    ~ParameterBufferEntry();

    ParameterBufferEntry (const ParameterBufferEntry&) = delete;
    ParameterBufferEntry& operator= (const ParameterBufferEntry&) = delete;

    /** Allocates `count` zeroed copy buffers of 4096 floats and their flags. */
    void setUpCopies (uint64_t count);

    float* buffer = nullptr;  ///< the ramp buffer of the parameter; not owned
    bool hasCopies = false;
    std::vector<std::unique_ptr<float, void (*) (float*)>> copies;
    std::unique_ptr<bool[]> copied;
    uint64_t copyCount = 1;
};
