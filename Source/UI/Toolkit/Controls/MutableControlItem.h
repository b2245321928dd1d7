#pragma once

#include "ParameterTypes.h"

#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <vector>

class UIContainer;

/** How a mutable container's control shows its parameter: range, unit, mappings, dependent item. */
struct MutableValueMapping
{
    float defaultValue = 0.0f;
    float rangeStart = 0.0f;
    float rangeEnd = 1.0f;
    juce::String unitText;
    ParameterMappingCallback fromNormalised = nullptr;
    ParameterMappingCallback toNormalised = nullptr;
    /** Layout item dimmed while this item's parameter is 0; negative for none. */
    int dependentItem = -1;
};

/** One entry of a mode: the control editor's label and the value mapping. */
struct MutableControlItem
{
    std::string name;
    const MutableValueMapping* mapping = nullptr;
};

/** A control laid out by the mutable container, with its share of the height. */
struct MutableLayoutItem
{
    UIContainer* component = nullptr;
    int weight = 1;
};

/** Mode name to the items that describe parameters 0, 1, 2 ... in that mode. */
using MutableModeTable = std::map<std::string, std::vector<const MutableControlItem*>>;
