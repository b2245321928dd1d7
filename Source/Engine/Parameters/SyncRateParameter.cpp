/*
 * Maps a sync-rate parameter's value to a numerator / denominator ratio picked from its table.
 */
#include "SyncRateParameter.h"

#include <cmath>

SyncRateParameter::SyncRateParameter (int32_t indexToUse, std::string identifierToUse, const ParameterDescriptor& descriptor,
                                      float defaultValueToUse, int32_t outputValueCountToUse,
                                      std::vector<std::pair<int32_t, int32_t>> ratiosToUse)
    : Parameter (indexToUse, std::move (identifierToUse), descriptor, defaultValueToUse, outputValueCountToUse),
      ratios (std::move (ratiosToUse))
{
}

SyncRateParameter::~SyncRateParameter() = default;

float SyncRateParameter::getRatio (float value) const noexcept
{
    // NaN is rejected here because it would pass both clamps below and be cast to an index.
    if (ratios.empty() || std::isnan (value))
        return 0.0f;

    const float r = std::round (value);
    // Clamps the rounded value into the table: with four pairs, 2.6 picks index 3, 7 picks 3 and
    // -1 picks 0.
    const size_t i = r <= 0.0f ? 0 : (r >= (float) (ratios.size() - 1) ? ratios.size() - 1 : (size_t) r);
    const auto& pair = ratios[i];
    return pair.second != 0 ? (float) pair.first / (float) pair.second : 0.0f;
}
