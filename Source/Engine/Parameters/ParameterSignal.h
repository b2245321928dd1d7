#pragma once

#include <cstddef>

/**
    One parameter as a DSP block sees it for the current sub-block.

    When usePerSample is set, perSample points at one value per sample of the
    sub-block (index 0 = its first sample); otherwise value holds for the whole
    sub-block. The kernel hands down a constant for every parameter whose ramp
    rests and the ramp's buffer for one that moves, so a block must give the
    same samples for a constant as for a buffer holding that value throughout.

    This is an aggregate so that it can be written as a braced list.
*/
struct ParameterSignal
{
    float value = 0.0f;
    const float* perSample = nullptr;
    bool usePerSample = false;

    /** True when the per-sample values are to be read (and there are some). */
    bool isPerSample() const noexcept              { return usePerSample && perSample != nullptr; }

    /** The value at a sample index of the sub-block. */
    float at (size_t index) const noexcept          { return isPerSample() ? perSample[index] : value; }

    /** The value at the sub-block's first sample. */
    float first() const noexcept                    { return at (0); }

    static ParameterSignal constant (float v) noexcept              { return { v, nullptr, false }; }
    static ParameterSignal buffer (const float* values) noexcept    { return { 0.0f, values, values != nullptr }; }
};
