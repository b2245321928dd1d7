#pragma once

#include "LinkedParameterEntry.h"
#include "ParameterTypes.h"

#include <initializer_list>
#include <string>
#include <vector>

/**
    What kind of range a parameter has. A value record: the same descriptor is
    copied into every parameter built from it.
*/
struct ParameterDescriptor
{
    float minimum = 0.0f;
    float maximum = 1.0f;
    int32_t type = ParameterType::number;
    int32_t flags = ParameterFlags::none;
    float displayScale = 1.0f;
    std::vector<float> values;            ///< value list; when set, a value is an index into it
    std::vector<std::string> names;       ///< value names; when set, the text is the name at the value
    std::vector<LinkedParameterEntry> linkedParameters;  ///< empty: no links
    ParameterMappingCallback fromNormalised = nullptr;
    ParameterMappingCallback toNormalised = nullptr;
    ParameterTextCallback valueToTextCallback = nullptr;

    /** The bitwise OR of a list of flag values. */
    static int32_t combineFlags (std::initializer_list<int32_t> flagList) noexcept
    {
        int32_t result = 0;
        for (auto f : flagList)
            result |= f;
        return result;
    }
};
