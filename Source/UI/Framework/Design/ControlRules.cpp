/*
 * Keeps enable rules and group switches in step with parameter values in two phases. First,
 * storeParameterChange or syncAll write integer values into the records and raise their dirty
 * flags. Later, applyRule and applySwitch act only on dirty records, report the result through a
 * caller-supplied callback and clear the flag. The records are the state both phases share; they
 * are reached through caller-owned pointers, and the writing side skips null entries. A change
 * truncates its value and a sync rounds it, so 1.6 stores 1 from a change but 2 from a sync.
 */
#include "ControlRules.h"

#include <algorithm>
#include <cmath>

namespace ControlRules
{
    bool conditionHolds (const EnableCondition& condition, bool anyCondition) noexcept
    {
        // Without a value list the two modes disagree on negatives: currentValue -1 holds in
        // all-mode, being non-zero, but fails in any-mode, not being above 0.
        if (condition.values.empty())
            return anyCondition ? condition.currentValue > 0 : condition.currentValue != 0;

        return std::find (condition.values.begin(), condition.values.end(), condition.currentValue)
                   != condition.values.end();
    }

    bool areTargetsActive (const ControlEnableRule& rule) noexcept
    {
        if (rule.anyCondition)
            return std::any_of (rule.conditions.begin(), rule.conditions.end(),
                                [] (const EnableCondition& c) { return conditionHolds (c, true); });

        return std::all_of (rule.conditions.begin(), rule.conditions.end(),
                            [] (const EnableCondition& c) { return conditionHolds (c, false); });
    }

    int truncatedValue (float value) noexcept
    {
        if (! std::isfinite (value))
            return 0;

        // Non-finite input maps to 0, and the clamp to ±2e9 keeps the value well inside int's
        // range before the cast.
        return (int) std::trunc (std::clamp (value, -2.0e9f, 2.0e9f));
    }

    int roundedValue (float value) noexcept
    {
        if (! std::isfinite (value))
            return 0;

        return (int) std::round (std::clamp (value, -2.0e9f, 2.0e9f));   // halves away from zero
    }

    void storeParameterChange (const std::vector<ControlEnableRule*>& rules,
                               const std::vector<ControlGroupSwitch*>& switches,
                               int parameterIndex, float value)
    {
        // Truncation goes toward zero: 2.9 stores 2 and -0.7 stores 0.
        const auto stored = truncatedValue (value);

        for (auto* rule : rules)
        {
            if (rule == nullptr)
                continue;

            for (auto& condition : rule->conditions)
            {
                if (condition.parameterIndex == parameterIndex)
                {
                    condition.currentValue = stored;
                    rule->dirty = true;
                    // Only the first condition on this index in each rule takes the value; a later
                    // condition on the same index in that rule keeps its old value.
                    break;
                }
            }
        }

        for (auto* groupSwitch : switches)
        {
            if (groupSwitch != nullptr && groupSwitch->parameterIndex == parameterIndex)
            {
                groupSwitch->selectedGroup = stored;
                groupSwitch->dirty = true;
                // Every rule is visited, but the switch loop stops at the first switch on this
                // index.
                break;
            }
        }
    }

    void syncAll (const std::vector<ControlEnableRule*>& rules,
                  const std::vector<ControlGroupSwitch*>& switches,
                  const std::function<float (int)>& valueOf)
    {
        for (auto* rule : rules)
        {
            if (rule == nullptr || rule->conditions.empty())
                continue;   // a rule without conditions never changes its targets

            for (auto& condition : rule->conditions)
                condition.currentValue = roundedValue (valueOf (condition.parameterIndex));

            rule->dirty = true;
        }

        for (auto* groupSwitch : switches)
        {
            if (groupSwitch == nullptr)
                continue;

            groupSwitch->selectedGroup = roundedValue (valueOf (groupSwitch->parameterIndex));
            groupSwitch->dirty = true;
        }
    }

    void applyRule (ControlEnableRule& rule, const std::function<void (int, bool)>& setInactive)
    {
        if (! rule.dirty)
            return;

        // setInactive receives true exactly when the rule's conditions do not make its targets
        // active.
        const auto inactive = ! areTargetsActive (rule);

        for (auto key : rule.targetParameterIndices)
            setInactive (key, inactive);

        rule.dirty = false;
    }

    void applySwitch (ControlGroupSwitch& groupSwitch, const std::function<void (int, bool)>& setVisible)
    {
        if (! groupSwitch.dirty)
            return;

        // Hiding every key first and then showing the selected group leaves a key listed in
        // several groups visible whenever the selected group has it. It also hides everything when
        // selectedGroup lies outside the groups, e.g. -1 or 3 with three groups.
        for (const auto& group : groupSwitch.groups)
            for (auto key : group)
                setVisible (key, false);

        if (groupSwitch.selectedGroup >= 0 && (size_t) groupSwitch.selectedGroup < groupSwitch.groups.size())
            for (auto key : groupSwitch.groups[(size_t) groupSwitch.selectedGroup])
                setVisible (key, true);

        groupSwitch.dirty = false;
    }
}
