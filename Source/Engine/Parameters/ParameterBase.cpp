/*
 * Stores an entry's index, identifier and output count; the virtual destructor is defined here,
 * defaulted.
 */
#include "ParameterBase.h"

#include <utility>

ParameterBase::ParameterBase (int32_t indexToUse, std::string identifierToUse, int32_t outputValueCountToUse)
    : index (indexToUse),
      identifier (std::move (identifierToUse)),
      outputValueCount (outputValueCountToUse)
{
}

ParameterBase::~ParameterBase() = default;
