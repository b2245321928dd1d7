#pragma once

#include <vector>

/** One condition of a control rule: the value of a parameter. */
struct EnableCondition
{
    /** Parameter whose value the condition tests. */
    int parameterIndex = -1;
    /** Accepted values; empty: any non-zero value (all-mode) or any value above 0 (any-mode). */
    std::vector<int> values;
    /** Last known value of the parameter, truncated to an integer. */
    int currentValue = 0;
};
