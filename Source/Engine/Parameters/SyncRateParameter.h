#pragma once

#include "Parameter.h"

#include <utility>
#include <vector>

/**
    A parameter whose rounded value selects a (numerator, denominator) pair;
    the kernel hands numerator / denominator to its discrete handler instead of
    the value.
*/
class SyncRateParameter : public Parameter
{
public:
    SyncRateParameter (int32_t index, std::string identifier, const ParameterDescriptor& descriptor,
                       float defaultValue, int32_t outputValueCount,
                       std::vector<std::pair<int32_t, int32_t>> ratios);
    ~SyncRateParameter() override;

    /** numerator / denominator of the pair at the rounded value (clamped into the table);
        0 for an empty table or a zero denominator. */
    float getRatio (float value) const noexcept;

    const std::vector<std::pair<int32_t, int32_t>> ratios;
};
