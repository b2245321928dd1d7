#pragma once

#include "EnableCondition.h"

#include <vector>

/**
    Dims or undims containers by parameter values. All-mode (anyCondition
    false): the targets are active when every condition holds; any-mode: when
    at least one does.
*/
struct ControlEnableRule
{
    ControlEnableRule() = default;
    ControlEnableRule (std::vector<EnableCondition> ruleConditions, std::vector<int> targets)
        : conditions (std::move (ruleConditions)), targetParameterIndices (std::move (targets))
    {
    }

    std::vector<EnableCondition> conditions;
    /** Keys of the containers the rule dims or undims. */
    std::vector<int> targetParameterIndices;
    bool anyCondition = false;
    /** A condition's value changed; the next editor tick applies the rule. */
    bool dirty = false;
};
